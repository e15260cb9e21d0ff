// "Watch replay" through the main window: the version it picks, the copy it makes, the game.
#include <gtest/gtest.h>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "search/ListFilterModel.h"
#include "starcraft/StarcraftWindow.h"
#include "support/TestReplays.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// StarCraft installed with its program, the given versions (each with a registry file named
// after it, so the merge tells which version was switched to) and one replay per entry.
struct WatchFixture {
    // Built over the default catalogue. The constructor adds the game and, when asked, the
    // versions.
    test::StarcraftWindow w;

    // Each version's value has an empty folder, so a switch copies nothing and only merges
    // "<name>.reg". The catalogue is overwritten with just the versions section, and BuildSCMenu
    // must run so the menu knows them.
    explicit WatchFixture(const std::vector<std::string>& versions = {}) {
        w.InstallGame();
        if (versions.empty()) return;
        std::string text = "[\xA9Versions\xA9]\r\n";
        for (const std::string& name : versions) {
            const std::string registry = (w.folder.path() / (name + ".reg")).string();
            WriteFile(registry, "REGEDIT4\r\n");
            text += name + "=|" + registry + "\r\n";
        }
        WriteFile(w.CataloguePath(), text);
        w.form->BuildSCMenu();
    }

    // The version the last switch merged, by its registry file; empty when none was merged.
    std::string Switched() const {
        if (w.launcher.merged.empty()) return {};
        // stem() strips only the last extension, so ".../Ladder 1.16.1.reg" gives "Ladder 1.16.1".
        return fs::path(w.launcher.merged.back()).stem().string();
    }
    // Adds an entry for a replay holding `bytes` and makes it the current row.
    std::string Add(const std::string& name, const std::string& bytes,
                    const std::string& version = {}) {
        // WriteFile returns the written path as a string, and that string becomes the entry's file
        // name.
        const std::string path = WriteFile(w.folder.path() / "replays" / name, bytes);
        TReplayEntry& entry = w.catalogue().AppendEntry();
        entry.FileName = path;
        entry.Platform.Version = version;
        // The view must hear of the new row before it is made current. The list row equals the
        // catalogue row only while no sort or filter is active.
        w.catalogue().NotifyChanged(w.catalogue().size() - 1);
        MakeCurrent(static_cast<int>(w.catalogue().size()) - 1);
        return path;
    }
    void MakeCurrent(int listRow) {
        w.form->ReplayList->setCurrentIndex(w.form->ReplayList->model()->index(listRow, 0));
        // Paints the window so the current row and the button states are brought up to date.
        w.Paint();
    }
    // Where the game looks for replays and where each copy is written.
    fs::path Replays() const { return w.folder.path() / "install" / "Maps" / "Replays"; }
};

TEST(WatchReplay, PicksTheVersionByItsNameThenByTheHeadersFormatElseAsks) {
    const std::vector<std::string> versions = {"Ladder 1.16.1", "LAN 1.16.10", "BW 1.18",
                                               "Remastered", "Remastered test"};
    const struct {
        const char* name;
        std::string platform;  // the entry's version text
        ReplayFormat layout;   // of the replay's file
        std::vector<VersionFormatMark> marks;
        std::optional<QString> asked;  // the answer when the menu is shown; nullopt: no menu
        std::string switched;          // empty: nothing switched
    } cases[] = {
        {"whole word", "1.16.1", ReplayFormat::Before118, {}, std::nullopt, "Ladder 1.16.1"},
        {"not a longer number",
         "1.16.10",
         ReplayFormat::Before118,
         {},
         std::nullopt,
         "LAN 1.16.10"},
        {"any case, blanks around",
         " bw 1.18 ",
         ReplayFormat::Before118,
         {},
         std::nullopt,
         "BW 1.18"},
        {"mark of the header's format",
         "",
         ReplayFormat::From121,
         {{"Remastered", ReplayFormat::From121}, {"BW 1.18", ReplayFormat::From118To120}},
         std::nullopt,
         "Remastered"},
        {"unknown text, then the mark",
         "1.08b",
         ReplayFormat::Before118,
         {{"Ladder 1.16.1", ReplayFormat::Before118}},
         std::nullopt,
         "Ladder 1.16.1"},
        {"several names, told apart by the mark",
         "Remastered",
         ReplayFormat::From121,
         {{"Remastered test", ReplayFormat::From121}},
         std::nullopt,
         "Remastered test"},
        {"no mark: asked",
         "",
         ReplayFormat::From118To120,
         {},
         QString("Switch To \"BW 1.18\""),
         "BW 1.18"},
        {"two marked: asked",
         "",
         ReplayFormat::From121,
         {{"Remastered", ReplayFormat::From121}, {"Remastered test", ReplayFormat::From121}},
         QString("Switch To \"Remastered\""),
         "Remastered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchFixture f(versions);
        f.w.form->settings().WatchReplay.Marks = c.marks;
        const std::string bytes = test::LayoutBytes(c.layout);
        f.Add("game.rep", bytes, c.platform);
        // menuChoices answers the version menu, if one is shown. answers holds the Yes for the
        // switch's own question.
        if (c.asked) f.w.prompter.menuChoices.push_back(*c.asked);
        f.w.prompter.answers.push_back(QMessageBox::Yes);  // the switch's question
        f.w.form->WatchBtnClick();

        if (c.asked) {
            ASSERT_EQ(f.w.prompter.menus.size(), 1u);
            // The menu shows its title, then every version in catalogue order.
            EXPECT_EQ(f.w.prompter.menus[0],
                      (QStringList{"Watch in which version?", "Switch To \"Ladder 1.16.1\"",
                                   "Switch To \"LAN 1.16.10\"", "Switch To \"BW 1.18\"",
                                   "Switch To \"Remastered\"", "Switch To \"Remastered test\""}));
        } else {
            EXPECT_TRUE(f.w.prompter.menus.empty());
        }
        ASSERT_EQ(f.w.prompter.messages.size(), 1u) << "only the switch's question";
        EXPECT_EQ(f.w.prompter.messages[0].title, "Warning");
        EXPECT_EQ(f.Switched(), c.switched);
        EXPECT_EQ(ReadFile(f.Replays() / "!Watch.rep"), bytes);
        ASSERT_EQ(f.w.launcher.games.size(), 1u);
        EXPECT_EQ(f.w.launcher.games[0].Path, f.w.InstallFolder());
        // Unlike Run StarCraft, watching keeps the program running.
        EXPECT_EQ(f.w.quits, 0) << "the program stays";
        // The status names the version switched to and the copy to open.
        EXPECT_EQ(f.w.Status().toStdString(),
                  "Switched to version " + c.switched +
                      ". Open \"!Watch.rep\" in StarCraft's replay menu");
    }
}

TEST(WatchReplay, WithoutVersionsTheInstalledGameIsUsedAndAnUnreadableReplayIsStillCopied) {
    WatchFixture f;
    // Without versions there is no menu, no question and no merge. Even bytes that are not a
    // replay are copied, and the game is started.
    f.Add("odd.rep", "no replay at all");
    f.w.form->WatchBtnClick();
    EXPECT_TRUE(f.w.prompter.messages.empty());
    EXPECT_TRUE(f.w.prompter.menus.empty());
    EXPECT_TRUE(f.w.launcher.merged.empty());
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch.rep"), "no replay at all");
    EXPECT_EQ(f.w.launcher.games.size(), 1u);
    EXPECT_EQ(f.w.Status(), "Open \"!Watch.rep\" in StarCraft's replay menu");
}

TEST(WatchReplay, DismissingTheMenuOrRefusingTheSwitchDoesNothingElse) {
    for (const bool dismiss : {true, false}) {
        SCOPED_TRACE(dismiss ? "menu dismissed" : "switch refused");
        WatchFixture f({"One", "Two"});
        f.Add("game.rep", test::LayoutBytes(ReplayFormat::From121));
        // When dismissing, no menu choice is queued, so the menu returns nothing and the queued No
        // is never used. When refusing, the question is shown once and No stops everything before
        // the Replays folder is made.
        if (!dismiss) f.w.prompter.menuChoices.push_back(QString("Switch To \"Two\""));
        f.w.prompter.answers.push_back(QMessageBox::No);
        f.w.form->WatchBtnClick();
        EXPECT_EQ(f.w.prompter.messages.size(), dismiss ? 0u : 1u);
        EXPECT_TRUE(f.w.launcher.merged.empty());
        EXPECT_FALSE(fs::exists(f.Replays()));
        EXPECT_TRUE(f.w.launcher.games.empty());
    }
}

TEST(WatchReplay, NeverOverwritesAFileOfTheUsersOnlyItsOwnEarlierCopy) {
    WatchFixture f;
    const std::string first = test::LayoutBytes(ReplayFormat::From121, "First");
    const std::string second = test::LayoutBytes(ReplayFormat::From121, "Second");
    const std::string third = test::LayoutBytes(ReplayFormat::From121, "Third");
    f.Add("first.rep", first);
    f.Add("second.rep", second);
    f.Add("third.rep", third);
    const auto watch = [&](int row) {
        f.MakeCurrent(row);
        f.w.form->WatchBtnClick();
        EXPECT_TRUE(f.w.prompter.messages.empty());
    };

    // Each watch of a From121 replay with no versions asks nothing. The copy goes to "!Watch.rep"
    // unless a file of the user's holds that name.
    watch(0);
    watch(1);  // the program's own copy is replaced
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch.rep"), second);
    EXPECT_FALSE(fs::exists(f.Replays() / "!Watch (2).rep"));

    // The user put a file of that name there: it is kept, and the copy gets a number.
    WriteFile(f.Replays() / "!Watch.rep", "my own replay");
    watch(2);
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch.rep"), "my own replay");
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch (2).rep"), third);
    EXPECT_EQ(f.w.Status(),
              "Open \"!Watch (2).rep\" in StarCraft's replay menu (\"!Watch.rep\" "
              "there is a file of your own, left as it was)");

    // The record outlives the window: after a new start the numbered copy is still its own.
    f.w.Open();
    // Watching "first" again overwrites "!Watch (2).rep", because the kept record still matches
    // that file's path, size and digest. No "(3)" is made.
    f.Add("first.rep", first);
    f.w.form->WatchBtnClick();
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch (2).rep"), first);
    EXPECT_FALSE(fs::exists(f.Replays() / "!Watch (3).rep"));

    // A copy the user replaced with bytes of the same size is the user's now.
    std::string changed = first;
    // XOR with 0x5A changes the last byte, so the size stays the same and the digest differs.
    changed.back() ^= 0x5A;
    WriteFile(f.Replays() / "!Watch (2).rep", changed);
    f.Add("second.rep", second);
    f.w.form->WatchBtnClick();
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch (2).rep"), changed);
    // The edited file now counts as the user's, so the copy moves on to "(3)".
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch (3).rep"), second);
}

TEST(WatchReplay, AMissingReplayGetsTheUsualMessageAndNothingIsSwitchedOrStarted) {
    WatchFixture f({"Ladder 1.16.1"});
    TReplayEntry& entry = f.w.catalogue().AppendEntry();
    entry.FileName = (f.w.folder.path() / "gone.rep").string();
    entry.Platform.Version = "1.16.1";
    f.MakeCurrent(0);
    // The replay is read before any switch. A missing file stops there with this exact text, and
    // no Maps folder is created.
    f.w.form->WatchBtnClick();
    ASSERT_EQ(f.w.prompter.messages.size(), 1u);
    EXPECT_EQ(f.w.prompter.messages[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(f.w.prompter.messages[0].text.toStdString(),
              "Invalid argument to date encode: " + entry.FileName + ".");
    EXPECT_TRUE(f.w.launcher.merged.empty());
    EXPECT_TRUE(f.w.launcher.games.empty());
    EXPECT_FALSE(fs::exists(f.w.folder.path() / "install" / "Maps"));
}

TEST(WatchReplay, TakesTheCurrentRowThroughTheFilterAndTheSort) {
    WatchFixture f;
    f.Add("alpha.rep", test::LayoutBytes(ReplayFormat::From121, "Alpha"));
    f.Add("bravo.rep", test::LayoutBytes(ReplayFormat::From121, "Bravo"));
    f.Add("charlie.rep", test::LayoutBytes(ReplayFormat::From121, "Charlie"));
    f.w.form->ReplayListHeaderClick(0);  // by file name, ascending
    // Two clicks on the file name column: the first sorts ascending, the second descending.
    f.w.form->ReplayListHeaderClick(0);  // descending: charlie, bravo, alpha
    f.w.form->FilterChanged("-file:bravo");
    ASSERT_EQ(f.w.form->ReplayList->model()->rowCount(), 2);
    f.MakeCurrent(1);  // the list's second row is alpha, the catalogue's is bravo
    f.w.form->WatchBtnClick();
    // The copy must be alpha's bytes, proving the list row was mapped through the filter and the
    // sort back to the catalogue.
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch.rep"),
              test::LayoutBytes(ReplayFormat::From121, "Alpha"));
}

TEST(WatchReplay, RunsFromItsButtonNextToRunStarcraftAndFromCtrlW) {
    WatchFixture f;
    // With no current row the button is disabled.
    EXPECT_FALSE(f.w.form->WatchBtn->isEnabled()) << "nothing selected";
    const std::string bytes = test::LayoutBytes(ReplayFormat::From121);
    f.Add("game.rep", bytes);
    f.w.Select({0});
    ASSERT_TRUE(f.w.form->WatchBtn->isEnabled());
    const QList<QAction*> actions = f.w.form->ToolBar->actions();
    const auto at = [&](QWidget* button) {
        for (int i = 0; i < actions.size(); ++i)
            if (f.w.form->ToolBar->widgetForAction(actions[i]) == button) return i;
        return -1;
    };
    // The Watch button sits directly after the Run StarCraft button on the toolbar.
    EXPECT_EQ(at(f.w.form->WatchBtn), at(f.w.form->SCBtn) + 1);
    f.w.form->WatchBtn->click();
    EXPECT_EQ(f.w.launcher.games.size(), 1u);
    // Ctrl+W on the list watches again. The copy reuses "!Watch.rep" because it is the program's
    // own.
    QTest::keyClick(f.w.form->ReplayList, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(f.w.launcher.games.size(), 2u);
    EXPECT_EQ(ReadFile(f.Replays() / "!Watch.rep"), bytes);
}

TEST(WatchReplay, TheCopyNameComesFromTheSettingsAndAGameThatCannotStartIsReported) {
    WatchFixture f;
    // The name from the settings already ends in ".rep", so it is used as it stands.
    f.w.form->settings().WatchReplay.CopyName = "Zz watch.rep";
    f.Add("game.rep", "bytes");
    // Removing the program makes the start fail after the copy is made. The lower-case folders
    // below must then receive the copy instead of new "Maps/Replays" folders.
    fs::remove(f.w.folder.path() / "install" / "Starcraft.exe");
    fs::create_directories(f.w.folder.path() / "install" / "maps" / "replays");
    f.w.form->WatchBtnClick();
    // The game's folders are found whatever the case of their names.
    EXPECT_EQ(ReadFile(f.w.folder.path() / "install" / "maps" / "replays" / "Zz watch.rep"),
              "bytes");
    // The copy is made first, then the start is refused with the install folder named.
    ASSERT_EQ(f.w.prompter.messages.size(), 1u);
    EXPECT_EQ(f.w.prompter.messages[0].text.toStdString(),
              "StarCraft cannot be started from [" + f.w.InstallFolder() + "].");
    EXPECT_TRUE(f.w.launcher.games.empty());
}

}  // namespace
}  // namespace tallowin
