/*
 * These tests drive the list's remove commands through EditingWindow with a fake prompter and file
 * manager. Delete removes rows only; Delete File moves replay files to the trash or, without one,
 * deletes them and removes their rows; Clean Dead offers a search, then removes rows whose files
 * are missing and later duplicates; Explore hands one file to the file manager through the
 * FileManager1 D-Bus call. Each test queues answers in the order the questions come, then checks
 * recorded messages, file names, the disk and the status bar. The last test repeats these commands
 * with Windows names through a Wine prefix.
 */
#include <gtest/gtest.h>
#include <QDBusMessage>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "EditingWindow.h"
#include "support/ScopedEnv.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::EditingWindow;

TEST(DeleteCommand, AsksAndOnYesRemovesTheSelectedRowsWithoutTouchingFiles) {
    const struct {
        QMessageBox::StandardButton answer;
        std::vector<std::string> left;
    } cases[] = {
        {QMessageBox::Yes, {"/r/1.rep", "/r/3.rep"}},
        {QMessageBox::No, {"/r/0.rep", "/r/1.rep", "/r/2.rep", "/r/3.rep"}},
        {QMessageBox::Escape, {"/r/0.rep", "/r/1.rep", "/r/2.rep", "/r/3.rep"}},
    };
    for (const auto& c : cases) {
        EditingWindow w;
        const std::string file = w.File("0.rep");
        for (int i = 0; i < 4; ++i) w.AddRow("/r/" + std::to_string(i) + ".rep");
        // Row 0 names a real file so the test can show that removing it from the list leaves the
        // file on disk.
        w.catalogue().Entry(0).FileName = file;
        w.Select({0, 2});
        w.prompter.answers.push_back(c.answer);
        QTest::keyClick(w.form->ReplayList, Qt::Key_Delete);

        std::vector<std::string> left = c.left;
        // When nothing was removed, the first row still names the real file rather than
        // "/r/0.rep".
        if (left.size() == 4) left[0] = file;
        EXPECT_EQ(w.FileNames(), left);
        EXPECT_TRUE(fs::exists(file));
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        const auto& question = w.prompter.messages[0];
        EXPECT_EQ(question.title, "Error");
        EXPECT_EQ(question.icon, Prompter::Icon::Error);
        EXPECT_EQ(question.text, "Are you sure want delete the replay(s) from the list?");
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // Yes is the default button of this question.
        EXPECT_EQ(question.defaultButton, QMessageBox::Yes);
    }
}

TEST(DeleteCommand, DelWithNothingSelectedStillAsksAndRemovesNothing) {
    EditingWindow w;
    w.AddRow("/r/a.rep");
    // Even with no rows selected the question is still asked, and answering Yes removes nothing.
    w.Select({});
    w.prompter.answers.push_back(QMessageBox::Yes);
    QTest::keyClick(w.form->ReplayList, Qt::Key_Delete);
    EXPECT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.catalogue().size(), 1u);
}

// The start of every trash question; the file listing follows its blank line.
const QString kDeleteFileQuestion =
    "Are you sure want move the replay file(s) to the trash?\n"
    "The file manager can restore them from there.\n\n";

// The trash the tests' user has (their data folder is a temporary one).
fs::path Trash() {
    // The trash folder under the user data folder, with its files and info subfolders as the
    // freedesktop trash layout has them.
    return fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                        .toStdString()) /
           "Trash";
}

TEST(DeleteFileCommand, MovesTheFilesToTheTrashAndRemovesTheirRows) {
    EditingWindow w;
    const std::string a = w.File("a.rep");
    const std::string b = w.File("b b.REP");
    const std::string keep = w.File("keep.rep");
    // Never created: still listed and counted among the 3 files, and its row is removed like the
    // others.
    const std::string gone = w.Path("already gone.rep");
    w.AddRow(a);
    w.AddRow(keep);
    w.AddRow(b);
    w.AddRow(gone);
    w.Select({0, 2, 3});
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->DeleteFileBtn->click();

    EXPECT_EQ(w.FileNames(), std::vector<std::string>{keep});
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(keep));
    ASSERT_EQ(w.prompter.messages.size(), 1u);  // the question alone
    const auto& question = w.prompter.messages[0];
    EXPECT_EQ(question.title, "Error");
    EXPECT_EQ(question.icon, Prompter::Icon::Error);
    EXPECT_EQ(question.text.toStdString(),
              kDeleteFileQuestion.toStdString() + "3 files:\n" + a + "\n" + b + "\n" + gone);
    EXPECT_EQ(question.defaultButton, QMessageBox::Yes);
    // Where the file manager restores them from.
    EXPECT_TRUE(fs::exists(Trash() / "files" / "a.rep"));
    EXPECT_TRUE(fs::exists(Trash() / "files" / "b b.REP"));
    EXPECT_TRUE(fs::exists(Trash() / "info" / "a.rep.trashinfo"));
    EXPECT_EQ(w.Status(), "Moved 3 files to the trash");
}

TEST(DeleteFileCommand, WithoutATrashTheQuestionSaysSoAndTheFilesGoForGood) {
    EditingWindow w;
    const std::string a = w.File("a.rep");
    w.File("not a folder");
    // XDG_DATA_HOME points below a regular file, so no trash folder can exist there; the question
    // switches to the permanent-delete wording.
    test::ScopedEnv data("XDG_DATA_HOME", w.Path("not a folder/data").c_str());
    w.AddRow(a);
    w.Select({0});
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->DeleteFileBtnClick();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(w.catalogue().empty());
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "Are you sure want delete the replay file(s) from the Hard Drive?\n"
              "Warning! There is no way to restore them later\n\n" +
                  a);
    EXPECT_EQ(w.Status(), "Deleted 1 file for good");
}

// Add Folder twice lists a file twice; deleting it through one entry would leave the other
// dead, so only the selected entries go. Entries naming one file count as one file.
TEST(DeleteFileCommand, AFileThatAnEntryLeftInTheListNamesIsKeptAndEachFileCountsOnce) {
    EditingWindow w;
    const std::string shared = w.File("shared.rep");
    const std::string twice = w.File("twice.rep");
    w.AddRow(shared);
    w.AddRow(twice);
    // Names the same file as the unselected row 0, so that file must stay on disk while this entry
    // leaves the list.
    w.AddRow(w.Path("./shared.rep"));  // another spelling of one file
    // twice.rep is named by rows 1 and 3, both selected, so it counts as one file and is deleted.
    w.AddRow(twice);
    w.Select({1, 2, 3});
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->DeleteFileBtnClick();

    EXPECT_TRUE(fs::exists(shared));
    EXPECT_FALSE(fs::exists(twice));
    EXPECT_EQ(w.FileNames(), std::vector<std::string>{shared});
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              kDeleteFileQuestion.toStdString() + twice +
                  "\n\nThese entries leave the list, but their files stay: other entries "
                  "still name them.\n" +
                  w.Path("./shared.rep"));
    EXPECT_EQ(w.Status(),
              "Moved 1 file to the trash; removed 1 entry whose file other entries still "
              "name");

    // Nothing left to delete: the question only removes the entry.
    w.AddRow(shared);
    w.Select({0});
    w.prompter.answers.push_back(QMessageBox::No);
    w.form->DeleteFileBtnClick();
    EXPECT_EQ(w.catalogue().size(), 2u);
    EXPECT_TRUE(w.prompter.messages.back().text.startsWith("These entries leave the list"));
}

TEST(DeleteFileCommand, TheQuestionNamesOneFileAloneAndManyUpToTwentyWithTheirCount) {
    const struct {
        int rows;
        std::string listed;  // the question after its warning
    } cases[] = {
        {1, "/r/0.rep"},
        {2, "2 files:\n/r/0.rep\n/r/1.rep"},
        {23,
         "23 files:\n/r/0.rep\n/r/1.rep\n/r/2.rep\n/r/3.rep\n/r/4.rep\n/r/5.rep\n/r/6.rep\n"
         "/r/7.rep\n/r/8.rep\n/r/9.rep\n/r/10.rep\n/r/11.rep\n/r/12.rep\n/r/13.rep\n"
         "/r/14.rep\n/r/15.rep\n/r/16.rep\n/r/17.rep\n/r/18.rep\n/r/19.rep\n(and 3 more)"},
    };
    for (const auto& c : cases) {
        EditingWindow w;
        std::vector<int> all;
        for (int i = 0; i < c.rows; ++i) {
            w.AddRow("/r/" + std::to_string(i) + ".rep");
            all.push_back(i);
        }
        w.Select(all);
        w.prompter.answers.push_back(QMessageBox::No);
        w.form->DeleteFileBtnClick();
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
                  kDeleteFileQuestion.toStdString() + c.listed);
        EXPECT_EQ(w.catalogue().size(), static_cast<std::size_t>(c.rows));
    }
}

TEST(DeleteFileCommand, NoKeepsFilesAndRows) {
    EditingWindow w;
    const std::string a = w.File("a.rep");
    w.AddRow(a);
    w.Select({0});
    w.prompter.answers.push_back(QMessageBox::No);
    w.form->DeleteFileBtnClick();
    EXPECT_TRUE(fs::exists(a));
    EXPECT_EQ(w.catalogue().size(), 1u);
}

// An imported entry file may name any path; only replay files are ever deleted.
TEST(DeleteFileCommand, EntriesThatAreNotRegularReplayFilesAreRefusedListedAndKept) {
    EditingWindow w;
    const std::string replay = w.File("R/game.rep");
    const std::string notes = w.File("notes.txt");
    // Resolves to notes.txt, which does not end in .rep, so it is refused like the plain
    // notes.txt.
    const std::string upward = w.Path("R/../notes.txt");  // as an entry file may resolve it
    const std::string folder = w.Path("R/folder.rep");
    fs::create_directory(folder);
    const std::string noExtension = w.File("R/rep");
    // Only game.rep is a regular file ending in .rep; the other four are refused and stay in the
    // list.
    for (const auto& f : {notes, replay, upward, folder, noExtension}) w.AddRow(f);
    w.Select({0, 1, 2, 3, 4});
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->DeleteFileBtnClick();

    EXPECT_EQ(w.FileNames(), (std::vector<std::string>{notes, upward, folder, noExtension}));
    EXPECT_FALSE(fs::exists(replay));
    EXPECT_TRUE(fs::exists(notes));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(noExtension));
    // The question about the one deletable file, then a warning listing the refused files with
    // their reasons.
    ASSERT_EQ(w.prompter.messages.size(), 2u);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              kDeleteFileQuestion.toStdString() + replay);
    const auto& report = w.prompter.messages[1];
    EXPECT_EQ(report.icon, Prompter::Icon::Warning);
    const std::string notReplay = " (not a replay file: the name does not end in .rep)";
    EXPECT_EQ(report.text.toStdString(), "These files were not deleted and stay in the list:\n" +
                                             notes + notReplay + "\n" + upward + notReplay + "\n" +
                                             folder + " (not a regular file)\n" + noExtension +
                                             notReplay);
}

TEST(DeleteFileCommand, WhenEveryEntryIsRefusedNothingIsAskedOnlyReported) {
    EditingWindow w;
    const std::string notes = w.File("notes.txt");
    w.AddRow(notes);
    w.Select({0});
    // No answer is queued: every entry is refused, so no question is asked, only the report.
    w.form->DeleteFileBtnClick();
    EXPECT_TRUE(fs::exists(notes));
    EXPECT_EQ(w.catalogue().size(), 1u);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(w.prompter.messages[0].text.startsWith("These files were not deleted"));
}

// Rows of a folder "R" below the test folder: a.rep and e.rep exist, b.rep and gone.rep not.
struct CleanDeadRowsFixture {
    std::string a, e, b, gone;
    explicit CleanDeadRowsFixture(EditingWindow& w)
        : a(w.File("R/a.rep")),
          e(w.File("R/e.rep")),
          b(w.Path("R/b.rep")),
          gone(w.Path("R/gone.rep")) {
        // Rows are a, b, a, e, gone, gone, R, e: b, both gone and the folder R are 4 missing
        // files, while the second a and the second e are 2 duplicates, leaving a and e.
        for (const auto& f : {a, b, a, e, gone, gone, w.Path("R"), e}) w.AddRow(f);
    }
};

TEST(CleanDeadCommand, CountsFirstAsksWithTheNamesInTheDetailsAndReportsWhatItRemoved) {
    const struct {
        QMessageBox::StandardButton answer;
        bool removed;
        QString status;
    } cases[] = {
        {QMessageBox::Yes, true, "Removed 4 dead entries and 2 duplicates"},
        {QMessageBox::No, false, ""},
        {QMessageBox::Escape, false, ""},
    };
    for (const auto& c : cases) {
        EditingWindow w;
        const CleanDeadRowsFixture rows(w);
        const std::vector<std::string> before = w.FileNames();
        // The first question offers to search a folder for the missing files; No skips the search.
        w.prompter.answers.push_back(QMessageBox::No);  // not looking for the missing files
        w.prompter.answers.push_back(c.answer);
        w.form->CleanDeadBtn->click();

        ASSERT_EQ(w.prompter.messages.size(), 2u);
        const auto& offer = w.prompter.messages[0];
        EXPECT_EQ(offer.text,
                  "4 entries' replay files are missing. Look for them in a folder first? "
                  "Entries found there keep their notes.");
        EXPECT_EQ(offer.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const auto& question = w.prompter.messages[1];
        EXPECT_EQ(question.icon, Prompter::Icon::Question);
        EXPECT_EQ(question.title, "Clean dead and duplicate files");
        EXPECT_EQ(question.text,
                  "Remove 4 entries whose replay files are missing and 2 duplicate entries from "
                  "the list?\nNo file on the disk is touched.");
        EXPECT_EQ(question.details.toStdString(),
                  "Replay files missing:\n" + rows.b + "\n" + rows.gone + "\n" + rows.gone + "\n" +
                      w.Path("R") + "\n\nListed before (duplicates):\n" + rows.a + "\n" + rows.e);
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default, so pressing Enter removes nothing.
        EXPECT_EQ(question.defaultButton, QMessageBox::No);
        const std::vector<std::string> left{rows.a, rows.e};
        EXPECT_EQ(w.FileNames(), c.removed ? left : before);
        EXPECT_TRUE(fs::exists(rows.a));
        EXPECT_EQ(w.Status(), c.status);
    }
}

TEST(CleanDeadCommand, ACatalogueFromAnotherMachineIsNotEmptiedWithoutAQuestion) {
    EditingWindow w;
    // None of these paths exists here, so all 3 rows count as missing; the repeated b.rep is not
    // counted again as a duplicate.
    for (const char* f : {R"(C:\Replays\a.rep)", R"(C:\Replays\b.rep)", R"(C:\Replays\b.rep)"})
        w.AddRow(f);
    w.form->CleanDeadBtnClick();  // the offer to look for them and the question answered No
    EXPECT_EQ(w.catalogue().size(), 3u);
    ASSERT_EQ(w.prompter.messages.size(), 2u);
    EXPECT_EQ(w.prompter.messages[1].text,
              "Remove 3 entries whose replay files are missing from the list?\n"
              "No file on the disk is touched.");
}

// Case.rep and case.rep are two files here; only the last row, which repeats Case.rep, is a
// duplicate.
TEST(CleanDeadCommand, NamesDifferingInCaseAreTwoFilesHereAndNothingToRemoveIsSaid) {
    EditingWindow w;
    w.AddRow(w.File("R/Case.rep"));
    w.AddRow(w.File("R/case.rep"));
    w.AddRow(w.Path("R/gone.rep"));
    w.AddRow(w.Path("R/Case.rep"));
    w.prompter.answers.push_back(QMessageBox::No);
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->CleanDeadBtnClick();
    EXPECT_EQ(w.FileNames(),
              (std::vector<std::string>{w.Path("R/Case.rep"), w.Path("R/case.rep")}));
    EXPECT_EQ(w.prompter.messages.at(1).text,
              "Remove 1 entry whose replay file is missing and 1 duplicate entry from the list?\n"
              "No file on the disk is touched.");
    EXPECT_EQ(w.Status(), "Removed 1 dead entry and 1 duplicate");

    w.form->CleanDeadBtnClick();
    // With nothing to remove no question is asked; the status says so instead.
    EXPECT_EQ(w.prompter.messages.size(), 2u);  // no further question
    EXPECT_EQ(w.catalogue().size(), 2u);
    EXPECT_EQ(w.Status(), "Nothing to remove: every entry names an existing file, none twice");
}

TEST(CleanDeadCommand, AnEmptyCatalogueHasNothingToRemove) {
    EditingWindow w;
    w.form->CleanDeadBtnClick();
    EXPECT_EQ(w.catalogue().size(), 0u);
    EXPECT_TRUE(w.prompter.messages.empty());
    EXPECT_EQ(w.Status(), "Nothing to remove: every entry names an existing file, none twice");
}

TEST(ExploreCommand, ShowsTheSelectedFileAsItIsNamedAndOnlyForOneRow) {
    EditingWindow w;
    // Quotes, a semicolon and spaces must reach the file manager unchanged.
    const std::string odd = "/r/My Replays/it's \"best\"; rm -rf x.rep";
    w.AddRow(odd);
    w.AddRow("/r/other.rep");
    w.Select({0});
    QTest::keyClick(w.form->ReplayList, Qt::Key_E, Qt::ControlModifier);
    w.form->ExploreBtn->click();
    EXPECT_EQ(w.fileManager.shown, (std::vector<std::string>{odd, odd}));

    w.Select({0, 1});
    // With two rows selected, Ctrl+E shows nothing and no message appears.
    QTest::keyClick(w.form->ReplayList, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(w.fileManager.shown.size(), 2u);
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(ExploreCommand, SaysInTheStatusBarWhetherAFileManagerTookTheFile) {
    for (const bool works : {true, false}) {
        EditingWindow w;
        w.fileManager.works = works;
        w.AddRow("/r/My Replays/a.rep");
        w.Select({0});
        w.form->ExploreBtnClick();
        // Whether the file manager accepted the call is reported in the status bar, never in a
        // message box.
        EXPECT_EQ(w.Status(), works
                                  ? "Showing /r/My Replays/a.rep in the file manager"
                                  : "No file manager could be started to show /r/My Replays/a.rep");
        EXPECT_TRUE(w.prompter.messages.empty());
    }
}

TEST(FileManager, TheShowItemsCallCarriesThePathIntactAsOneUri) {
    const std::string path = "/r/My Replays/it's \"best\"; rm -rf x%20#1.rep";
    const QDBusMessage call = ShowItemsCall(path);
    EXPECT_EQ(call.service(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.path(), "/org/freedesktop/FileManager1");
    EXPECT_EQ(call.interface(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.member(), "ShowItems");
    // ShowItems takes a list of URIs and a startup id; an empty string is passed as the startup
    // id.
    ASSERT_EQ(call.arguments().size(), 2);
    const QStringList uris = call.arguments()[0].toStringList();
    ASSERT_EQ(uris.size(), 1);
    EXPECT_EQ(call.arguments()[1].toString(), "");
    // Strict decoding confirms the URI is fully percent-encoded; converting it back must give the
    // path byte for byte, its literal "%20" and "#" included.
    const QUrl url = QUrl::fromEncoded(uris[0].toLatin1(), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.toLocalFile().toStdString(), path);
    EXPECT_FALSE(uris[0].contains(' '));
}

TEST(FileManager, AFileUriKeepsBytesThatAreNotUtf8) {
    // The non-UTF-8 byte is escaped as the single %E9, not re-encoded.
    EXPECT_EQ(FileUri("/r/caf\xE9 1.rep"), "file:///r/caf%E9%201.rep");
}

}  // namespace
}  // namespace tallowin

namespace tallowin {
namespace {

// A catalogue brought from Windows: its "C:\" names lead to their files through a Wine prefix
// below the test folder, whatever the case of their letters.
TEST(WindowsNames, CleanDeadExploreAndDeleteFileFindTheFilesThroughTheWinePrefix) {
    EditingWindow w;
    const std::string kept = w.File("prefix/drive_c/Replays/Kept.rep");
    const std::string doomed = w.File("prefix/drive_c/Replays/Doomed.rep");
    fs::create_directories(w.Path("prefix/dosdevices"));
    // The c: link in dosdevices leads to drive_c, the layout Wine uses for drive letters.
    fs::create_directory_symlink("../drive_c", w.Path("prefix/dosdevices/c:"));
    test::ScopedEnv wine("WINEPREFIX", w.Path("prefix").c_str());
    // These names differ in case from the files on disk, so finding them must ignore case.
    const std::string keptName = R"(C:\REPLAYS\kept.rep)";
    const std::string doomedName = R"(c:\replays\DOOMED.REP)";
    for (const std::string& name : {keptName, std::string(R"(C:\Replays\gone.rep)"), doomedName})
        w.AddRow(name);

    w.prompter.answers.push_back(QMessageBox::No);
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->CleanDeadBtnClick();
    // Only gone.rep is missing; both names that differ in case from their files are found.
    EXPECT_EQ(w.prompter.messages.at(1).text,
              "Remove 1 entry whose replay file is missing from the list?\n"
              "No file on the disk is touched.");
    EXPECT_EQ(w.FileNames(), (std::vector<std::string>{keptName, doomedName}));

    w.Select({0});
    w.form->ExploreBtnClick();
    const fs::path local = fs::canonical(w.Path("prefix/drive_c")) / "Replays/Kept.rep";
    EXPECT_EQ(w.fileManager.shown, std::vector<std::string>{local.string()});

    w.Select({1});
    w.prompter.answers.push_back(QMessageBox::Yes);
    // The entry names DOOMED.REP, yet Doomed.rep is deleted and Kept.rep stays.
    w.form->DeleteFileBtnClick();
    EXPECT_FALSE(fs::exists(doomed));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(w.FileNames(), std::vector<std::string>{keptName});
}

}  // namespace
}  // namespace tallowin
