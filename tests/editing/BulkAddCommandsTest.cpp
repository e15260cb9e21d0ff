/*
 * Drives the bulk-add paths of the main window end to end. These are the Add Folder command with
 * its subfolder question and remembered start folder, dropping files on the replay list, and the
 * BulkAddProgress window that reports on a long walk and can cancel it. EditingWindow supplies a
 * scripted prompter. Each folder pick and message answer is queued in prompter.files and
 * prompter.answers before the click that consumes it, and nothing queued acts as a cancel. Every
 * folder request and message shown is recorded for the checks.
 */
#include <gtest/gtest.h>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "EditingWindow.h"
#include "editing/BulkAddProgress.h"
#include "editing/FileDropTarget.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::EditingWindow;

// A folder holding b.rep, A.REP, a hidden replay, other files and a subfolder Sub with s.rep.
struct ReplayTree {
    std::string root;
    // Five files of 5 bytes each. notes.txt has no .rep extension and is never added, so a walk of
    // R alone finds three replays and one that includes Sub finds four.
    explicit ReplayTree(EditingWindow& w) {
        for (const char* f : {"R/b.rep", "R/A.REP", "R/.hidden.rep", "R/notes.txt", "R/Sub/s.rep"})
            w.File(f, 5);
        root = w.Path("R");
    }
};

// A folder's files come before its subfolders, in byte order: ".hidden.rep" leads, "A.REP"
// precedes "b.rep", and a hidden file is not skipped.
TEST(AddFolderCommand, WalksFilesThenSubfoldersAfterTheExistingRowsAsAnswered) {
    const struct {
        QMessageBox::StandardButton answer;
        std::vector<std::string> added;
    } cases[] = {
        {QMessageBox::Yes, {".hidden.rep", "A.REP", "b.rep", "Sub/s.rep"}},
        {QMessageBox::No, {".hidden.rep", "A.REP", "b.rep"}},
    };
    for (const auto& c : cases) {
        EditingWindow w;
        w.form->settings().ReadReplayFacts = false;  // the files are no replays
        const ReplayTree tree(w);
        w.AddRow("/r/existing.rep");
        w.prompter.files.push_back(QString::fromStdString(tree.root));
        w.prompter.answers.push_back(c.answer);
        w.form->AddDirBtn->click();

        std::vector<std::string> expected{"/r/existing.rep"};
        for (const auto& name : c.added) expected.push_back(tree.root + "/" + name);
        EXPECT_EQ(w.FileNames(), expected);
        // The subfolder question is the only message, whichever answer is given.
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        const auto& question = w.prompter.messages[0];
        EXPECT_EQ(question.title, "Confirm");
        EXPECT_EQ(question.text, "Do you wish to iterate the subfolders aswell?");
        EXPECT_EQ(question.icon, Prompter::Icon::Question);
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(question.defaultButton, QMessageBox::Yes);
    }
}

// The list shows the catalogue's rows that pass the filter, in the catalogue's order, also right
// after rows were added to an empty catalogue (which takes them over whole) or after others.
TEST(AddFolderCommand, AddedRowsJoinAFilteredSortedListLikeAnyOthers) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "into an empty catalogue" : "after a row");
        EditingWindow w;
        w.form->settings().ReadReplayFacts = false;  // the files are no replays
        const ReplayTree tree(w);
        if (!empty) w.AddRow(w.File("R2/zz.rep", 5));
        // The filter hides rows ending in b.rep and the header click sorts by file name, both
        // before the add. The new rows must then follow the same filter and order as the rest.
        w.form->FilterChanged(QStringLiteral("-b.rep"));
        w.form->ReplayListHeaderClick(kColFilename);
        w.prompter.files.push_back(QString::fromStdString(tree.root));
        w.prompter.answers.push_back(QMessageBox::Yes);
        w.form->AddDirBtn->click();
        // The four replays of R and Sub, plus zz.rep when the catalogue was not empty.
        ASSERT_EQ(w.catalogue().size(), empty ? 4u : 5u);

        std::vector<std::string> passing;
        for (const std::string& name : w.FileNames())
            if (!name.ends_with("/b.rep")) passing.push_back(name);
        std::vector<std::string> shown;
        const QAbstractItemModel& list = *w.form->ReplayList->model();
        for (int row = 0; row < list.rowCount(); ++row)
            shown.push_back(list.index(row, kColFilename).data().toString().toStdString());
        EXPECT_EQ(shown, passing);
    }
}

TEST(AddFolderCommand, EntriesGetOnlyTheirFilesNameDateAndSize) {
    EditingWindow w;
    const ReplayTree tree(w);
    // Picking Sub itself with Yes finds only s.rep, so one row.
    w.prompter.files.push_back(QString::fromStdString(tree.root + "/Sub"));
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->AddDirBtnClick();
    ASSERT_EQ(w.catalogue().size(), 1u);
    // A default entry with only the name, date and size filled by the same reader, so any other
    // field the add set would break the equality.
    TReplayEntry expected;
    expected.FileName = tree.root + "/Sub/s.rep";
    platform::ReadFileInfo(expected);
    EXPECT_EQ(w.catalogue().Entry(0), expected);
    EXPECT_EQ(expected.FileSize, 5);
}

TEST(AddFolderCommand, FolderDialogStartsAtStarCraftThenWhereItWasLeftAndCancelDoesNothing) {
    EditingWindow w("/games/sc/");
    const ReplayTree tree(w);
    w.form->AddDirBtnClick();  // cancelled
    EXPECT_TRUE(w.prompter.messages.empty());
    EXPECT_EQ(w.catalogue().size(), 0u);

    w.prompter.files.push_back(QString::fromStdString(tree.root));
    w.prompter.answers.push_back(QMessageBox::No);
    w.form->AddDirBtnClick();
    w.form->AddDirBtnClick();  // cancelled: only to see where it starts

    // There are three requests though the first and last were cancelled. The one folder picked
    // holds three replays, since No leaves Sub out.
    ASSERT_EQ(w.prompter.fileRequests.size(), 3u);
    EXPECT_EQ(w.prompter.fileRequests[0].caption, "Browse for Folder");
    EXPECT_EQ(w.prompter.fileRequests[0].folder, "/games/sc/");
    EXPECT_EQ(w.prompter.fileRequests[1].folder, "/games/sc/");  // a cancel is not remembered
    // A folder that was picked becomes the start of the next dialog.
    EXPECT_EQ(w.prompter.fileRequests[2].folder.toStdString(), tree.root);
    EXPECT_EQ(w.catalogue().size(), 3u);
}

TEST(AddFolderCommand, AddingTheSameFolderTwiceDoublesItsRows) {
    EditingWindow w;
    const ReplayTree tree(w);
    for (int i = 0; i < 2; ++i) {
        w.prompter.files.push_back(QString::fromStdString(tree.root));
        w.prompter.answers.push_back(QMessageBox::No);
        w.form->AddDirBtnClick();
    }
    EXPECT_EQ(w.catalogue().size(), 6u);
    // Rows already present are not checked, so the second walk appends the same three names again
    // in the same order.
    EXPECT_EQ(w.catalogue().Entry(3).FileName, w.catalogue().Entry(0).FileName);
}

TEST(AddFolderCommand, WithoutAStarCraftFolderTheDialogStartsAtHome) {
    EditingWindow w("");
    w.form->AddDirBtnClick();
    ASSERT_EQ(w.prompter.fileRequests.size(), 1u);
    EXPECT_EQ(w.prompter.fileRequests[0].folder, QDir::homePath());
}

std::unique_ptr<QMimeData> Urls(const std::vector<QUrl>& urls) {
    // The data is returned owned because the drag events only borrow it by pointer.
    auto data = std::make_unique<QMimeData>();
    data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
    return data;
}

// Drags the data over the list and drops it; whether the list took the drag.
bool DragAndDrop(EditingWindow& w, const QMimeData& data) {
    QWidget* target = w.form->ReplayList->viewport();
    const QPoint at(10, 10);
    // As in a real drag, the drop is sent only once the enter event is accepted. A refused enter
    // returns false with no drop.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    // Lets work that the drop handler queued on the event loop run before the rows are checked.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

TEST(FileDrop, DroppedReplaysAreAddedInTheOrderDroppedAndOtherFilesIgnored) {
    EditingWindow w;
    w.form->settings().ReadReplayFacts = false;  // the files are no replays
    const std::string x = w.File("d/x.Rep");
    const std::string y = w.File("d/y.txt");
    const std::string z = w.File("d/z with space;'q'.REP");
    const std::string folder = w.Path("d");
    w.AddRow("/r/existing.rep");
    // The drop order is z, y, the folder, then x. Only z and x carry a .rep extension, in any
    // letter case, so they follow the existing row in that order.
    const auto data = Urls({QUrl::fromLocalFile(QString::fromStdString(z)),
                            QUrl::fromLocalFile(QString::fromStdString(y)),
                            QUrl::fromLocalFile(QString::fromStdString(folder)),
                            QUrl::fromLocalFile(QString::fromStdString(x))});
    EXPECT_TRUE(DragAndDrop(w, *data));
    EXPECT_EQ(w.FileNames(), (std::vector<std::string>{"/r/existing.rep", z, x}));
    // With facts reading off, the new row keeps the default game type and platform.
    EXPECT_EQ(w.catalogue().Entry(1).GameType, 0);
    EXPECT_FALSE(w.catalogue().Entry(1).Platform.Broodwar);
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(FileDrop, ADragWithoutLocalFilesIsRefused) {
    EditingWindow w;
    // A remote URL is no local file and plain text carries no URLs. Both are refused at the drag
    // enter, so nothing is added.
    EXPECT_FALSE(DragAndDrop(w, *Urls({QUrl("https://example.org/x.rep")})));
    QMimeData text;
    text.setText("/r/x.rep");
    EXPECT_FALSE(DragAndDrop(w, text));
    EXPECT_EQ(w.catalogue().size(), 0u);
}

TEST(FileDrop, TheNameOfAFileKeepsItsBytesEvenWhenTheyAreNotUtf8) {
    const std::string name = "/tmp/caf\xE9.rep";
    QMimeData data;
    // The percent escape in the URL must come out as the same single raw byte in the path, not as
    // re-encoded text.
    data.setUrls({QUrl::fromEncoded("file:///tmp/caf%E9.rep")});
    EXPECT_EQ(FileDropTarget::LocalFiles(&data), std::vector<std::string>{name});
}

TEST(FileDrop, FilesThatCannotBeReadAreSkippedAndListedOnceTheRestAreAdded) {
    EditingWindow w;
    w.form->settings().ReadReplayFacts = false;  // the files are no replays
    const std::string a = w.File("a.rep");
    const std::string gone = w.Path("gone.rep");
    const std::string folder = w.Path("folder.rep");
    fs::create_directory(folder);
    const std::string b = w.File("b.rep");
    // Calls the drop handler directly with a missing path and a folder whose name ends in .rep,
    // placed between two real files.
    w.form->FileDropFMDragDrop({a, gone, folder, b});

    EXPECT_EQ(w.FileNames(), (std::vector<std::string>{a, b}));
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Warning);
    // The skipped paths follow the heading one per line, in the order given, while a and b are
    // still added.
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "These files were not added, as they no longer exist or are not files:\n" + gone +
                  "\n" + folder);
}

TEST(BulkAddProgress, StaysHiddenForAQuickWalk) {
    QWidget parent;
    // With the default delay, fifty folder reports and one file report finish before the window
    // would show.
    BulkAddProgress progress(&parent);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(progress.Folder("/r/" + std::to_string(i)));
    EXPECT_TRUE(progress.Files(10, 100));
    EXPECT_FALSE(progress.Dialog()->isVisible());
}

TEST(BulkAddProgress, ShowsTheFolderBeingReadAndCancelStopsTheWork) {
    QWidget parent;
    // A zero delay shows the window at the first report.
    BulkAddProgress progress(&parent, std::chrono::milliseconds(0));
    EXPECT_TRUE(progress.Folder("/replays/2003/"));
    EXPECT_TRUE(progress.Dialog()->isVisible());
    EXPECT_EQ(progress.Dialog()->labelText(), "Reading /replays/2003/");
    // The dialog's only push button is its cancel button. Clicking it makes every later Folder or
    // Files call return false.
    QTest::mouseClick(progress.Dialog()->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(progress.Folder("/replays/2004/"));
    EXPECT_FALSE(progress.Files(1, 2));
    progress.Close();
    EXPECT_FALSE(progress.Files(2, 2)) << "a cancel is not forgotten";
}

TEST(BulkAddProgress, ClosedItNeverComesBack) {
    for (const bool shown : {false, true}) {
        QWidget parent;
        // With 50 ms the window is still hidden when closed; with 0 it is shown. Both cases must
        // end with no window.
        BulkAddProgress progress(&parent, std::chrono::milliseconds(shown ? 0 : 50));
        EXPECT_TRUE(progress.Files(0, 12));
        EXPECT_EQ(progress.Dialog()->isVisible(), shown);
        progress.Close();
        EXPECT_EQ(progress.Dialog(), nullptr);
        QTest::qWait(150);  // past the delay of the window that was
        // Reports after Close still return true. They must not bring a progress dialog back, even
        // after the delay has run out.
        EXPECT_TRUE(progress.Files(12, 12));
        EXPECT_TRUE(parent.findChildren<QProgressDialog*>().isEmpty());
    }
}

}  // namespace
}  // namespace tallowin
