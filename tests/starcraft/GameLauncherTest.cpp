/*
 * Tests how the Wine launcher starts the game and merges registry files. WineRegeditCommand and
 * WineGameCommand are checked as plain values: program, argument list, working folder and
 * WINEPREFIX. FakeWine then puts a shell script named wine first on PATH that logs its working
 * folder, WINEPREFIX and each argument, so the launcher's real process start can be observed. With
 * an empty PATH the launcher reports that Wine is missing and starts nothing.
 */
#include "platform/GameLauncher.h"

#include <gtest/gtest.h>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "platform/ScopedEnv.h"
#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

namespace fs = std::filesystem;

TEST(WineCommands, RegistryMergeAndGameStartAreArgumentListsInTheGamesPrefix) {
    const StarCraftInstall install{"/home/me/.wine/drive_c/Star Craft/", "/home/me/.wine/"};
    // The registry path contains a space and must stay one argument after "regedit" instead of
    // being split.
    const ProcessCommand merge = WineRegeditCommand("/usr/bin/wine", install, "/v/my sc.reg");
    EXPECT_EQ(merge.Program, "/usr/bin/wine");
    EXPECT_EQ(merge.Arguments, (QStringList{"regedit", "/v/my sc.reg"}));
    EXPECT_EQ(merge.WinePrefix, "/home/me/.wine/");

    const ProcessCommand game = WineGameCommand("/usr/bin/wine", install);
    EXPECT_EQ(game.Program, "/usr/bin/wine");
    // The game command passes the executable path, spaces included, as a single argument and runs
    // it from the install folder.
    EXPECT_EQ(game.Arguments, QStringList{"/home/me/.wine/drive_c/Star Craft/Starcraft.exe"});
    EXPECT_EQ(game.WorkingFolder, "/home/me/.wine/drive_c/Star Craft/");
    EXPECT_EQ(game.WinePrefix, "/home/me/.wine/");
}

// A "wine" of our own on the search path that writes down how it was started.
struct FakeWine {
    test::TempFolder folder;
    fs::path bin = folder.path() / "bin";
    // This folder name holds a shell command substitution; if the launch went through a shell, a
    // file named pwned would be created, and the test looks for one.
    fs::path install = folder.path() / "Star Craft $(touch pwned)";
    // Ours comes first; the rest is for the tools the script uses.
    std::string searchPath = bin.string() + ":/usr/bin:/bin";
    // ScopedEnv replaces PATH for the fixture's lifetime; searchPath is declared before it, so the
    // string exists before its pointer is taken.
    ScopedEnv path{"PATH", searchPath.c_str()};

    FakeWine() {
        fs::create_directories(bin);
        fs::create_directories(install);
        const fs::path script = bin / "wine";
        // The script writes to a temporary file and renames it, so Log never reads a log that is
        // only half written.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "log=\"$(dirname \"$0\")/wine.log\"\n"
                                 "{ pwd; echo \"$WINEPREFIX\"; for a in \"$@\"; do echo \"[$a]\"; "
                                 "done; } > \"$log.tmp\" && mv \"$log.tmp\" \"$log\"\n";
        // owner_all includes execute permission, which the search path lookup needs.
        fs::permissions(script, fs::perms::owner_all);
    }
    // The prefix is a fixed string rather than a real folder, so the log shows it was passed
    // through unchanged.
    StarCraftInstall Install() const { return {install.string() + "/", "/prefixes/sc/"}; }
    std::string Log() const {
        const fs::path log = bin / "wine.log";
        // The process is not waited for, so this polls up to 200 times every 25 ms, about 5
        // seconds, until the log appears.
        for (int i = 0; i < 200 && !fs::exists(log); ++i) QThread::msleep(25);
        std::ifstream in(log);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(WineGameLauncher, StartsTheGameFromItsFolderWithoutAShellInBetween) {
    FakeWine wine;
    WineGameLauncher launcher;
    EXPECT_EQ(launcher.Unavailable(), "");
    ASSERT_TRUE(launcher.StartGame(wine.Install()));
    // The expected log is pwd's view of the install folder, without the trailing slash, then the
    // prefix, then one bracketed argument with the executable path.
    EXPECT_EQ(wine.Log(), wine.install.string() + "\n/prefixes/sc/\n[" + wine.install.string() +
                              "/Starcraft.exe]\n");
    EXPECT_FALSE(fs::exists(wine.install / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST(WineGameLauncher, MergesTheRegistryFileWithRegeditInThePrefix) {
    FakeWine wine;
    WineGameLauncher launcher;
    const std::string file = (wine.install / "v 1.08.reg").string();
    ASSERT_TRUE(launcher.MergeRegistryFile(wine.Install(), file));
    const std::string log = wine.Log();
    // Only the tail is compared, because this test does not fix the working folder that the first
    // log line shows.
    EXPECT_TRUE(log.ends_with("\n/prefixes/sc/\n[regedit]\n[" + file + "]\n")) << log;
}

TEST(WineGameLauncher, WithoutWineItSaysSoAndStartsNothing) {
    test::TempFolder empty;
    // PATH names an empty folder, so no wine program can be found.
    ScopedEnv path("PATH", empty.path().c_str());
    WineGameLauncher launcher;
    EXPECT_EQ(launcher.Unavailable(),
              "Wine is not installed (no \"wine\" program was found on the search path)");
    // With Wine unavailable, both calls report failure without starting a process.
    EXPECT_FALSE(launcher.StartGame({"/games/sc/", ""}));
    EXPECT_FALSE(launcher.MergeRegistryFile({"/games/sc/", ""}, "/v.reg"));
}

}  // namespace
}  // namespace tallowin::platform
