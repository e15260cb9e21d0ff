/*
 * Tests of the main window's Export and Import commands, driven through a scripted prompter: each
 * test queues answers in prompter.files, clicks the form's button, then checks the recorded file
 * requests, messages, status text, catalogue and the file on disk. Export writes the selected
 * catalogue rows as numbered sections of a .rif file, and Import appends the sections of such a
 * file to another window's catalogue. The round trips check that file names stored relative to the
 * entry file let it travel with its replays, and that truncated or empty files bring in only whole
 * entries with a warning. Write and read failures end in an error box. The last test runs the real
 * Qt file chooser instead of the scripted one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include "support/EntryFiles.h"
#include "support/MainWindow.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::Headers;
using test::MainWindow;
using test::ReadFile;
using test::RefusingWriter;
using test::WriteFile;

// Both commands must pass exactly this filter text, so it has to match the form's string character
// for character.
const QString kFilter = "Replay Info Riles (*.rif)";
const QString kAppTitle = "Tallowin Starcraft Replay Manager";

// Converts through the path's native string, the form in which the prompter answers and the status
// texts give paths.
QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

TEST(ExchangeCommands, ExportWritesTheSelectedRowsAndImportAppendsThemUnselected) {
    MainWindow from;
    for (int i = 0; i < 10; ++i) {
        TReplayEntry& e = from.catalogue().AppendEntry();
        // The replays sit in the same folder as the exported file, so each section stores only
        // "rN.rep", as the check on r5 expects.
        e.FileName = (from.folder.path() / ("r" + std::to_string(i) + ".rep")).string();
        e.Map = "map " + std::to_string(i);
        e.FileDate = 37230 + i;  // December 2001
        e.Platform = {true, "1.08b"};
    }
    // The rows are selected as 9, 2, 5, yet the headers come out as [2][5][9]: export follows
    // catalogue order and numbers each section by its catalogue row.
    from.Select({9, 2, 5});
    const fs::path file = from.folder.path() / "three.rif";
    // One queued answer is what the save dialog returns; with none queued the dialog counts as
    // cancelled.
    from.prompter.files.push_back(Q(file));
    from.form->ExportBtnClick();
    ASSERT_EQ(from.prompter.fileRequests.size(), 1u);
    EXPECT_EQ(from.prompter.fileRequests[0].filter, kFilter);
    EXPECT_EQ(from.prompter.fileRequests[0].suffix, "rif");
    EXPECT_TRUE(from.prompter.messages.empty());
    const std::string text = ReadFile(file);
    EXPECT_EQ(Headers(text), "[2][5][9]");
    EXPECT_NE(text.find("[5]\r\nFileName=r5.rep\r\n"), std::string::npos);
    // Export leaves the source catalogue and its selection as they were.
    EXPECT_EQ(from.catalogue().size(), 10u);
    EXPECT_EQ(from.Selected(), (std::vector<std::size_t>{2, 5, 9}));
    EXPECT_EQ(from.Status(), "Exported 3 entries to " + Q(file));

    MainWindow to;
    // The target already holds one selected entry, so the three imported ones land at rows 1 to 3
    // and the selection stays on row 0.
    to.catalogue().AppendEntry().Map = "mine";
    to.Select({0});
    to.prompter.files.push_back(Q(file));
    to.form->ImportBtnClick();
    EXPECT_EQ(to.prompter.fileRequests.at(0).filter, kFilter);
    EXPECT_EQ(to.prompter.fileRequests.at(0).suffix, "rif");
    ASSERT_EQ(to.catalogue().size(), 4u);
    EXPECT_EQ(to.catalogue().Entry(1), from.catalogue().Entry(2));
    EXPECT_EQ(to.catalogue().Entry(2), from.catalogue().Entry(5));
    EXPECT_EQ(to.catalogue().Entry(3), from.catalogue().Entry(9));
    EXPECT_EQ(to.Selected(), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(to.prompter.messages.empty());
    // The import status names the file only, while the export status above gives the full path.
    EXPECT_EQ(to.Status(), "Imported 3 entries from three.rif");
}

// A file cut short in a copy or a download must not add a part of an entry without a word.
TEST(ExchangeCommands, AnEntryFileCutShortOrWithoutEntriesIsSaidSoAndOnlyWholeEntriesCome) {
    MainWindow from;
    for (int i = 0; i < 3; ++i) {
        TReplayEntry& e = from.catalogue().AppendEntry();
        e.FileName = (from.folder.path() / ("r" + std::to_string(i) + ".rep")).string();
        e.GameType = 1;
        e.Map = "map " + std::to_string(i);
        e.Comments = "comments of " + std::to_string(i);
        // Two winners and two losers named "p" give each section keys such as Win2N, where one
        // case below cuts the text.
        for (auto* team : {&e.Winners, &e.Losers})
            for (int k = 0; k < 2; ++k) (*team)[static_cast<std::size_t>(k)] = {"p", 2};
    }
    from.form->ReplayList->selectAll();
    const fs::path exported = from.folder.path() / "all.rif";
    from.prompter.files.push_back(Q(exported));
    from.form->ExportBtnClick();
    const std::string full = ReadFile(exported);
    // Offsets of the [1] and [2] headers, used to cut the text inside the second and third
    // sections.
    const std::size_t second = full.find("[1]");
    const std::size_t third = full.find("[2]");
    ASSERT_NE(third, std::string::npos);

    const QString cut =
        "list.rif ends in the middle of an entry, as if it had been cut short. "
        "The unfinished entry was left out; ";
    const QString none = "list.rif holds no entries; nothing was imported.";
    // Worked case: "cut in the third entry's map" keeps "Map=" and two more characters, so section
    // [2] is unfinished and only rows 0 and 1 come. "cut in the header" keeps just "[2". Dropping
    // only the final line end still counts as whole.
    const struct {
        const char* what;
        std::string text;
        std::size_t rows;
        QString message;  // empty: none
    } cases[] = {
        {"whole", full, 3, ""},
        {"cut in the third entry's map", full.substr(0, full.find("Map=", third) + 6), 2,
         cut + "the 2 entries before it were imported."},
        {"cut in the second entry's comments", full.substr(0, full.find("Comments=", second) + 4),
         1, cut + "the 1 entry before it was imported."},
        {"cut in the header of the third entry", full.substr(0, third + 2), 2,
         cut + "the 2 entries before it were imported."},
        {"cut in the first entry", full.substr(0, full.find("Win2N") + 3), 0,
         cut + "nothing was imported."},
        {"whole but for the last line end", full.substr(0, full.size() - 2), 3, ""},
        {"empty", "", 0, none},
        {"no section", "Map=x\r\nnotes", 0, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case, so nothing imported by one case is counted in the next.
        MainWindow to;
        const fs::path file = to.folder.path() / "list.rif";
        WriteFile(file, c.text);
        to.prompter.files.push_back(Q(file));
        to.form->ImportBtnClick();
        ASSERT_EQ(to.catalogue().size(), c.rows);
        for (std::size_t i = 0; i < c.rows; ++i) {
            TReplayEntry got = to.catalogue().Entry(i);
            // Imported names are resolved against list.rif's folder, which differs from the
            // exporting folder. So only the last part is compared, and FileName is then copied in
            // so the rest of the entry can be compared whole.
            EXPECT_EQ(fs::path(got.FileName).filename(), "r" + std::to_string(i) + ".rep");
            got.FileName = from.catalogue().Entry(i).FileName;
            EXPECT_EQ(got, from.catalogue().Entry(i));
        }
        // The status is empty when nothing was imported, says "1 entry" for one and "N entries"
        // otherwise.
        EXPECT_EQ(to.Status(),
                  c.rows == 0
                      ? QString()
                      : QStringLiteral("Imported %1 from list.rif")
                            .arg(c.rows == 1 ? "1 entry" : QString::number(c.rows) + " entries"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(to.prompter.messages.empty());
            continue;
        }
        ASSERT_EQ(to.prompter.messages.size(), 1u);
        // A partial or empty file gives a warning, not an error.
        EXPECT_EQ(to.prompter.messages[0].icon, Prompter::Icon::Warning);
        EXPECT_EQ(to.prompter.messages[0].text, c.message);
    }
}

// Nothing is queued in prompter.files, so both dialogs come back cancelled.
TEST(ExchangeCommands, CancelledDialogsDoNothing) {
    MainWindow w;
    w.catalogue().AppendEntry().Map = "x";
    w.Select({0});
    w.form->ExportBtnClick();
    w.form->ImportBtnClick();
    EXPECT_EQ(w.prompter.fileRequests.size(), 2u);
    EXPECT_EQ(w.catalogue().size(), 1u);
    // The folder stays empty, so the cancelled export created no file.
    EXPECT_TRUE(fs::is_empty(w.folder.path()));
    EXPECT_TRUE(w.prompter.messages.empty());
}

// Export replaces the file rather than merging into it: sections [3] and [4] are gone and the new
// entry is written as [0], its catalogue row.
TEST(ExchangeCommands, ExportToAnExistingFileLeavesOnlyTheNewSections) {
    MainWindow w;
    w.catalogue().AppendEntry().Map = "new";
    w.Select({0});
    const fs::path file = w.folder.path() / "old.rif";
    WriteFile(file, "[3]\r\nMap=old\r\n[4]\r\nMap=older\r\n");
    w.prompter.files.push_back(Q(file));
    w.form->ExportBtnClick();
    EXPECT_EQ(Headers(ReadFile(file)), "[0]");
    EXPECT_EQ(ReadFile(file).find("old"), std::string::npos);
}

TEST(ExchangeCommands, AFailedExportIsShownAndTheOldFileStays) {
    RefusingWriter refusing;
    // Later delays Open so the writer can be put into services before the form is built.
    MainWindow w(MainWindow::Later{});
    w.services.fileWriter = &refusing;
    w.Open();
    w.catalogue().AppendEntry().Map = "new";
    w.Select({0});
    const fs::path file = w.folder.path() / "old.rif";
    WriteFile(file, "[3]\r\nMap=old\r\n");
    w.prompter.files.push_back(Q(file));
    w.form->ExportBtnClick();
    // After the failed write the old file is unchanged byte for byte.
    EXPECT_EQ(ReadFile(file), "[3]\r\nMap=old\r\n");
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    const auto& box = w.prompter.messages[0];
    EXPECT_EQ(box.icon, Prompter::Icon::Error);
    EXPECT_EQ(box.title, kAppTitle);
    EXPECT_EQ(box.text, "Unable to write to " + Q(file) + ".");
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
}

// A folder stands at the chosen path; the test checks that the export returns, shows one error and
// leaves the folder in place.
TEST(ExchangeCommands, ExportWhereNoFileCanBeWrittenIsShownWithoutHanging) {
    MainWindow w;
    w.catalogue().AppendEntry().Map = "new";
    w.Select({0});
    // A folder of the chosen name can be neither deleted as a file nor replaced.
    const fs::path file = w.folder.path() / "taken.rif";
    fs::create_directory(file);
    w.prompter.files.push_back(Q(file));
    w.form->ExportBtnClick();
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text, "Unable to write to " + Q(file) + ".");
    EXPECT_TRUE(fs::is_directory(file));
}

// A folder named like an entry file cannot be read as one; this gives an Error icon, unlike the
// Warning for a cut file.
TEST(ExchangeCommands, AnUnreadableEntryFileIsShownAndAddsNothing) {
    MainWindow w;
    const fs::path file = w.folder.path() / "folder.rif";
    fs::create_directory(file);
    w.prompter.files.push_back(Q(file));
    w.form->ImportBtnClick();
    EXPECT_TRUE(w.catalogue().empty());
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(w.prompter.messages[0].text, "Unable to read " + Q(file) + ".");
}

// An entry file kept beside its replays, copied with them elsewhere, still finds them.
TEST(ExchangeCommands, AnEntryFileMovedWithItsReplaysStillFindsThem) {
    MainWindow w;
    const fs::path share = w.folder.path() / "share";
    const fs::path elsewhere = w.folder.path() / "games" / "game.rep";
    // The replays lie beside list.rif, in a subfolder of its folder, and in a sibling folder
    // outside share.
    for (const fs::path& replay : {share / "game.rep", share / "Reps" / "game.rep", elsewhere}) {
        WriteFile(replay, "rep");
        w.catalogue().AppendEntry().FileName = replay.string();
    }
    w.form->ReplayList->selectAll();
    w.prompter.files.push_back(Q(share / "list.rif"));
    w.form->ExportBtnClick();
    const std::string text = ReadFile(share / "list.rif");
    // Names are stored relative to list.rif's folder with backslash separators, using ".." for the
    // one outside.
    EXPECT_NE(text.find("FileName=game.rep\r\n"), std::string::npos);
    EXPECT_NE(text.find("FileName=Reps\\game.rep\r\n"), std::string::npos);
    EXPECT_NE(text.find("FileName=..\\games\\game.rep\r\n"), std::string::npos);

    const fs::path copy = w.folder.path() / "usb" / "copy";
    fs::create_directories(copy);
    // Only share is copied, so the replay in games is left behind.
    fs::copy(share, copy, fs::copy_options::recursive);
    MainWindow other;
    other.prompter.files.push_back(Q(copy / "list.rif"));
    other.form->ImportBtnClick();
    ASSERT_EQ(other.catalogue().size(), 3u);
    EXPECT_EQ(other.catalogue().Entry(0).FileName, (copy / "game.rep").string());
    EXPECT_EQ(other.catalogue().Entry(1).FileName, (copy / "Reps" / "game.rep").string());
    // "..\games" resolved against usb/copy gives usb/games, a folder that was never copied; only
    // the Reps entry is checked to exist.
    EXPECT_EQ(other.catalogue().Entry(2).FileName,
              (w.folder.path() / "usb" / "games" / "game.rep").string());
    EXPECT_TRUE(fs::exists(other.catalogue().Entry(1).FileName));
}

TEST(ExchangeCommands, AnEntryFileFromWindowsImportsOnLinux) {
    MainWindow w;
    const fs::path file = w.folder.path() / "in" / "list.rif";
    // Relative backslash names resolve against the file's folder "in", so "..\Games\x.rep" becomes
    // folder/Games/x.rep. The drive path is kept as written, and an empty or absent FileName gives
    // "".
    WriteFile(file,
              "[0]\r\nFileName=Reps\\game.rep\r\nGameType=0\r\nWin1N=Alpha\r\n"
              "[1]\r\nFileName=E:\\game.rep\r\n"
              "[2]\r\nFileName=..\\Games\\x.rep\r\n"
              "[3]\r\nFileName=\r\n"
              "[4]\r\nMap=no file name\r\n");
    w.prompter.files.push_back(Q(file));
    w.form->ImportBtnClick();
    ASSERT_EQ(w.catalogue().size(), 5u);
    EXPECT_EQ(w.catalogue().Entry(0).FileName, (file.parent_path() / "Reps" / "game.rep").string());
    // The key Win1N fills the first winner's name.
    EXPECT_EQ(w.catalogue().Entry(0).Winners[0].Name, "Alpha");
    EXPECT_EQ(w.catalogue().Entry(1).FileName, "E:\\game.rep");
    EXPECT_EQ(w.catalogue().Entry(2).FileName, (w.folder.path() / "Games" / "x.rep").string());
    EXPECT_EQ(w.catalogue().Entry(3).FileName, "");
    EXPECT_EQ(w.catalogue().Entry(4).FileName, "");
}

// The real chooser, as Import and Export show it, with a name typed without an extension.
TEST(ExchangeChoosers, ANameTypedWithoutExtensionIsTheRifFile) {
    test::TempFolder folder;
    WriteFile(folder.path() / "list.rif", "[0]\r\n");
    // A real QtPrompter with nothing scripted, so the actual QFileDialog opens.
    QtPrompter prompter;
    // Queues a step that runs inside the modal dialog's own event loop and finds the chooser as
    // the active modal widget.
    const auto type = [](const QString& name) {
        QTimer::singleShot(0, [name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // A refused name raises a message box over the chooser; it goes too.
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->reject();
            });
            dialog->selectFile(name);
            static_cast<QDialog*>(dialog)->accept();  // the chooser's own checks run
            // If the chooser refused the name and stays open, it is rejected so that the blocking
            // call returns.
            if (dialog->isVisible()) dialog->reject();
        });
    };
    type("list");
    // "list" typed without an extension opens the existing list.rif through the default suffix
    // "rif".
    EXPECT_EQ(prompter.OpenFileWithDefaultSuffix(nullptr, {}, Q(folder.path()), kFilter, "rif"),
              Q(folder.path() / "list.rif"));
    type("fresh");
    // Saving "fresh" gives fresh.rif even though no such file exists yet.
    EXPECT_EQ(prompter.SaveFile(nullptr, {}, Q(folder.path()), kFilter, "rif"),
              Q(folder.path() / "fresh.rif"));
}

}  // namespace
}  // namespace tallowin
