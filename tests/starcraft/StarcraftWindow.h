#pragma once

#include <QCoreApplication>
#include <QStatusBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/GameLauncher.h"
#include "starcraft/Files.h"
#include "support/FakePrompter.h"
#include "support/TempFolder.h"

namespace tallowin::test {

// Records what would have been started instead of starting it.
class RecordingLauncher final : public platform::GameLauncher {
public:
    QString unavailable;
    bool starts = true;
    std::vector<std::string> merged;  // registry files, in order
    std::vector<platform::StarCraftInstall> mergedIn;
    std::vector<platform::StarCraftInstall> games;

    QString Unavailable() override { return unavailable; }
    bool MergeRegistryFile(const platform::StarCraftInstall& install,
                           const std::string& registryFile) override {
        merged.push_back(registryFile);
        mergedIn.push_back(install);
        return starts;
    }
    bool StartGame(const platform::StarCraftInstall& install) override {
        games.push_back(install);
        return starts;
    }
};

// The scripted prompts of FakePrompter, with the questions of the input box and the preset of
// the colour dialog kept as well.
class RecordingPrompter final : public Prompter {
public:
    FakePrompter fake;
    struct TextRequest {
        QString title, label, text;
    };
    std::vector<TextRequest> textRequests;
    std::vector<QColor> colorPresets;

    QMessageBox::StandardButton Message(QWidget* parent, Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        return fake.Message(parent, icon, title, text, buttons, defaultButton);
    }
    std::optional<QString> OpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) override {
        return fake.OpenFile(parent, caption, folder, filter);
    }
    std::optional<QString> OpenFileWithDefaultSuffix(QWidget* parent, const QString& caption,
                                                     const QString& folder, const QString& filter,
                                                     const QString& suffix) override {
        return fake.OpenFileWithDefaultSuffix(parent, caption, folder, filter, suffix);
    }
    std::optional<QString> SaveFile(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter, const QString& suffix) override {
        return fake.SaveFile(parent, caption, folder, filter, suffix);
    }
    std::optional<QString> ExistingFolder(QWidget* parent, const QString& caption,
                                          const QString& folder) override {
        return fake.ExistingFolder(parent, caption, folder);
    }
    std::optional<QString> Text(QWidget* parent, const QString& title, const QString& label,
                                const QString& text) override {
        textRequests.push_back({title, label, text});
        return fake.Text(parent, title, label, text);
    }
    std::optional<QColor> Color(QWidget* parent, const QColor& initial) override {
        colorPresets.push_back(initial);
        return fake.Color(parent, initial);
    }
    int Exec(QDialog& dialog) override { return fake.Exec(dialog); }
};

// A main window in a folder of its own, with StarCraft "installed" in a subfolder, scripted
// prompts, a recording launcher and a quit that only counts.
struct StarcraftWindow {
    TempFolder folder;
    RecordingPrompter prompter;
    RecordingLauncher launcher;
    int quits = 0;
    std::unique_ptr<TMainForm> form;

    explicit StarcraftWindow(const std::string& catalogueText = {}, bool installed = true) {
        std::filesystem::create_directories(folder.path() / "install");
        if (!catalogueText.empty()) WriteFile(CataloguePath(), catalogueText);
        TMainForm::Services services;
        services.prompter = &prompter;
        services.catalogueFolder = folder.path().string() + "/";
        const platform::StarCraftInstall install =
            installed ? platform::StarCraftInstall{InstallFolder(), "/prefixes/sc/"}
                      : platform::StarCraftInstall{};
        services.locateStarCraft = [install] { return install; };
        services.gameLauncher = &launcher;
        services.quit = [this] { ++quits; };
        services.animate = false;
        form = std::make_unique<TMainForm>(std::move(services));
        form->show();
        QCoreApplication::processEvents();
    }

    std::string InstallFolder() const { return (folder.path() / "install").string() + "/"; }
    // Puts the game's program into the install folder under `name`.
    void InstallGame(const std::string& name = "Starcraft.exe") const {
        WriteFile(folder.path() / "install" / name, WindowsProgramBytes());
    }
    std::filesystem::path CataloguePath() const { return folder.path() / "Replays.dat"; }
    std::string CatalogueText() const { return ReadFile(CataloguePath()); }
    FakePrompter& prompts() { return prompter.fake; }
    // What the last command said in the status bar.
    QString Status() const { return form->statusBar()->currentMessage(); }
};

}  // namespace tallowin::test
