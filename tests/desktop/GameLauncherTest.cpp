/*
 * Tests how Wine commands are built for a StarCraft install: merging a registry file and starting
 * the game are program-and-argument lists run in the install's Wine prefix, so paths with spaces
 * need no quoting. When no wine program is on the search path, the launcher reports why and starts
 * neither action.
 */
#include "desktop/GameLauncher.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

TEST(WineCommands, RegistryMergeAndGameStartAreArgumentListsInTheGamesPrefix) {
    // The game folder comes first and the Wine prefix second; both end in a slash.
    const StarCraftInstall install{"/home/me/.wine/drive_c/Star Craft/", "/home/me/.wine/"};
    const ProcessCommand merge = WineRegeditCommand("/usr/bin/wine", install, "/v/my sc.reg");
    EXPECT_EQ(merge.Program, "/usr/bin/wine");
    // The space in "my sc.reg" stays inside one argument because nothing is passed through a
    // shell.
    EXPECT_EQ(merge.Arguments, (QStringList{"regedit", "/v/my sc.reg"}));
    EXPECT_EQ(merge.WinePrefix, "/home/me/.wine/");

    const ProcessCommand game = WineGameCommand("/usr/bin/wine", install);
    EXPECT_EQ(game.Program, "/usr/bin/wine");
    EXPECT_EQ(game.Arguments, QStringList{"/home/me/.wine/drive_c/Star Craft/Starcraft.exe"});
    EXPECT_EQ(game.WorkingFolder, "/home/me/.wine/drive_c/Star Craft/");
    EXPECT_EQ(game.WinePrefix, "/home/me/.wine/");
}

// Starting the game and merging under the real Wine: tests/wine.

TEST(WineGameLauncher, WithoutWineItSaysSoAndStartsNothing) {
    test::TempFolder empty;
    // For this scope PATH holds only an empty folder, so the search for wine finds nothing.
    test::ScopedEnv path("PATH", empty.path().c_str());
    WineGameLauncher launcher;
    EXPECT_EQ(launcher.Unavailable(),
              "Wine is not installed (no \"wine\" program was found on the search path)");
    // Refuses even with an empty prefix, since the missing program comes first.
    EXPECT_FALSE(launcher.StartGame({"/games/sc/", ""}));
    EXPECT_FALSE(launcher.MergeRegistryFile({"/games/sc/", ""}, "/v.reg"));
}

}  // namespace
}  // namespace tallowin::platform
