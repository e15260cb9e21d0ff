// The facts of a game read from its replay file: the two buttons of the Add Replay dialog, and,
// with the setting on, choosing a file and bulk adding.

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <filesystem>
#include <fstream>

#include "EditingWindow.h"
#include "catalogue/DateTime.h"
#include "editing/BulkAddProgress.h"
#include "editing/MapNameList.h"
#include "platform/FileInfo.h"
#include "support/Files.h"
#include "support/TestDates.h"
#include "support/TestReplays.h"

namespace tallowin {
namespace {

using test::Time;

namespace fs = std::filesystem;
using test::EditingWindow;
using test::TestReplay;
using test::WriteFile;
using test::WriteTestReplay;

// The entry that the dialog gives for the team game, on top of what it held before reading.
TReplayEntry WithTeamGame(TReplayEntry e) {
    // Only the facts a team game's replay supplies are overwritten; FileName, rating, comments and
    // Platform.Version pass through from e unchanged, so each test can build its expectation from
    // the entry it had before reading.
    e.GameType = 1;
    e.Length = Time(0, 21, 41);
    e.Map = "Fighting Spirit";
    e.Platform.Broodwar = false;
    // Each side has four slots; a 2X2 fills the first two and leaves the other two empty, so
    // anything typed into a hidden slot before the read is expected to be gone afterwards.
    e.Winners = {{{"A1", kTerran}, {"A2", kZerg}, {}, {}}};
    e.Losers = {{{"B1", kProtoss}, {"B2", kZerg}, {}, {}}};
    return e;
}

// Members are built in declaration order, so folder, prompter and maps exist before form is built
// from maps and prompter; the prompter records every message the form shows, which the tests then
// inspect.
struct Dialog {
    test::TempFolder folder;
    test::FakePrompter prompter;
    MapNameList maps{"/nowhere/sc/"};
    TAddReplayForm form{maps, prompter};

    // Fills a fresh default entry from the form's controls, so each comparison sees exactly what
    // the dialog would save right now, hidden rows included.
    TReplayEntry Read() const {
        TReplayEntry e;
        form.ReadEntry(e);
        return e;
    }
};

TEST(ReadFromReplay, FillsTheGameFactsAndLeavesTheRestAsTheUserSetIt) {
    Dialog d;
    TAddReplayForm& f = d.form;
    // PrepareAdd puts the form into its Add state; the read button stays disabled until
    // SetFileName gives it a path, as the checks before and after SetFileName show.
    f.PrepareAdd();
    EXPECT_EQ(f.ReadReplayBtn->text(), "Read from replay");
    EXPECT_FALSE(f.ReadReplayBtn->isEnabled());  // no file yet
    // The version typed here must survive the read, since the replay carries no version (checked
    // after the click).
    f.SCPlatFormCombo2->setEditText("1.16.1");
    f.CommentsEdit->setText("semi final");
    // A rating chosen through its menu item, which the read must leave alone like the comments.
    f.RatingMI[8]->trigger();
    f.PlayerEdit3->setText("typed into a hidden row");  // emptied: the game has no such slot
    f.SetFileName(WriteTestReplay(d.folder.path() / "team.rep", TestReplay::TeamGame));
    EXPECT_TRUE(f.ReadReplayBtn->isEnabled());
    // Taken after every user edit and the file name, so the expected result is exactly
    // WithTeamGame(before): game facts change, nothing else.
    const TReplayEntry before = d.Read();

    f.ReadReplayBtn->click();
    // A cleanly read team game produces no message at all; notes appear only in the cases of the
    // notes test below.
    EXPECT_TRUE(d.prompter.messages.empty());
    EXPECT_EQ(d.Read(), WithTeamGame(before));
    EXPECT_EQ(d.Read().Platform.Version, "1.16.1");
    EXPECT_EQ(f.SCPlatFormCombo1->currentText(), "Starcraft");
    EXPECT_EQ(f.GameTypeCombo->currentText(), "2X2");
    // The rows and the height follow the game type, and OK follows the names.
    EXPECT_FALSE(f.PlayerEdit2->isHidden());
    EXPECT_TRUE(f.PlayerEdit3->isHidden());
    // 296 is 264 + 32 × 1, the same height rule the layout test checks for the combo's second
    // item.
    EXPECT_EQ(f.FormHeight(), 296);
    EXPECT_TRUE(f.OKBtn->isEnabled());
}

// The uneven game leaves PlayerEdit6 and PlayerEdit7 empty; OK is held back exactly as if the user
// had emptied them, and comes back once both rows are typed.
TEST(ReadFromReplay, EmptiedNamesHoldOkBackAsTypedOnesWould) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    f.SetFileName(WriteTestReplay(d.folder.path() / "uneven.rep", TestReplay::UnevenGame));
    f.ReadReplayBtnClick();
    // Index 2 is the third game type; the read picks it from the replay, not from what the combo
    // showed before.
    EXPECT_EQ(f.GameTypeCombo->currentIndex(), 2);
    EXPECT_EQ(f.PlayerEdit7->text(), "");
    EXPECT_FALSE(f.OKBtn->isEnabled());
    f.PlayerEdit6->setText("x");
    f.PlayerEdit7->setText("y");
    EXPECT_TRUE(f.OKBtn->isEnabled());
}

// Each case uses its own Dialog so that messages left by one case cannot be counted in the next.
TEST(ReadFromReplay, AFileThatCannotBeReadChangesNothingAndSaysWhy) {
    Dialog d;
    const fs::path dir = d.folder.path();
    const struct {
        std::string file;
        std::string message;  // the whole text, or its start when it ends in "..."
    } cases[] = {
        {WriteFile(dir / "text.rep", "just some words, not a game"),
         "The replay could not be read: not a StarCraft replay."},
        {WriteTestReplay(dir / "damaged.rep", TestReplay::Damaged),
         "The replay could not be read: the file is damaged: ..."},
        {WriteTestReplay(dir / "short.rep", TestReplay::Truncated),
         "The replay could not be read: the file ends ..."},
        {(dir / "gone.rep").string(),
         "The replay could not be read: the file cannot be read: No such file or directory."},
    };
    // A 2X2 already on screen; a failed read must leave every control as it was, hidden rows
    // included.
    TReplayEntry shown;
    shown.FileName = "/r/old.rep";
    shown.GameType = 1;
    shown.Map = "Blade Storm";
    shown.Winners = {{{"W1", kTerran}, {"W2", kZerg}, {}, {}}};
    shown.Losers = {{{"L1", kProtoss}, {"L2", kTerran}, {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Dialog one;
        one.form.PrepareEntry(shown);
        one.form.SetFileName(c.file);
        // Taken after SetFileName, so the new file name belongs to the unchanged state and only
        // the game facts are under test.
        const TReplayEntry before = one.Read();
        one.form.ReadReplayBtn->click();
        EXPECT_EQ(one.Read(), before);
        // Exactly one message per failure: the error is reported once and no notes follow it.
        ASSERT_EQ(one.prompter.messages.size(), 1u);
        const auto& message = one.prompter.messages[0];
        EXPECT_EQ(message.icon, Prompter::Icon::Error);
        const std::string text = message.text.toStdString();
        // A message ending in "..." is matched by prefix: its text minus the three dots must begin
        // the shown text, since the reader's detail follows.
        if (c.message.ends_with("...")) {
            EXPECT_TRUE(text.starts_with(c.message.substr(0, c.message.size() - 3))) << text;
        } else {
            EXPECT_EQ(text, c.message);
        }
    }
}

// Both replays can still be read, so the fields are filled and every note goes into one message
// rather than one per note.
TEST(ReadFromReplay, NotesComeInOneInformationMessageWithTheFieldsFilled) {
    const struct {
        const char* name;
        TestReplay replay;
        std::vector<std::string> winners, losers;
        std::string text;
    } cases[] = {
        {"winner unknown",
         TestReplay::UndecidedGame,
         {"Alpha"},
         {"Bravo"},
         "The facts of the game were read from the replay, with these notes:\n"
         "Winner unknown: the first team is shown as Victory.\n"
         "No single team has the most players left at the end."},
        {"a player left out",
         TestReplay::FreeForAll,
         {"Alpha"},
         {"Bravo"},
         "The facts of the game were read from the replay, with these notes:\n"
         "3 players in a free-for-all: only the first two fit.\n"
         "Left out: Charlie."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        d.form.PrepareAdd();
        d.form.SetFileName(WriteTestReplay(d.folder.path() / "game.rep", c.replay));
        d.form.ReadReplayBtnClick();
        const TReplayEntry e = d.Read();
        // Only the first slot of each side is checked; the expected vectors hold one name each.
        EXPECT_EQ(e.Winners[0].Name, c.winners[0]);
        EXPECT_EQ(e.Losers[0].Name, c.losers[0]);
        // Both games come out as game type 0, the free-for-all showing only its first two players
        // as the second note says.
        EXPECT_EQ(e.GameType, 0);
        ASSERT_EQ(d.prompter.messages.size(), 1u);
        EXPECT_EQ(d.prompter.messages[0].icon, Prompter::Icon::Information);
        EXPECT_EQ(d.prompter.messages[0].text.toStdString(), c.text);
        // An information message with Ok alone: the notes inform, they ask nothing.
        EXPECT_EQ(d.prompter.messages[0].buttons, QMessageBox::Ok);
    }
}

// Hidden slots (Winners[2], Losers[3]) are filled on purpose: the swap must move them too, even
// though a 2X2 does not show them.
TEST(SwapTeams, ExchangesThePlayersWithTheirRacesAndKeepsTheirBytes) {
    TReplayEntry entry;
    entry.FileName = "/r/a.rep";
    entry.GameType = 1;
    // The first winner's name holds a byte that is not valid UTF-8; the entry must get back the
    // same bytes, not a re-encoded string.
    entry.Winners = {{{"Caf\xE9", kTerran}, {"W2", kZerg}, {"hidden W3", kZerg}, {}}};
    entry.Losers = {{{"L1", kProtoss}, {"L2", kTerran}, {}, {"hidden L4", kTerran}}};
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareEntry(entry);
    EXPECT_EQ(f.SwapTeamsBtn->text(), "Swap teams");
    f.SwapTeamsBtn->click();

    TReplayEntry swapped = entry;
    std::swap(swapped.Winners, swapped.Losers);
    EXPECT_EQ(d.Read(), swapped);  // "Caf\xE9" is not UTF-8: its bytes went with it
    // PlayerEdit5 is the first row of the losing side, as the swap test below also shows, so the
    // old first winner now sits there.
    EXPECT_EQ(f.PlayerEdit5->text(), QString::fromUtf8("Café"));
    // The race travels with its player: row 5 now holds the first winner's kTerran.
    EXPECT_EQ(f.Race(5), kTerran);
    EXPECT_TRUE(f.OKBtn->isEnabled());

    // A second swap must give back the entry unchanged, bytes and hidden slots included.
    f.SwapTeamsBtnClick();
    EXPECT_EQ(d.Read(), entry);
}

TEST(SwapTeams, AnEmptiedNameAfterASwapHoldsOkBack) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    f.SetFileName("/r/a.rep");
    // Only one side is named, so OK is disabled before the swap.
    f.PlayerEdit1->setText("Only a winner");
    EXPECT_FALSE(f.OKBtn->isEnabled());
    // After the swap the victory side is the empty one, so OK must stay disabled; typing a name
    // there enables it.
    f.SwapTeamsBtnClick();
    EXPECT_EQ(f.PlayerEdit1->text(), "");
    EXPECT_EQ(f.PlayerEdit5->text(), "Only a winner");
    EXPECT_FALSE(f.OKBtn->isEnabled());
    f.PlayerEdit1->setText("Now filled");
    EXPECT_TRUE(f.OKBtn->isEnabled());
}

TEST(ReplayButtons, ShareTheButtonRowWithoutChangingTheLayoutAndTheSeveralEntriesUseHasNone) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    // Heights for the four game types are 264, 296, 328 and 360; the two buttons must sit in OK's
    // row at each of them without overlapping OK or Cancel or leaving the client area.
    for (int item = 0; item < 4; ++item) {
        f.GameTypeCombo->setCurrentIndex(item);
        EXPECT_EQ(f.FormHeight(), 264 + 32 * item);
        for (const QPushButton* b : {f.ReadReplayBtn, f.SwapTeamsBtn}) {
            EXPECT_EQ(b->y(), f.OKBtn->y()) << item;
            EXPECT_FALSE(b->geometry().intersects(f.OKBtn->geometry()));
            EXPECT_FALSE(b->geometry().intersects(f.CancelBtn->geometry()));
            EXPECT_GE(b->x(), 0);
            EXPECT_LE(b->geometry().right(), TAddReplayForm::kClientWidth);
            EXPECT_FALSE(b->isHidden());
            EXPECT_FALSE(b->autoDefault());  // Enter presses OK, never a read
        }
    }
    Dialog several;
    // The several-entries form has no single file to read or swap, so both buttons are hidden, and
    // its height of 222 is below the 264 of the smallest single-entry form.
    several.form.PrepareMultiple({});
    EXPECT_TRUE(several.form.ReadReplayBtn->isHidden());
    EXPECT_TRUE(several.form.SwapTeamsBtn->isHidden());
    EXPECT_EQ(several.form.FormHeight(), 222);
}

// Through the main window, with the setting as the window holds it.

TEST(ReadReplayFactsSetting, BrowseFillsTheFactsAtOnceOnlyWhenOn) {
    // Runs once with the setting off and once with it on, in one loop, so both branches share the
    // same file and the same dialog defaults.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        EditingWindow w;
        w.form->settings().ReadReplayFacts = on;
        const std::string file =
            WriteTestReplay(w.folder.path() / "team.rep", TestReplay::TeamGame);
        // The fake prompter hands out queued files in order; this one answers the Browse dialog.
        w.prompter.files.push_back(QString::fromStdString(file));
        QString victory;
        // AnswerDialog runs this while the Add dialog is open; the first victory name is taken
        // right after Browse, before any typing, to see whether Browse alone read the replay.
        w.AnswerDialog([&](TAddReplayForm& f) {
            f.BrowseFileBtn->click();
            victory = f.PlayerEdit1->text();
            // With the setting off the names must be typed by hand, or OK would stay disabled and
            // nothing would be added.
            if (!on) {
                f.PlayerEdit1->setText("typed");
                f.PlayerEdit5->setText("by hand");
            }
        });
        w.form->AddReplayBtnClick();
        EXPECT_EQ(victory, on ? "A1" : "");
        ASSERT_EQ(w.catalogue().size(), 1u);
        // The entry an Add with untouched controls would produce for this file; each branch then
        // applies only what it changed.
        TReplayEntry expected = test::AddedWithDialogDefaults(file);
        if (on) {
            expected = WithTeamGame(expected);
        } else {
            expected.Winners[0].Name = "typed";
            expected.Losers[0].Name = "by hand";
        }
        EXPECT_EQ(w.catalogue().Entry(0), expected);
        EXPECT_TRUE(w.prompter.messages.empty());
    }
}

// The rating of 9 must survive while the file name and the facts come from the newly chosen
// replay.
TEST(ReadReplayFactsSetting, PropertiesBrowseFillsTheFactsOfTheNewFileWhenOn) {
    EditingWindow w;
    w.form->settings().ReadReplayFacts = true;
    TReplayEntry& old = w.AddRow(w.File("old.rep"));
    old.Winners[0].Name = "Old";
    old.Losers[0].Name = "Names";
    old.Rating = 9;
    const std::string file = WriteTestReplay(w.folder.path() / "team.rep", TestReplay::TeamGame);
    w.Select({0});
    w.prompter.files.push_back(QString::fromStdString(file));
    w.AnswerDialog([](TAddReplayForm& f) { f.BrowseFileBtn->click(); });
    w.form->PropertiesBtnClick();
    const TReplayEntry& e = w.catalogue().Entry(0);
    EXPECT_EQ(e.FileName, file);
    EXPECT_EQ(e.Winners[0].Name, "A1");
    EXPECT_EQ(e.Losers[1].Name, "B2");
    EXPECT_EQ(e.Rating, 9);
}

// good.rep, a text file named bad.rep and a subfolder with team.rep.
struct MixedFolder {
    // root is the folder named "R"; the subfolder makes the Add Folder command ask whether to
    // include subfolders.
    std::string root, good, bad, team;
    explicit MixedFolder(EditingWindow& w) {
        root = w.Path("R");
        good = WriteTestReplay(fs::path(root) / "good.rep", TestReplay::UndecidedGame);
        bad = WriteFile(fs::path(root) / "bad.rep", "not a game");
        team = WriteTestReplay(fs::path(root) / "Sub" / "team.rep", TestReplay::TeamGame);
    }
};

// The entry a bulk add makes without reading facts: the file name and whatever ReadFileInfo takes
// from the file, every other field at its default.
TReplayEntry BulkAdded(const std::string& file) {
    TReplayEntry e;
    e.FileName = file;
    platform::ReadFileInfo(e);
    return e;
}

TEST(ReadReplayFactsSetting, AddingAFolderFillsEachReadableReplayAndListsTheOthersOnce) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        EditingWindow w;
        w.form->settings().ReadReplayFacts = on;
        const MixedFolder folder(w);
        w.prompter.files.push_back(QString::fromStdString(folder.root));
        // Yes answers the subfolder question, so Sub/team.rep is added too and the count is 3.
        w.prompter.answers.push_back(QMessageBox::Yes);
        w.form->AddDirBtnClick();

        ASSERT_EQ(w.catalogue().size(), 3u);
        TReplayEntry bad = BulkAdded(folder.bad);
        TReplayEntry good = BulkAdded(folder.good);
        TReplayEntry team = BulkAdded(folder.team);
        // Only when the setting is on do the two readable replays get their facts; bad.rep stays a
        // plain bulk entry in both runs.
        if (on) {
            good.Length = Time(0, 0, 42);
            good.Map = "Lost Temple";
            good.Platform.Broodwar = true;
            good.Winners[0] = {"Alpha", kZerg};
            good.Losers[0] = {"Bravo", kProtoss};
            team = WithTeamGame(team);
        }
        EXPECT_EQ(w.catalogue().Entry(0), bad);  // the plain values of bulk adding
        EXPECT_EQ(w.catalogue().Entry(1), good);
        EXPECT_EQ(w.catalogue().Entry(2), team);
        EXPECT_EQ(team.Platform.Version, "");  // the file does not tell the version

        // The question about subfolders, then at most the one list.
        ASSERT_EQ(w.prompter.messages.size(), on ? 2u : 1u);
        if (on) {
            // The one warning lists each unreadable file with its reason, and only bad.rep fails
            // here.
            EXPECT_EQ(w.prompter.messages[1].icon, Prompter::Icon::Warning);
            EXPECT_EQ(w.prompter.messages[1].text.toStdString(),
                      "The game facts of these replays could not be read; they were added "
                      "without them:\n" +
                          folder.bad + ": not a StarCraft replay");
        }
    }
}

TEST(ReadReplayFactsSetting, DroppedFilesGetTheirFactsAndOneMessageListsBothKindsOfTrouble) {
    EditingWindow w;
    w.form->settings().ReadReplayFacts = true;
    const MixedFolder folder(w);
    const std::string gone = w.Path("gone.rep");
    // gone.rep and notes.txt are never created; gone.rep is listed as missing, while notes.txt is
    // neither added nor mentioned in any message.
    w.form->FileDropFMDragDrop({folder.team, gone, folder.bad, w.Path("notes.txt")});

    // bad.rep is still added despite the failed read, only without its facts.
    ASSERT_EQ(w.FileNames(), (std::vector<std::string>{folder.team, folder.bad}));
    EXPECT_EQ(w.catalogue().Entry(0), WithTeamGame(BulkAdded(folder.team)));
    EXPECT_EQ(w.catalogue().Entry(1), BulkAdded(folder.bad));
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    // Both kinds of trouble go into one message, separated by a blank line, missing files first.
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "These files were not added, as they no longer exist or are not files:\n" + gone +
                  "\n\nThe game facts of these replays could not be read; they were added without "
                  "them:\n" +
                  folder.bad + ": not a StarCraft replay");
}

// The progress window of a bulk add, visible, wherever it is.
bool ProgressShown() {
    // Every top-level widget is checked, so a progress dialog counts whatever window it belongs
    // to.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<const QProgressDialog*>(window) && window->isVisible()) return true;
    return false;
}

// A progress window left alive came up after its delay over the summary and blocked it.
TEST(ReadReplayFactsSetting, TheProgressWindowIsGoneBeforeTheSummaryAndStaysGone) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped files" : "added folder");
        EditingWindow w;
        w.form->settings().ReadReplayFacts = true;
        const MixedFolder folder(w);
        std::vector<bool> shownDuringSummary;
        // The hook runs while a message is up; for the warning summary it waits the progress delay
        // plus 300 ms, giving a still-alive progress dialog time to appear, then records whether
        // one is visible.
        w.prompter.onMessage = [&](const test::FakePrompter::Shown& shown) {
            if (shown.icon != Prompter::Icon::Warning) return;  // the question about subfolders
            // kDelay's count is passed to qWait, which takes milliseconds.
            QTest::qWait(static_cast<int>(BulkAddProgress::kDelay.count()) + 300);
            shownDuringSummary.push_back(ProgressShown());
        };
        if (drop) {
            w.form->FileDropFMDragDrop({folder.good, folder.bad, folder.team});
        } else {
            w.prompter.files.push_back(QString::fromStdString(folder.root));
            w.prompter.answers.push_back(QMessageBox::Yes);
            w.form->AddDirBtnClick();
        }
        EXPECT_EQ(w.catalogue().size(), 3u);
        // Exactly one warning summary was shown, and no progress window was visible during it.
        EXPECT_EQ(shownDuringSummary, std::vector<bool>{false});
        // Waiting again after the add has finished catches a progress window whose timer would
        // fire late.
        QTest::qWait(static_cast<int>(BulkAddProgress::kDelay.count()) + 300);
        EXPECT_FALSE(ProgressShown());
    }
}

// Rows added while the setting was off hold the Add dialog's defaults: reading them again fills
// in the game and keeps what only the user knows.
TEST(ReadFactsAgain, AsksWithTheCountThenFillsTheFactsAndKeepsRatingsAndComments) {
    EditingWindow w;
    const std::string team = WriteTestReplay(w.Path("team.rep"), TestReplay::TeamGame);
    const std::string same = WriteTestReplay(w.Path("same.rep"), TestReplay::TeamGame);
    const std::string damaged = WriteTestReplay(w.Path("damaged.rep"), TestReplay::Damaged);
    TReplayEntry& plain = w.AddRow(team);
    // These differ from the replay (map, platform), so this row needs a change; its rating and
    // comments must survive it.
    plain.Map = "The Lost Temple";
    plain.Rating = 8;
    plain.Comments = "watch the third minute";
    plain.Platform = {true, "1.16.1"};
    const TReplayEntry before = plain;
    TReplayEntry& matching = w.AddRow(same);
    // Already equal to its replay, so it is counted as matching instead of offered for change.
    matching = WithTeamGame(matching);  // already as its replay says
    w.AddRow(damaged);
    w.catalogue().NotifyAllChanged();
    w.Select({0, 1, 2});

    // No must leave the entry untouched: the question comes before any change.
    w.prompter.answers.push_back(QMessageBox::No);
    w.form->ReadFactsBtn->click();
    EXPECT_EQ(w.catalogue().Entry(0), before);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    const auto& question = w.prompter.messages[0];
    EXPECT_EQ(question.icon, Prompter::Icon::Question);
    // Matched by prefix because the reader's reason for the damaged file follows the colon.
    EXPECT_TRUE(question.text.startsWith(
        "Replace the game facts of 1 entry with those of their replays?\nGame type, players and "
        "races, winners and losers, map, length and platform are read; ratings and comments "
        "stay as they are.\n\n1 other entry already matches its replay.\n\nThe game facts of "
        "these replays could not be read; their entries stay as they are:\n" +
        QString::fromStdString(damaged) + ": "))
        << question.text.toStdString();

    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->ReadFactsBtnClick();
    TReplayEntry expected = WithTeamGame(before);
    EXPECT_EQ(w.catalogue().Entry(0), expected);
    // Broodwar becomes false from the replay, while the version stays "1.16.1" because the file
    // carries none.
    EXPECT_EQ(w.catalogue().Entry(0).Platform.Version, "1.16.1");  // the file does not say
    // The damaged replay's entry stays in the list as it was.
    EXPECT_EQ(w.catalogue().Entry(2).FileName, damaged);
    EXPECT_EQ(w.Status(), "Read the game facts of 1 entry again");

    // Nothing left to change: no question, only what it found.
    w.Select({0, 1});
    // Both selected rows now match, so no question is added (the count stays 2) and only the
    // status reports.
    w.form->ReadFactsBtnClick();
    EXPECT_EQ(w.prompter.messages.size(), 2u);
    EXPECT_EQ(w.Status(), "The game facts of 2 entries already match their replays");
}

}  // namespace
}  // namespace tallowin
