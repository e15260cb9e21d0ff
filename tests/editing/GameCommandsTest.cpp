/*
 * Drives the editing window's commands through its buttons, against replay files written to a
 * temporary tree. The commands are finding moved replays, removing entries whose files are
 * missing, and selecting duplicate games. A scripted prompter hands out folder choices and message
 * box answers in order and records every request and message. Each test then checks both the
 * catalogue afterwards and the exact texts shown. NotedEntry builds entries that carry read game
 * facts and user notes but point at a path that does not exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QItemSelectionModel>
#include <filesystem>

#include "EditingWindow.h"
#include "catalogue/ColumnLayout.h"
#include "games/GameFactsReading.h"
#include "support/TestReplays.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::EditingWindow;
using test::TestReplay;
using test::WriteTestReplay;

// An entry whose facts were read from `replay` and whose notes the user wrote, now missing at
// `name`.
TReplayEntry& NotedEntry(EditingWindow& w, const std::string& replay, const std::string& name) {
    // Reading file info and facts from the real replay gives the entry the size and game the
    // search later matches on. FileDate 1 then lets a test prove the date was read again from the
    // found file.
    TReplayEntry& entry = w.AddRow(replay);
    platform::ReadFileInfo(entry);
    EXPECT_FALSE(FillGameFacts(entry).has_value());
    entry.Rating = 8;
    entry.Comments = "watch the third minute";
    entry.FileName = name;
    entry.FileDate = 1;
    return entry;
}

TEST(RelinkCommand, FindsMovedAndRenamedReplaysKeepsTheNotesAndListsWhatItCouldNot) {
    EditingWindow w;
    // The replays as they were first added, then moved away below "new".
    const std::string team = WriteTestReplay(w.Path("first/team.rep"), TestReplay::TeamGame);
    const std::string undecided =
        WriteTestReplay(w.Path("first/last.rep"), TestReplay::UndecidedGame);
    const std::string ffa = WriteTestReplay(w.Path("first/ffa.rep"), TestReplay::FreeForAll);
    NotedEntry(w, team, w.Path("old/team.rep"));
    NotedEntry(w, undecided, w.Path("old/LastReplay.rep"));
    // This entry has the team game's facts too, until its map is changed below so that it fits no
    // file.
    NotedEntry(w, team, w.Path("old/gone.rep"));
    // The free-for-all game is copied and moved into two places below, so this entry fits several
    // files and stays missing.
    NotedEntry(w, ffa, w.Path("old/twice.rep"));
    w.AddRow(w.File("here.rep"));  // not missing: left alone

    fs::create_directories(w.Path("new/deep"));
    // The file is found by its game and size, not its name: both the case and the folder depth
    // change.
    fs::rename(team, w.Path("new/deep/TEAM.rep"));
    fs::rename(undecided, w.Path("new/renamed by the game.rep"));
    fs::copy_file(ffa, w.Path("new/deep/twice.rep"));
    fs::rename(ffa, w.Path("new/twice.rep"));
    // The game of gone.rep is nowhere; the team game has its size but another map, and a
    // damaged file of its size is read and passed over.
    TReplayEntry& gone = w.catalogue().Entry(2);  // rows are not added any more
    gone.Map = "Nowhere";
    const std::string damaged = WriteTestReplay(w.Path("new/damaged.rep"), TestReplay::Damaged);
    // Sharing gone's size makes the damaged file a candidate that has to be opened, which puts it
    // in the count of replays that could not be read.
    gone.FileSize = static_cast<std::int32_t>(fs::file_size(damaged));
    // This link points from new/deep back to new, which is reported as a folder link leading back
    // into the tree.
    fs::create_directory_symlink(w.Path("new"), w.Path("new/deep/loop"));
    fs::create_symlink(w.Path("nowhere.rep"), w.Path("new/dangling.rep"));
    ::mkfifo(w.Path("new/pipe.rep").c_str(), 0600);

    // Copied before the command so the found entry's facts and size can be compared afterwards.
    const TReplayEntry before = w.catalogue().Entry(0);
    // The chooser must open at this folder, and the folder picked becomes the new one the form
    // remembers.
    w.form->SetFDFolder(w.Path("start"));
    w.prompter.files.push_back(QString::fromStdString(w.Path("new")));
    w.form->RelinkBtn->click();

    ASSERT_EQ(w.prompter.fileRequests.size(), 1u);
    EXPECT_EQ(w.prompter.fileRequests[0].folder.toStdString(), w.Path("start"));
    EXPECT_EQ(w.form->fdFolder(), w.Path("new"));
    // Rows keep their order; only the two entries that matched exactly one file get new paths.
    EXPECT_EQ(w.FileNames(),
              (std::vector<std::string>{
                  w.Path("new/deep/TEAM.rep"), w.Path("new/renamed by the game.rep"),
                  w.Path("old/gone.rep"), w.Path("old/twice.rep"), w.Path("here.rep")}));
    const TReplayEntry& moved = w.catalogue().Entry(0);
    EXPECT_EQ(moved.Rating, 8);
    EXPECT_EQ(moved.Comments, "watch the third minute");
    EXPECT_EQ(moved.Winners, before.Winners);
    EXPECT_GT(moved.FileDate, 1);  // read from the new file
    EXPECT_EQ(moved.FileSize, before.FileSize);

    ASSERT_EQ(w.prompter.messages.size(), 1u);
    const auto& report = w.prompter.messages[0];
    EXPECT_EQ(report.title, "Find moved replays");
    // Found counts team and last; still missing counts gone and twice, with twice fitting several
    // files. The three passed-over lines cover the damaged file, the dangling link and the looping
    // link. The pipe named .rep adds no line.
    EXPECT_EQ(report.text.toStdString(),
              "Found 2 moved replays; 2 still missing, 1 of them fitting several files.\n"
              "Every entry found keeps its notes.\n\n"
              "Passed over:\n1 replay that could not be read\n1 link to a file that is gone\n"
              "1 folder link leading back into the tree");
    const std::string details = report.details.toStdString();
    // Each file an ambiguous entry fits is listed under it, indented four spaces, new/twice.rep
    // before new/deep/twice.rep.
    EXPECT_NE(details.find(w.Path("old/twice.rep") + " fits:\n    " + w.Path("new/twice.rep") +
                           "\n    " + w.Path("new/deep/twice.rep")),
              std::string::npos)
        << details;
    EXPECT_NE(details.find("Still missing:\n" + w.Path("old/gone.rep")), std::string::npos)
        << details;
    // The status repeats the report's first sentence without its full stop.
    EXPECT_EQ(w.Status(),
              "Found 2 moved replays; 2 still missing, 1 of them fitting several files");
}

TEST(RelinkCommand, NothingMissingNothingAskedAndNoFolderNoChange) {
    EditingWindow w;
    w.AddRow(w.File("a.rep"));
    // With no file missing the command stops before asking for a folder.
    w.form->RelinkBtnClick();
    EXPECT_TRUE(w.prompter.fileRequests.empty());
    EXPECT_EQ(w.Status(), "No replay file is missing: nothing to look for");

    w.AddRow(w.Path("gone.rep"));
    // The prompter has no folder queued, so the chooser returns nothing. Entries stay as they were
    // and no report is shown.
    w.form->RelinkBtnClick();  // the folder chooser is cancelled
    EXPECT_EQ(w.prompter.fileRequests.size(), 1u);
    EXPECT_EQ(w.FileNames(), (std::vector<std::string>{w.Path("a.rep"), w.Path("gone.rep")}));
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(RelinkCommand, TheSummaryNamesOnlyTheCountsThatAreNotZero) {
    EditingWindow w;
    const std::string team = WriteTestReplay(w.Path("first/team.rep"), TestReplay::TeamGame);
    const std::string last = WriteTestReplay(w.Path("first/last.rep"), TestReplay::UndecidedGame);
    NotedEntry(w, team, w.Path("old/team.rep"));
    NotedEntry(w, last, w.Path("old/last.rep"));
    fs::create_directories(w.Path("new"));
    fs::create_directories(w.Path("later"));
    fs::rename(team, w.Path("new/team.rep"));
    fs::rename(last, w.Path("later/last.rep"));

    const struct {
        const char* folder;
        const char* summary;
    } runs[] = {
        {"new", "Found 1 moved replay; 1 still missing"},
        {"new", "No moved replay found; 1 still missing"},
        {"later", "Found 1 moved replay"},
    };
    // The runs share one window, so each starts from what the previous run left. The second search
    // of "new" finds nothing because team was already relinked. After "later", nothing is missing,
    // so the still-missing clause drops out.
    for (const auto& run : runs) {
        w.prompter.files.push_back(QString::fromStdString(w.Path(run.folder)));
        w.form->RelinkBtnClick();
        EXPECT_EQ(w.Status(), run.summary) << run.folder;
        // The report text must open with the same summary as the status, followed by a full stop.
        EXPECT_TRUE(w.prompter.messages.back().text.startsWith(QString(run.summary) + "."))
            << w.prompter.messages.back().text.toStdString();
    }
}

TEST(CleanDeadCommand, OffersTheSearchFirstAndRemovesOnlyWhatStaysMissing) {
    EditingWindow w;
    const std::string team = WriteTestReplay(w.Path("first/team.rep"), TestReplay::TeamGame);
    NotedEntry(w, team, w.Path("old/team.rep"));
    w.AddRow(w.Path("old/gone.rep"));
    fs::create_directories(w.Path("new"));
    fs::rename(team, w.Path("new/team.rep"));

    // In order: Yes to the offer to search first, Ok to close the search report, Yes to the
    // removal question.
    w.prompter.answers = {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes};
    w.prompter.files.push_back(QString::fromStdString(w.Path("new")));
    w.form->CleanDeadBtnClick();
    ASSERT_EQ(w.prompter.messages.size(), 3u);
    EXPECT_EQ(w.prompter.messages[1].title, "Find moved replays");
    EXPECT_EQ(w.prompter.messages[2].text,
              "Remove 1 entry whose replay file is missing from the list?\n"
              "No file on the disk is touched.");
    // Team was relinked by the search and kept its rating; only gone.rep, still missing, was
    // removed.
    EXPECT_EQ(w.FileNames(), std::vector<std::string>{w.Path("new/team.rep")});
    EXPECT_EQ(w.catalogue().Entry(0).Rating, 8);

    // Cancel at the offer ends the command.
    w.AddRow(w.Path("old/gone.rep"));
    // Cancel at the first question adds just that one message and removes nothing, so both entries
    // remain.
    w.prompter.answers = {QMessageBox::Cancel};
    w.form->CleanDeadBtnClick();
    EXPECT_EQ(w.prompter.messages.size(), 4u);
    EXPECT_EQ(w.catalogue().size(), 2u);
}

TEST(DuplicateGamesCommand, SelectsTheCopiesWithFewerNotesAndRemovesNothing) {
    EditingWindow w;
    const std::string a = WriteTestReplay(w.Path("r/a.rep"), TestReplay::TeamGame);
    const std::string b = WriteTestReplay(w.Path("r/b.rep"), TestReplay::UndecidedGame);
    fs::copy_file(a, w.Path("r/LastReplay.rep"));
    fs::copy_file(a, w.Path("r/copy of a.rep"));
    fs::copy_file(b, w.Path("r/copy of b.rep"));
    w.AddRow(w.Path("r/LastReplay.rep"));
    w.AddRow(a).Rating = 9;
    w.AddRow(b);
    w.AddRow(w.Path("r/copy of a.rep")).Comments = "seen";
    w.AddRow(w.Path("r/copy of b.rep"));
    w.AddRow(w.Path("r/gone.rep"));
    w.AddRow(w.File("r/text.rep"));
    // Row 2 is not in the result below, so the command replaces this selection instead of adding
    // to it.
    w.Select({2});

    w.form->DuplicateGamesBtn->click();
    // Rows 0, 1 and 3 hold game a: row 1 with its rating is kept, and rows 0 and 3 are selected.
    // Rows 2 and 4 hold game b: row 2 is kept and row 4 selected. Rows 5 and 6 cannot be read and
    // are counted as left out.
    EXPECT_EQ(w.form->SelectedRows(), (std::vector<std::size_t>{0, 3, 4}));
    EXPECT_EQ(w.catalogue().size(), 7u);
    EXPECT_EQ(w.Status(),
              "Selected 3 duplicates among 2 games; 2 entries whose files could not be read "
              "left out");
    EXPECT_TRUE(w.prompter.messages.empty());
}

// The filter shows the copies only, the list sorted by name from Z to A: the view's rows are
// not the catalogue's.
TEST(DuplicateGamesCommand, UnderAFilterAndASortSelectsExactlyTheShownDuplicatesAndCountsThem) {
    EditingWindow w;
    const std::string a = WriteTestReplay(w.Path("r/a.rep"), TestReplay::TeamGame);
    const std::string b = WriteTestReplay(w.Path("r/b.rep"), TestReplay::UndecidedGame);
    const std::string c = WriteTestReplay(w.Path("r/c.rep"), TestReplay::FreeForAll);
    fs::copy_file(a, w.Path("r/copy of a.rep"));
    fs::copy_file(b, w.Path("r/copy of b.rep"));
    w.AddRow(a).Rating = 9;  // kept: copy of a goes
    w.AddRow(b);             // goes: its copy has notes
    w.AddRow(w.Path("r/copy of a.rep"));
    w.AddRow(w.Path("r/copy of b.rep")).Comments = "seen";
    w.AddRow(c);
    // Without this notice the filter would not see the values set after the rows were added.
    w.catalogue().NotifyAllChanged();  // the filter reads the names set after the rows came
    w.form->ReplayListHeaderClick(kColFilename);  // ascending
    w.form->ReplayListHeaderClick(kColFilename);  // descending: c, copy of b, copy of a, b, a
    // Only rows 2 and 3, the copies, stay visible. Of the two duplicates, copy of a is shown and b
    // is hidden.
    w.form->FilterChanged("file:copy");

    w.form->DuplicateGamesBtn->click();
    // SelectedRows gives catalogue rows, not view rows, so entries are looked up through the
    // catalogue.
    const std::vector<std::size_t> selected = w.form->SelectedRows();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(w.catalogue().Entry(selected[0]).FileName, w.Path("r/copy of a.rep"));
    EXPECT_EQ(w.Status(),
              "Selected 1 duplicate among 3 games; 1 duplicate hidden by the filter left out");

    w.form->FilterChanged("");
    w.form->DuplicateGamesBtn->click();
    std::vector<std::string> names;
    for (std::size_t row : w.form->SelectedRows())
        names.push_back(w.catalogue().Entry(row).FileName);
    // copy of a comes before b, following the view's Z-to-A order rather than the catalogue order.
    EXPECT_EQ(names, (std::vector<std::string>{w.Path("r/copy of a.rep"), b}));
    EXPECT_EQ(w.Status(), "Selected 2 duplicates among 3 games");
}

// Add Folder twice lists every file twice: those entries are not copies of a game, and deleting
// the files of the selection must leave each game its file.
TEST(DuplicateGamesCommand, AFileListedTwiceIsNoCopyAndDeleteFileThenKeepsEveryGame) {
    EditingWindow w;
    const std::string a = WriteTestReplay(w.Path("r/a.rep"), TestReplay::TeamGame);
    const std::string b = WriteTestReplay(w.Path("r/b.rep"), TestReplay::UndecidedGame);
    fs::copy_file(a, w.Path("r/copy of a.rep"));
    for (int pass = 0; pass < 2; ++pass) {
        w.AddRow(a);
        w.AddRow(b);
        w.AddRow(w.Path("r/copy of a.rep"));
    }
    // A second spelling of b.rep, still taken as the same file as the other b entries.
    w.AddRow(w.Path("r/./b.rep"));  // another spelling of b.rep
    w.catalogue().NotifyAllChanged();

    w.form->DuplicateGamesBtn->click();
    // Both entries of the copy go; no entry of a.rep or b.rep is picked.
    EXPECT_EQ(w.form->SelectedRows(), (std::vector<std::size_t>{2, 5}));
    EXPECT_EQ(w.Status(),
              "Selected 2 duplicates among 2 games; 3 entries naming the same file as the "
              "entries kept left out");

    w.prompter.answers.push_back(QMessageBox::Yes);
    // Both selected rows name one file: it is deleted once and both rows go, leaving 5 of 7.
    w.form->DeleteFileBtnClick();
    EXPECT_FALSE(fs::exists(w.Path("r/copy of a.rep")));
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_EQ(w.catalogue().size(), 5u);
    // The question names the one file once.
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_TRUE(w.prompter.messages[0].text.endsWith(
        "\n\n" + QString::fromStdString(w.Path("r/copy of a.rep"))))
        << w.prompter.messages[0].text.toStdString();
}

}  // namespace
}  // namespace tallowin
