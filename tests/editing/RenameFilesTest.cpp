/*
 * Drives the rename-files dialog end to end through the main window. The Window fixture writes
 * four small replay files and a catalogue naming them, then opens it. Each test queues a handler
 * on prompter.dialogs that runs when an action opens the dialog; the handler fills the template
 * box, reads the preview table through Rows, and clicks Apply or Undo. After the dialog returns,
 * the tests check the files on disk, the catalogue's entries and its saved text. The last test
 * writes a move journal by hand to stand for a batch cut short, then reopens the window.
 */
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ColumnLayout.h"
#include "editing/MoveJournal.h"
#include "editing/RenameFilesForm.h"
#include "support/EntryFiles.h"
#include "support/MainWindow.h"
#include "support/ScopedEnv.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

// Four replays in one folder, each an entry with its players, map and a note.
struct Window : test::MainWindow {
    std::string replays;
    // Open() is called only at the end, once the catalogue text exists, so the window starts with
    // these four entries.
    Window() : MainWindow(Later{}) {
        replays = folder.Folder("replays");
        std::string text = "[\xA9Settings\xA9]\r\n";
        const char* const games[][5] = {
            // file, winner, loser, map, rating
            {"rep1.rep", "Flash", "Jaedong", "Fighting Spirit", "9"},
            {"asdf.rep", "Bisu", "Stork", "Python", "3"},
            {"ggwp (3).rep", "Jaedong", "Flash", "Fighting Spirit", "7"},
            {"other.rep", "Zero", "Nobody", "Luna", "5"},
        };
        int row = 0;
        for (const auto& game : games) {
            const std::string path = replays + "/" + game[0];
            test::WriteFile(path, std::string("replay ") + game[0]);
            // Each entry is a section numbered by its row, holding the file's full path, map,
            // rating, one winner, one loser and a note unique to the file; later checks find
            // entries by that note because sorting reorders rows.
            text += "[" + std::to_string(row++) + "]\r\nFileName=" + path + "\r\nMap=" + game[3] +
                    "\r\nRating=" + game[4] + "\r\nWin1N=" + game[1] +
                    "\r\nWin1R=1\r\nLos1N=" + game[2] + "\r\nLos1R=2\r\nComments=note of " +
                    game[0] + "\r\n";
        }
        test::WriteFile(CataloguePath(), text);
        Open();
    }
    // The move journal lives beside the catalogue in the test's folder; the interrupted-batch test
    // reads it back to check the batch's state.
    std::string Journal() const { return test::ReadFile(folder.path() / "Replays.moves"); }
    // The first two entries named as the Windows program writes them, "C:\\rep1.rep" and, in
    // another case than the file's, "C:\\ASDF.REP": drive C: of the Wine prefix is the replays
    // folder.
    void NameTheWindowsWay() {
        fs::create_directories(folder.path() / "wine" / "dosdevices");
        fs::create_directory_symlink(replays, folder.path() / "wine" / "dosdevices" / "c:");
        std::string text = test::ReadFile(CataloguePath());
        for (const auto& [local, windows] :
             {std::pair<std::string, std::string>{replays + "/rep1.rep", "C:\\rep1.rep"},
              {replays + "/asdf.rep", "C:\\ASDF.REP"}})
            text.replace(text.find(local), local.size(), windows);
        test::WriteFile(CataloguePath(), text);
    }
    // Folder whose dosdevices hold the c: link; tests set WINEPREFIX to it so that Windows names
    // resolve.
    std::string WinePrefix() const { return (folder.path() / "wine").string(); }
};

// Copies every cell of a table's model as display text, row by row, so checks can index
// [row][column]; in the preview, column 1 holds the new path and column 2 the state text.
std::vector<std::vector<QString>> Rows(const QTableView& table) {
    std::vector<std::vector<QString>> rows;
    const QAbstractItemModel& model = *table.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < model.columnCount(); ++column)
            rows.back().push_back(model.index(row, column).data().toString());
    }
    return rows;
}

TEST(RenameFiles, FilesAreRenamedUndoneAndRedoneThroughTheWindowUnderAFilterAndASort) {
    Window w;
    // Only the Fighting Spirit games are shown, sorted by rating: the list's first row is the
    // catalogue's third.
    w.form->FilterChanged(QStringLiteral("map:fighting"));
    // Under the filter the ratings are 9 (rep1.rep) and 7 (ggwp (3).rep); the sort puts the 7
    // first.
    w.form->ReplayListHeaderClick(kColRating);
    // The handler runs while the dialog is open, and its return value becomes the dialog's result;
    // Rejected still leaves renames that were applied in place.
    w.prompter.dialogs.push_back([&](QDialog& dialog) {
        auto& form = dynamic_cast<RenameFilesForm&>(dialog);
        form.TemplateBox->setEditText(QStringLiteral("{map}/{winners} vs {losers}"));
        const auto preview = Rows(*form.Preview);
        EXPECT_EQ(preview.size(), 2u) << "the shown rows only, none being selected";
        for (const auto& row : preview) {
            EXPECT_EQ(row[2], "will move");
            EXPECT_TRUE(row[1].startsWith(QString::fromStdString(w.replays) + "/Fighting Spirit/"));
        }
        EXPECT_TRUE(form.ApplyBtn->isEnabled());
        form.ApplyBtn->click();
        EXPECT_TRUE(fs::exists(w.replays + "/Fighting Spirit/Flash vs Jaedong.rep"));
        EXPECT_TRUE(fs::exists(w.replays + "/Fighting Spirit/Jaedong vs Flash.rep"));
        EXPECT_FALSE(fs::exists(w.replays + "/rep1.rep"));
        EXPECT_TRUE(fs::exists(w.replays + "/asdf.rep")) << "hidden by the filter: not touched";
        EXPECT_EQ(Rows(*form.Preview)[0][2], "unchanged") << "the preview follows the files";

        EXPECT_TRUE(form.UndoBtn->isEnabled());
        form.UndoBtn->click();
        EXPECT_TRUE(fs::exists(w.replays + "/rep1.rep"));
        EXPECT_TRUE(fs::exists(w.replays + "/ggwp (3).rep"));
        EXPECT_FALSE(fs::exists(w.replays + "/Fighting Spirit")) << "the folder it made is gone";

        // Applied a second time so that the dialog closes with the files moved; the catalogue
        // checks after the dialog rely on this.
        form.ApplyBtn->click();  // again
        return QDialog::Rejected;
    });
    w.form->RenameFilesAction->trigger();
    // An empty queue shows that the handler ran, so the action really opened the dialog.
    ASSERT_TRUE(w.prompter.dialogs.empty());
    // The template used is offered first next time, before the ones offered to everybody.
    w.prompter.dialogs.push_back([](QDialog& dialog) {
        auto& form = dynamic_cast<RenameFilesForm&>(dialog);
        EXPECT_EQ(form.TemplateBox->itemText(0), "{map}/{winners} vs {losers}");
        // One remembered template ahead of all the default ones.
        EXPECT_EQ(form.TemplateBox->count(), 1 + RenameFilesForm::DefaultTemplates().size());
        return QDialog::Rejected;
    });
    w.form->RenameFilesAction->trigger();
    ASSERT_TRUE(w.prompter.dialogs.empty());
    // The sort put the rows in a new order: each entry is found by its note.
    const auto nameOf = [&w](const std::string& note) {
        for (std::size_t row = 0; row < w.catalogue().size(); ++row)
            if (w.catalogue().Entry(row).Comments == "note of " + note)
                return w.catalogue().Entry(row).FileName;
        return std::string();
    };
    EXPECT_EQ(nameOf("rep1.rep"), w.replays + "/Fighting Spirit/Flash vs Jaedong.rep");
    EXPECT_EQ(nameOf("asdf.rep"), w.replays + "/asdf.rep");
    EXPECT_EQ(nameOf("ggwp (3).rep"), w.replays + "/Fighting Spirit/Jaedong vs Flash.rep");
    // The saved file carries the new name, so Apply also saved the catalogue.
    const std::string saved = w.CatalogueText();
    EXPECT_NE(saved.find("Fighting Spirit/Jaedong vs Flash.rep"), std::string::npos) << "saved";

    // Later, from the list's menu: the last batch goes back.
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->UndoRenameAction->trigger();
    // Undo restores both the entry's name and the file on disk.
    EXPECT_EQ(nameOf("rep1.rep"), w.replays + "/rep1.rep");
    EXPECT_TRUE(fs::exists(w.replays + "/rep1.rep"));
}

TEST(RenameFiles, ABadTemplateSaysWhyAndNothingCanBeApplied) {
    Window w;
    w.prompter.dialogs.push_back([](QDialog& dialog) {
        auto& form = dynamic_cast<RenameFilesForm&>(dialog);
        form.TemplateBox->setEditText(QStringLiteral("{date}/{nope}"));
        // The message counts characters from one: {nope} starts at offset 7 of "{date}/{nope}"
        // (see the parser test) and is reported as character 8.
        EXPECT_EQ(form.TemplateError->text(), "there is no field {nope} (at character 8)");
        EXPECT_FALSE(form.ApplyBtn->isEnabled());
        EXPECT_EQ(form.Preview->model()->rowCount(), 0);
        // {original} maps each file to its present name, so nothing would move and Apply stays off
        // even though no error is shown.
        form.TemplateBox->setEditText(QStringLiteral("{original}"));
        EXPECT_TRUE(form.TemplateError->text().isEmpty());
        EXPECT_FALSE(form.ApplyBtn->isEnabled()) << "every file keeps its name";
        return QDialog::Rejected;
    });
    // F2 on the replay list opens the same dialog as the menu action; the empty queue afterwards
    // proves it.
    QTest::keyClick(w.form->ReplayList, Qt::Key_F2);  // the key opens it too
    EXPECT_TRUE(w.prompter.dialogs.empty());
}

// Entries written the Windows way name the new local paths once their files move, and an
// export of them names the files where they are now.
TEST(RenameFiles, EntriesNamedTheWindowsWayGetTheLocalPathsAndExportsNameTheNewOnes) {
    Window w;
    w.NameTheWindowsWay();
    // WINEPREFIX points at the folder whose c: link leads to the replays, for as long as the guard
    // lives.
    test::ScopedEnv wine("WINEPREFIX", w.WinePrefix().c_str());
    // Reopened so that the catalogue rewritten by NameTheWindowsWay is read with the prefix set.
    w.Open();
    // Until its file moves, an entry keeps its Windows name, in its own case.
    ASSERT_EQ(w.FileNames()[1], "C:\\ASDF.REP");
    // Only the selected rows are offered for renaming; row 3, other.rep, stays out.
    w.Select({0, 1, 2});
    w.prompter.dialogs.push_back([](QDialog& dialog) {
        auto& form = dynamic_cast<RenameFilesForm&>(dialog);
        form.TemplateBox->setEditText(QStringLiteral("sorted/{original}"));
        // The rows named C:\... show "will move" too, so their Windows names were resolved to the
        // replay files through the prefix.
        for (const auto& row : Rows(*form.Preview)) EXPECT_EQ(row[2], "will move");
        form.ApplyBtn->click();
        return QDialog::Rejected;
    });
    w.form->RenameFilesAction->trigger();
    ASSERT_TRUE(w.prompter.dialogs.empty());
    const std::vector<std::string> moved = {w.replays + "/sorted/rep1.rep",
                                            w.replays + "/sorted/asdf.rep",
                                            w.replays + "/sorted/ggwp (3).rep"};
    for (std::size_t row = 0; row < moved.size(); ++row) {
        EXPECT_EQ(w.FileNames()[row], moved[row]);
        // Each moved file still starts with the "replay " text the fixture wrote, so the bytes
        // travelled with the name.
        EXPECT_EQ(test::ReadFile(moved[row]).substr(0, 7), "replay ");
    }
    EXPECT_NE(w.CatalogueText().find("FileName=" + moved[1] + "\r\n"), std::string::npos);

    const std::string rif = w.replays + "/moved.rif";
    // Row 3 is included unmoved, so the export mixes moved and untouched entries.
    w.Select({0, 1, 3});
    w.prompter.files.push_back(QString::fromStdString(rif));
    w.form->ExportBtnClick();
    const std::string text = test::ReadFile(rif);
    // The exported text holds the selected rows 0, 1 and 3, in that order.
    EXPECT_EQ(test::Headers(text), "[0][1][3]");
    // Relative to the entry file, with Windows' separators.
    for (const char* name : {"sorted\\rep1.rep", "sorted\\asdf.rep", "other.rep"})
        EXPECT_NE(text.find(std::string("FileName=") + name + "\r\n"), std::string::npos)
            << name << " in\n"
            << text;
}

TEST(RenameFiles, ABatchCutShortIsFinishedOrUndoneAtTheNextStart) {
    // Each combination of answer (finish or undo) and naming (local or Windows) runs in a fresh
    // window and folder.
    for (const auto& [finish, windowsNames] :
         {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
        SCOPED_TRACE(::testing::Message() << (finish ? "finished" : "undone")
                                          << (windowsNames ? ", named the Windows way" : ""));
        Window w;
        const std::string a = w.replays + "/rep1.rep", b = w.replays + "/asdf.rep";
        if (windowsNames) w.NameTheWindowsWay();
        test::ScopedEnv wine("WINEPREFIX", w.WinePrefix().c_str());
        const std::string a2 = w.replays + "/sorted/a.rep", b2 = w.replays + "/sorted/b.rep";
        // The crash came after the first file moved, before the catalogue was saved.
        fs::create_directories(w.replays + "/sorted");
        // Only a has moved; b is still at its first path, which matches a journal whose single
        // done line is for move 0.
        fs::rename(a, a2);
        // The journal records the moves of a and b, the sorted folder, and completion of move 0
        // only.
        test::WriteFile(w.folder.path() / "Replays.moves",
                        journal::BatchLine(1, 2) + journal::MoveLine(0, a, a2) +
                            journal::MoveLine(1, b, b2) +
                            journal::FolderLine(w.replays + "/sorted") + journal::DoneLine(0));
        // Queued before Open because the question about the interrupted batch comes while opening;
        // Yes finishes the batch and No undoes it.
        w.prompter.answers.push_back(finish ? QMessageBox::Yes : QMessageBox::No);
        w.Open();
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        EXPECT_NE(w.prompter.messages[0].text.indexOf("interrupted: 1 of its 2 files have moved"),
                  -1)
            << w.prompter.messages[0].text.toStdString();
        EXPECT_EQ(w.FileNames()[0], finish ? a2 : a);
        // A file that never moved keeps its entry's name as it was.
        EXPECT_EQ(w.FileNames()[1], finish ? b2 : windowsNames ? "C:\\ASDF.REP" : b);
        // Finishing moves b as well; undoing brings a back to its first path.
        EXPECT_EQ(fs::exists(b2), finish);
        EXPECT_EQ(fs::exists(a), !finish);
        EXPECT_EQ(w.catalogue().Entry(1).Comments, "note of asdf.rep");
        // The batch is settled in the journal, which is why the next start below has nothing to
        // ask.
        EXPECT_FALSE(ReadJournal(w.Journal()).Batches[0].Interrupted());

        // The next start asks nothing.
        w.prompter.messages.clear();
        w.Open();
        EXPECT_TRUE(w.prompter.messages.empty());
        EXPECT_EQ(w.FileNames()[0], finish ? a2 : a);
    }
}

}  // namespace
}  // namespace tallowin
