/*
 * Drives the main window's versions menu and its Run StarCraft button through
 * test::StarcraftWindow. Each test writes a catalogue file and builds the menu from it, then acts
 * through a menu action or SCBtnClick. It then checks four things: what the prompter showed
 * (answers are queued on it beforehand), what the launcher merged or started, which files reached
 * the install folder, and whether the program ended (counted in quits). Switching copies a version
 * folder and merges its registry file but leaves the program running. Running saves the catalogue,
 * hides the window and ends, and it checks first that there is something it can start.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "starcraft/StarcraftWindow.h"
#include "support/Files.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// Wraps the version lines in a versions section followed by a settings section, so the catalogue
// holds more than versions. Each line passed in must already end in CRLF.
std::string VersionsSection(const std::string& lines) {
    return "[\xA9Versions\xA9]\r\n" + lines + "[\xA9Settings\xA9]\r\nStartColor=255\r\n";
}

TEST(VersionsMenu, ListsTheVersionsOfTheFileWithFolderAndRegistryFileAsHint) {
    test::StarcraftWindow w(VersionsSection(
        "Classic=/v/classic|/v/classic.reg\r\nR&D=|/v/rd.reg\r\nNoBar=/v/nobar.reg\r\n"));
    // Items follow the file's order. "NoBar" has no bar, so its whole value is the registry file,
    // and its hint shows an empty folder line.
    const QList<QAction*> items = w.form->VersionsMenu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Switch To \"Classic\"");
    // The hint is the folder, a newline, then the registry file.
    EXPECT_EQ(items[0]->toolTip(), "/v/classic\n/v/classic.reg");
    EXPECT_EQ(items[1]->text(), "Switch To \"R&&D\"");  // shown as R&D, not as a mnemonic
    EXPECT_EQ(items[1]->toolTip(), "\n/v/rd.reg");
    EXPECT_EQ(items[2]->toolTip(), "\n/v/nobar.reg");
    // The versions menu is the Run button's drop-down, and tooltips must be switched on for the
    // hints to appear.
    EXPECT_EQ(w.form->SCBtn->menu(), w.form->VersionsMenu);
    EXPECT_TRUE(w.form->VersionsMenu->toolTipsVisible());

    // Rebuilding replaces the items.
    WriteFile(w.CataloguePath(), VersionsSection(""));
    // BuildSCMenu rereads the catalogue file and must drop the old actions. Otherwise the emptied
    // section would still show "Classic".
    w.form->BuildSCMenu();
    EXPECT_TRUE(w.form->VersionsMenu->actions().isEmpty());
}

TEST(VersionsMenu, WithNoVersionsTheArrowOpensAnEmptyMenu) {
    test::StarcraftWindow w;
    QMenu* menu = w.form->VersionsMenu;
    ASSERT_TRUE(menu->actions().isEmpty());
    QToolButton* button = w.form->SCBtn;
    QRect shown;
    // The timer fires inside the menu's own event loop once the click opens it. It records the
    // geometry and closes the menu so the click can return. If the menu never opens, the timer
    // fires only in processEvents below, and `shown` stays empty.
    QTimer::singleShot(0, menu, [&] {
        if (menu->isVisible()) shown = menu->geometry();
        menu->close();
    });
    // Four pixels from the right edge lands on the arrow part of the tool button, not its main
    // part.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() - 4, button->height() / 2));
    QCoreApplication::processEvents();  // the check runs here when the menu never opened
    EXPECT_GT(shown.width(), button->width()) << "an empty frame, not nothing";
    EXPECT_GT(shown.height(), menu->fontMetrics().height());
    // After the menu closes, the button must not be left pressed.
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(w.quits, 0);  // the arrow is not the Run part
}

// A version folder with two files and a subfolder, and an install folder with an older copy.
struct SwitchFixture {
    test::StarcraftWindow w;
    // Set only by Build. The catalogue and the menu point at this folder after that.
    fs::path version;
    fs::path registry;

    // With the defaults the entry reads "Classic=|", an empty location, until Build writes real
    // paths.
    explicit SwitchFixture(const std::string& folderText = "", const std::string& regText = "")
        : w(Catalogue(folderText, regText)) {}

    static std::string Catalogue(std::string folderText, std::string regText) {
        return VersionsSection("Classic=" + folderText + "|" + regText + "\r\n");
    }
    // Lays out the version folder, an install folder holding an older StarCraft.exe, and
    // optionally the registry file. It then rewrites the catalogue with those paths and rebuilds
    // the menu, because the menu keeps the values it was built with. When withRegistry is false,
    // the catalogue still names sc108.reg but no such file exists.
    void Build(bool withRegistry = true) {
        version = w.folder.path() / "sc108";
        registry = w.folder.path() / "sc108.reg";
        fs::create_directories(version / "maps");
        WriteFile(version / "StarCraft.exe", "exe 1.08");
        WriteFile(version / "storm.dll", "storm 1.08");
        WriteFile(version / "maps" / "inner.scm", "map");
        WriteFile(w.folder.path() / "install" / "StarCraft.exe", "exe 1.16");
        if (withRegistry) WriteFile(registry, "REGEDIT4\r\n");
        WriteFile(w.CataloguePath(), Catalogue(version.string(), registry.string()));
        w.form->BuildSCMenu();
    }
    fs::path Install() const { return w.folder.path() / "install"; }
    // The answer is queued before triggering so that the switch's yes/no question receives it.
    // Action 0 is "Classic", the only version.
    void Click(QMessageBox::StandardButton answer) {
        w.prompter.answers.push_back(answer);
        w.form->VersionsMenu->actions().at(0)->trigger();
    }
};

TEST(SwitchVersion, AsksWithTheExactWarningAndNoChangesNothing) {
    SwitchFixture f;
    f.Build();
    f.Click(QMessageBox::No);
    ASSERT_EQ(f.w.prompter.messages.size(), 1u);
    const auto& box = f.w.prompter.messages[0];
    EXPECT_EQ(box.icon, Prompter::Icon::Warning);
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // The folder is stored without a trailing separator and shown with one.
    EXPECT_EQ(box.text.toStdString(), "Warning!!!!!!!\nCopy all the files from directory [" +
                                          f.version.string() + "/] to [" + f.w.InstallFolder() +
                                          "] (overwrite existing files) and \nmerge file [" +
                                          f.registry.string() + "] with registry?");
    // Answering No leaves the install's exe at its old content, merges nothing and writes no
    // status.
    EXPECT_EQ(ReadFile(f.Install() / "StarCraft.exe"), "exe 1.16");
    EXPECT_TRUE(f.w.launcher.merged.empty());
    EXPECT_EQ(f.w.Status(), "");
}

TEST(SwitchVersion, YesCopiesThePlainFilesThenMergesInTheGamesPrefix) {
    SwitchFixture f;
    f.Build();
    f.Click(QMessageBox::Yes);
    EXPECT_EQ(f.w.prompter.messages.size(), 1u) << "only the question";
    EXPECT_EQ(ReadFile(f.Install() / "StarCraft.exe"), "exe 1.08");
    EXPECT_EQ(ReadFile(f.Install() / "storm.dll"), "storm 1.08");
    // Only the plain files at the top of the folder are copied. The "maps" subfolder is not.
    EXPECT_FALSE(fs::exists(f.Install() / "maps"));
    ASSERT_EQ(f.w.launcher.merged, std::vector<std::string>{f.registry.string()});
    // The merge runs against the install folder under the window's wine prefix, the same prefix
    // the game would use.
    EXPECT_EQ(f.w.launcher.mergedIn[0].Path, f.w.InstallFolder());
    EXPECT_EQ(f.w.launcher.mergedIn[0].WinePrefix, "/prefixes/sc/");
    // A switch neither starts the game nor ends the program.
    EXPECT_TRUE(f.w.launcher.games.empty());
    EXPECT_EQ(f.w.quits, 0);
    EXPECT_TRUE(f.w.form->isVisible());
    EXPECT_EQ(f.w.Status(), "Switched to version Classic");
}

TEST(SwitchVersion, FilesThatCouldNotBeCopiedAreListedAfterTheOthersAreCopied) {
    SwitchFixture f;
    f.Build();
    fs::create_directory(f.Install() / "storm.dll");  // stops the copy, also for root
    f.Click(QMessageBox::Yes);
    EXPECT_EQ(ReadFile(f.Install() / "StarCraft.exe"), "exe 1.08");
    EXPECT_EQ(f.w.launcher.merged.size(), 1u);
    // The second message is the error report that follows the question. StarCraft.exe was copied,
    // so it is left out of the list.
    ASSERT_EQ(f.w.prompter.messages.size(), 2u);
    const auto& report = f.w.prompter.messages[1];
    EXPECT_EQ(report.icon, Prompter::Icon::Error);
    // The report names the install folder, then one "name: reason" line per file that failed.
    EXPECT_TRUE(report.text.startsWith(QString::fromStdString(
        "These files were not copied to [" + f.w.InstallFolder() + "]:\nstorm.dll: ")))
        << report.text.toStdString();
    EXPECT_FALSE(report.text.contains("StarCraft.exe"));
    EXPECT_EQ(f.w.Status(), "Switched to version Classic, with the errors shown");
}

TEST(SwitchVersion, AMissingFolderOrRegistryFileIsSkippedWithoutAWord) {
    const struct {
        bool folderGone;
        bool registry;
        bool copied;
        std::size_t merges;
    } cases[] = {
        {true, true, false, 1},
        {false, false, true, 0},
        {true, false, false, 0},
    };
    for (const auto& c : cases) {
        SwitchFixture f;
        f.Build(c.registry);
        if (c.folderGone) fs::remove_all(f.version);
        f.Click(QMessageBox::Yes);
        // Missing parts produce no message beyond the question.
        EXPECT_EQ(f.w.prompter.messages.size(), 1u);
        EXPECT_EQ(ReadFile(f.Install() / "StarCraft.exe") == "exe 1.08", c.copied);
        EXPECT_EQ(f.w.launcher.merged.size(), c.merges);
    }
}

TEST(SwitchVersion, WithoutAnInstallOrAWayToMergeNothingIsAskedOrDone) {
    {
        // The false argument leaves the game uninstalled. The check comes before the question, so
        // the error is the only box shown.
        test::StarcraftWindow w(VersionsSection("Classic=/v|/v.reg\r\n"), false);
        w.form->VersionsMenu->actions().at(0)->trigger();
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        EXPECT_EQ(w.prompter.messages[0].text,
                  "The version cannot be switched: no StarCraft installation was found.");
        EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);
    }
    SwitchFixture f;
    f.Build();
    // A non-empty reason from the launcher blocks the switch. The reason is quoted in the message,
    // followed by a full stop.
    f.w.launcher.unavailable = "Wine is not installed";
    f.w.form->VersionsMenu->actions().at(0)->trigger();
    ASSERT_EQ(f.w.prompter.messages.size(), 1u);
    EXPECT_EQ(f.w.prompter.messages[0].text,
              "The version cannot be switched: Wine is not installed.");
    EXPECT_EQ(ReadFile(f.Install() / "StarCraft.exe"), "exe 1.16");
    EXPECT_TRUE(f.w.launcher.merged.empty());
}

TEST(SwitchVersion, TheMenuKeepsTheValuesItWasBuiltWith) {
    SwitchFixture f;
    f.Build();
    // Another copy of the program changes the file; this menu is not rebuilt yet.
    WriteFile(f.w.CataloguePath(), SwitchFixture::Catalogue("/elsewhere", ""));
    f.Click(QMessageBox::Yes);
    // The copy still comes from the folder read at Build time, not from "/elsewhere".
    EXPECT_EQ(ReadFile(f.Install() / "StarCraft.exe"), "exe 1.08");
}

// Run Starcraft.

TEST(RunStarcraft, SavesTheCatalogueThenHidesStartsTheGameAndEnds) {
    test::StarcraftWindow w;
    // Puts the game's program into the install folder so the start checks pass.
    w.InstallGame();
    // An entry added after the window opened must appear in the file. This shows the catalogue is
    // saved before the game starts.
    w.form->catalogue().AppendEntry().FileName = "/r/added since start.rep";
    w.form->SCBtnClick();
    EXPECT_NE(w.CatalogueText().find("FileName=/r/added since start.rep"), std::string::npos);
    ASSERT_EQ(w.launcher.games.size(), 1u);
    EXPECT_EQ(w.launcher.games[0].Path, w.InstallFolder());
    EXPECT_EQ(w.launcher.games[0].WinePrefix, "/prefixes/sc/");
    EXPECT_FALSE(w.form->isVisible());
    // The window is hidden and the program ends exactly once.
    EXPECT_EQ(w.quits, 1);
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(RunStarcraft, AFailedSaveShowsTheErrorAndNothingStarts) {
    test::StarcraftWindow w;
    w.InstallGame();
    // A folder sitting at the catalogue's path makes the save fail.
    fs::create_directory(w.CataloguePath());
    w.form->SCBtnClick();
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    // The box that offers the way out of a save that fails (the user closed it with Escape).
    EXPECT_TRUE(w.prompter.messages[0].text.startsWith(
        QString::fromStdString("Unable to write to " + w.CataloguePath().string() + ".\n\n")));
    EXPECT_TRUE(w.launcher.games.empty());
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_EQ(w.quits, 0);
}

TEST(RunStarcraft, WithoutAGameToStartItSaysWhyAndDoesNothingElse) {
    const struct {
        bool installed;
        const char* unavailable;
        const char* message;
    } cases[] = {
        {false, "", "StarCraft cannot be started: no StarCraft installation was found."},
        {true, "Wine is not installed", "StarCraft cannot be started: Wine is not installed."},
    };
    for (const auto& c : cases) {
        test::StarcraftWindow w({}, c.installed);
        w.launcher.unavailable = c.unavailable;
        w.form->SCBtnClick();
        ASSERT_EQ(w.prompter.messages.size(), 1u) << c.message;
        EXPECT_EQ(w.prompter.messages[0].text, c.message);
        // Both checks come before the save, so no catalogue file is written at all.
        EXPECT_FALSE(fs::exists(w.CataloguePath())) << "not even saved";
        EXPECT_TRUE(w.launcher.games.empty());
        EXPECT_TRUE(w.form->isVisible());
        EXPECT_EQ(w.quits, 0);
    }
}

TEST(RunStarcraft, AGameThatCannotBeStartedBringsTheWindowBack) {
    test::StarcraftWindow w;
    w.InstallGame();
    // starts = false makes the launcher report failure after it was asked, so one game is
    // recorded. The window must be shown and enabled again.
    w.launcher.starts = false;
    w.form->SCBtnClick();
    EXPECT_EQ(w.launcher.games.size(), 1u);
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_TRUE(w.form->isEnabled());
    EXPECT_EQ(w.quits, 0);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "StarCraft could not be started from [" + w.InstallFolder() + "].");
}

// Wine finds the program whatever the case of its name; the check before ending must too.
TEST(RunStarcraft, WithoutTheGamesProgramInTheInstallItSaysSoBeforeSavingAndKeepsRunning) {
    const struct {
        const char* program;  // what the install folder holds
        bool folder;          // a folder of that name instead of a file
        bool starts;
    } cases[] = {
        {nullptr, false, false},        {"Starcraft.exe", false, true},
        {"STARCRAFT.EXE", false, true}, {"StarCraft.exe.bak", false, false},
        {"Starcraft.exe", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program ? c.program : "(none)") + (c.folder ? "/" : ""));
        test::StarcraftWindow w;
        if (c.program && c.folder) fs::create_directory(w.folder.path() / "install" / c.program);
        if (c.program && !c.folder) w.InstallGame(c.program);
        w.form->catalogue().AppendEntry().FileName = "/r/new.rep";
        w.form->SCBtnClick();
        EXPECT_EQ(w.quits, c.starts ? 1 : 0);
        EXPECT_EQ(w.launcher.games.size(), c.starts ? 1u : 0u);
        // The catalogue is saved only on the way to ending, so the refused cases leave no file.
        EXPECT_EQ(fs::exists(w.CataloguePath()), c.starts) << "saved only to end";
        EXPECT_EQ(w.form->isVisible(), !c.starts);
        if (c.starts) continue;
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        const auto& box = w.prompter.messages[0];
        EXPECT_EQ(box.icon, Prompter::Icon::Error);
        EXPECT_EQ(box.text.toStdString(),
                  "StarCraft cannot be started from [" + w.InstallFolder() + "].");
        // The appended entry is still held in memory after the refusal.
        EXPECT_EQ(w.form->catalogue().size(), 1u);
    }
}

}  // namespace
}  // namespace tallowin
