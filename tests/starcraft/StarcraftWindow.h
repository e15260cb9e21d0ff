#pragma once

#include <filesystem>
#include <string>

#include "support/MainWindow.h"

namespace tallowin::test {

// A main window with StarCraft "installed" in a subfolder, a recording launcher and a quit that
// only counts.
struct StarcraftWindow : MainWindow {
    int quits = 0;

    explicit StarcraftWindow(const std::string& catalogueText = {}, bool installed = true)
        : MainWindow(Later{}) {
        std::filesystem::create_directories(folder.path() / "install");
        if (!catalogueText.empty()) WriteFile(CataloguePath(), catalogueText);
        const platform::StarCraftInstall install =
            installed ? platform::StarCraftInstall{InstallFolder(), "/prefixes/sc/"}
                      : platform::StarCraftInstall{};
        services.locateStarCraft = [install] { return install; };
        services.gameLauncher = &launcher;
        services.quit = [this] { ++quits; };
        Open();
    }

    std::string InstallFolder() const { return (folder.path() / "install").string() + "/"; }
    // Puts the game's program into the install folder under `name`.
    void InstallGame(const std::string& name = "Starcraft.exe") const {
        WriteFile(folder.path() / "install" / name, WindowsProgramBytes());
    }
};

}  // namespace tallowin::test
