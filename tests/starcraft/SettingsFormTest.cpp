/*
 * Tests the StarCraft settings dialog: its versions box, its two rating colour buttons with their
 * shared colour grid menu, and its read-replay-facts check box. The first tests build the form
 * through `Dialog`, over a catalogue file in a temporary folder, and drive it directly. A
 * FakePrompter stands in for every message box, name prompt, file dialog and colour dialog: it
 * answers from queued values and records each request. The later tests open the dialog through the
 * main window's SettingsBtnClick with a queued dialog callback. They then check what OK or Cancel
 * left in the catalogue file, the window's settings and its versions menu.
 */
#include "starcraft/StarcraftSettingsForm.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "catalogue/CatalogueFile.h"
#include "starcraft/ColorGrid.h"
#include "starcraft/StarcraftWindow.h"
#include "starcraft/VersionsBox.h"
#include "starcraft/WatchFoldersBox.h"
#include "support/FailingWriter.h"
#include "support/FakePrompter.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

// Four versions, one for each shape of value: a folder and a registry file, a folder only, neither
// side, and a value with no bar. The last is read as a registry file alone. The settings section
// gives a start colour of 255 and an end colour of 0, which the window tests compare against after
// Cancel.
const std::string kVersions =
    "[\xA9Versions\xA9]\r\n"
    "Classic=/v/classic|/v/classic.reg\r\n"
    "FolderOnly=/v/folder|\r\n"
    "Empty=|\r\n"
    "NoBar=/v/nobar.reg\r\n"
    "[\xA9Settings\xA9]\r\nStartColor=255\r\nEndColor=0\r\n";

// The dialog on a catalogue file of its own; OK hands the choices to `store`.
struct Dialog {
    test::TempFolder folder;
    // Queued answers stand in for the user: texts for name prompts, files for browse dialogs,
    // answers for questions and colors for the colour dialog. An empty queue acts as a cancelled
    // dialog.
    test::FakePrompter prompter;
    // The catalogue path is handed to the form, and `ReadFile` checks it to show that nothing is
    // written before OK.
    std::string file = (folder.path() / "Replays.dat").string();
    std::unique_ptr<TStarcraftSettingsForm> form;

    // An empty `text` writes no file, so the form opens on a missing catalogue. The settings give
    // the game folder "/games/sc/", where the browse dialogs start when a version has no paths.
    // They also give a start colour of 0x10 and an end colour of 0x20.
    explicit Dialog(const std::string& text = kVersions, StoreSettingsChoices store = {}) {
        if (!text.empty()) test::WriteFile(file, text);
        form = std::make_unique<TStarcraftSettingsForm>(
            StarcraftSettings{file, "/games/sc/", 0x10, 0x20}, prompter, std::move(store));
    }
    void Select(int row) {
        // ClearAndSelect selects the row as well as making it current, which is what the versions
        // box reacts to when it fills the two path fields.
        form->VersionBox->VersionsList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    // The versions as the dialog holds them (nothing is written before OK).
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const StoredVersion& version : form->VersionBox->Versions())
            names.push_back(version.Name);
        return names;
    }
    // "(none)" tells a missing version apart from an emptied one, whose value is "|".
    std::string Value(const std::string& name) const {
        for (const StoredVersion& version : form->VersionBox->Versions())
            if (version.Name == name) return version.Value;
        return "(none)";
    }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form->VersionBox->VersionsList->count(); ++i)
            items << form->VersionBox->VersionsList->item(i)->text();
        return items;
    }
    // Enabled state of: FolderEdit, FolderBrowseBtn, RegFileEdit, FileBrowseBtn, DeleteBtn,
    // AddBtn, OKBtn.
    std::string States() const {
        std::string out;
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 form->VersionBox->FolderEdit, form->VersionBox->FolderBrowseBtn,
                 form->VersionBox->RegFileEdit, form->VersionBox->FileBrowseBtn,
                 form->VersionBox->DeleteBtn, form->VersionBox->AddBtn, form->OKBtn})
            out += w->isEnabled() ? '1' : '0';
        return out;
    }
};

// With nothing selected, only Add and OK are enabled. A PickedCell of -1 means that the button's
// colour did not come from a grid cell.
TEST(SettingsForm, OpensWithTheVersionsOfTheFileAndNothingSelected) {
    Dialog d;
    EXPECT_EQ(d.form->windowTitle(), "Settings");
    EXPECT_EQ(d.Items(), (QStringList{"Classic", "FolderOnly", "Empty", "NoBar"}));
    EXPECT_TRUE(d.form->VersionBox->VersionsList->selectedItems().isEmpty());
    EXPECT_EQ(d.States(), "0000011");
    EXPECT_EQ(d.form->VersionBox->FolderEdit->text(), "");
    EXPECT_TRUE(d.form->VersionBox->FolderEdit->isReadOnly() &&
                d.form->VersionBox->RegFileEdit->isReadOnly());
    EXPECT_TRUE(d.form->OKBtn->isDefault());
    EXPECT_EQ(d.form->StartColorBtn->text(), "Rating Start Color");
    EXPECT_EQ(d.form->EndColorBtn->text(), "Rating End Color");
    EXPECT_EQ(d.form->StartColorBtn->PickedColor, 0x10u);
    EXPECT_EQ(d.form->EndColorBtn->PickedColor, 0x20u);
    EXPECT_EQ(d.form->StartColorBtn->PickedCell, -1);
    EXPECT_EQ(d.form->EndColorBtn->PickedCell, -1);
}

// Row 2's value "|" splits into two empty fields and disables Add and OK. Row 1's value has
// nothing after the bar, and row 3's value has no bar, so it is all registry file.
TEST(SettingsForm, SelectingShowsTheSplitValueAndAnEmptyVersionBlocksAddAndOK) {
    Dialog d;
    const struct {
        int row;
        const char* folder;
        const char* file;
        const char* states;
    } cases[] = {
        {0, "/v/classic", "/v/classic.reg", "1111111"},
        {1, "/v/folder", "", "1111111"},
        {2, "", "", "1111100"},
        {3, "", "/v/nobar.reg", "1111111"},
    };
    for (const auto& c : cases) {
        d.Select(c.row);
        EXPECT_EQ(d.form->VersionBox->FolderEdit->text(), c.folder) << c.row;
        EXPECT_EQ(d.form->VersionBox->RegFileEdit->text(), c.file) << c.row;
        EXPECT_EQ(d.States(), c.states) << c.row;
    }
}

// A new version gets the value "|", empty on both sides, so Add and OK are disabled (1111100)
// until a path is chosen. It is listed after the four versions from the file, at row 4.
TEST(SettingsForm, AddListsTheNewVersionEmptyAndSelectsIt) {
    Dialog d;
    d.prompter.texts.push_back(QString("Brood War 1.16"));
    d.form->VersionBox->AddBtnClick();
    ASSERT_EQ(d.prompter.textRequests.size(), 1u);
    EXPECT_EQ(d.prompter.textRequests[0].title, "Version Name");
    EXPECT_EQ(d.prompter.textRequests[0].label, "Please enter a unique name for this version");
    EXPECT_EQ(d.prompter.textRequests[0].text, "");
    EXPECT_EQ(d.Names().back(), "Brood War 1.16");
    EXPECT_EQ(d.Value("Brood War 1.16"), "|");
    EXPECT_TRUE(d.prompter.messages.empty());
    EXPECT_EQ(d.form->VersionBox->VersionsList->currentRow(), 4);
    EXPECT_EQ(d.States(), "1111100");
    EXPECT_EQ(test::ReadFile(d.file), kVersions);  // written only by OK
}

// A cancelled prompt (no value), an empty name, and "classic" and "EMPTY" are all dropped. The
// last two match existing names without regard to case. None of them adds a version or shows a
// message.
TEST(SettingsForm, EmptyDuplicateAndCancelledNamesAreDroppedSilently) {
    Dialog d;
    ASSERT_EQ(d.Names().size(), 4u);
    for (const std::optional<QString>& typed :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("classic"),
          std::optional<QString>("EMPTY")}) {
        d.prompter.texts.push_back(typed);
        d.form->VersionBox->AddBtnClick();
    }
    EXPECT_EQ(d.Names().size(), 4u);
    EXPECT_EQ(d.form->VersionBox->VersionsList->count(), 4);
    EXPECT_TRUE(d.prompter.messages.empty());
}

// Messages are cleared for each case, so each refused name must give exactly one warning, titled
// like the prompt.
TEST(SettingsForm, NamesTheFileCannotHoldAreRefusedWithTheReason) {
    Dialog d;
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"a=b", "A version name cannot contain \"=\", \"[\" or \"]\"."},
        {"[x]", "A version name cannot contain \"=\", \"[\" or \"]\"."},
        {"two\nlines", "A version name cannot contain a line break."},
        {" 1.08", "A version name cannot begin or end with a blank."},
        {"1.08 ", "A version name cannot begin or end with a blank."},
    };
    for (const auto& c : cases) {
        d.prompter.messages.clear();
        d.prompter.texts.push_back(QString(c.name));
        d.form->VersionBox->AddBtnClick();
        ASSERT_EQ(d.prompter.messages.size(), 1u) << c.name;
        EXPECT_EQ(d.prompter.messages[0].text, c.message) << c.name;
        EXPECT_EQ(d.prompter.messages[0].icon, Prompter::Icon::Warning) << c.name;
        EXPECT_EQ(d.prompter.messages[0].title, "Version Name") << c.name;
    }
    EXPECT_EQ(d.Names().size(), 4u);
    EXPECT_EQ(d.form->VersionBox->VersionsList->count(), 4);
}

// The first No leaves all four versions. The Yes that follows removes FolderOnly, at row 1, from
// the dialog's list and versions and clears the selection, so the states fall back to 0000011.
TEST(SettingsForm, DeleteAsksAndOnYesRemovesTheVersionFromFileAndList) {
    Dialog d;
    d.Select(1);
    d.prompter.answers.push_back(QMessageBox::No);
    d.form->VersionBox->DeleteBtnClick();
    ASSERT_EQ(d.prompter.messages.size(), 1u);
    const auto& question = d.prompter.messages[0];
    EXPECT_EQ(question.text, "Are you sure wish to delete this version?");
    EXPECT_EQ(question.title, "Error");
    EXPECT_EQ(question.icon, Prompter::Icon::Error);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(d.Names().size(), 4u);

    d.prompter.answers.push_back(QMessageBox::Yes);
    d.form->VersionBox->DeleteBtnClick();
    EXPECT_EQ(d.Names(), (std::vector<std::string>{"Classic", "Empty", "NoBar"}));
    EXPECT_EQ(d.Items(), (QStringList{"Classic", "Empty", "NoBar"}));
    EXPECT_TRUE(d.form->VersionBox->VersionsList->selectedItems().isEmpty());
    EXPECT_EQ(d.form->VersionBox->FolderEdit->text(), "");
    EXPECT_EQ(d.States(), "0000011");
}

TEST(SettingsForm, BrowseButtonsStartWhereTheFieldPointsOrAtTheGameAndWriteTheChoice) {
    Dialog d;
    d.Select(2);  // Empty: both dialogs start in the game's folder
    // Queued in order: the first answers the folder dialog and the second answers the registry
    // file dialog.
    d.prompter.files = {QString("/v/new"), QString("/v/regs/new.reg")};
    d.form->VersionBox->FolderBrowseBtnClick();
    // Choosing a folder rewrites only the part before the bar, and the file dialog then fills the
    // part after it.
    EXPECT_EQ(d.Value("Empty"), "/v/new|");
    d.form->VersionBox->FileBrowseBtnClick();
    EXPECT_EQ(d.Value("Empty"), "/v/new|/v/regs/new.reg");
    ASSERT_EQ(d.prompter.fileRequests.size(), 2u);
    EXPECT_EQ(d.prompter.fileRequests[0].folder, "/games/sc/");
    EXPECT_EQ(d.prompter.fileRequests[1].folder, "/games/sc/");
    // Only the registry dialog is filtered to .reg files.
    EXPECT_EQ(d.prompter.fileRequests[1].filter, "Registry Files (*.reg)");
    EXPECT_EQ(d.form->VersionBox->FolderEdit->text(), "/v/new");
    EXPECT_EQ(d.form->VersionBox->RegFileEdit->text(), "/v/regs/new.reg");
    EXPECT_EQ(d.States(), "1111111");

    // Now they start in the folder shown and in the registry file's folder; cancelling
    // changes nothing.
    d.form->VersionBox->FolderBrowseBtnClick();
    // The file queue is now empty, so both dialogs count as cancelled. The file dialog starts in
    // "/v/regs/", the registry file's folder with a trailing separator, not in the file itself.
    d.form->VersionBox->FileBrowseBtnClick();
    EXPECT_EQ(d.prompter.fileRequests[2].folder, "/v/new");
    EXPECT_EQ(d.prompter.fileRequests[3].folder, "/v/regs/");
    EXPECT_EQ(d.Value("Empty"), "/v/new|/v/regs/new.reg");
}

// The fields are read-only: typing 'A' changes nothing. Backspace on FolderOnly's folder leaves
// "|", which disables Add and OK again.
TEST(SettingsForm, BackspaceAndDeleteEmptyTheReadOnlyFieldsAndOtherKeysDoNothing) {
    Dialog d;
    d.Select(1);  // FolderOnly: no registry file
    QTest::keyClick(d.form->VersionBox->FolderEdit, Qt::Key_A);
    EXPECT_EQ(d.Value("FolderOnly"), "/v/folder|");
    QTest::keyClick(d.form->VersionBox->FolderEdit, Qt::Key_Backspace);
    EXPECT_EQ(d.Value("FolderOnly"), "|");
    EXPECT_EQ(d.form->VersionBox->FolderEdit->text(), "");
    EXPECT_EQ(d.States(), "1111100");

    d.Select(0);
    // Delete clears Classic's registry file but keeps its folder, so the version is not empty and
    // every widget stays enabled.
    QTest::keyClick(d.form->VersionBox->RegFileEdit, Qt::Key_Delete);
    EXPECT_EQ(d.Value("Classic"), "/v/classic|");
    EXPECT_EQ(d.form->VersionBox->RegFileEdit->text(), "");
    EXPECT_EQ(d.States(), "1111111");
}

// The store callback gets the choices on each OK. Its return value decides whether the dialog may
// close, and it is false for the first OK.
TEST(SettingsForm, OKHandsOverWhatChangedAndStaysOpenWhenItCannotBeStored) {
    std::vector<OtherOptions> handed;
    bool storable = false;
    Dialog d(kVersions, [&](const OtherOptions& options) {
        handed.push_back(options);
        return storable;
    });
    d.prompter.texts.push_back(QString("New"));
    d.form->VersionBox->AddBtnClick();
    d.prompter.files.push_back(QString("/v/new"));
    d.form->VersionBox->FolderBrowseBtnClick();
    d.Select(3);  // NoBar
    d.prompter.answers.push_back(QMessageBox::Yes);
    d.form->VersionBox->DeleteBtnClick();
    d.Select(0);  // Classic
    QTest::keyClick(d.form->VersionBox->RegFileEdit, Qt::Key_Delete);
    d.form->ReadReplayFactsCheck->setChecked(true);
    // Adding, browsing, deleting and clearing a field all stay in the dialog until OK.
    EXPECT_EQ(test::ReadFile(d.file), kVersions);

    d.form->OKBtnClick();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_NE(d.form->result(), QDialog::Accepted);  // the store said why; the choices stay
    // The dialog keeps its own list after a refused store: NoBar stays deleted and New stays
    // added.
    EXPECT_EQ(d.Names(), (std::vector<std::string>{"Classic", "FolderOnly", "Empty", "New"}));
    const VersionChanges& versions = handed[0].Versions;
    // Written holds only the versions that were changed or added: Classic lost its registry file
    // and New got a folder. FolderOnly and Empty are untouched and so are left out, while NoBar,
    // which was deleted, goes to Removed.
    EXPECT_EQ(versions.Written,
              (std::vector<StoredVersion>{{"Classic", "/v/classic|"}, {"New", "/v/new|"}}));
    EXPECT_EQ(versions.Removed, std::vector<std::string>{"NoBar"});
    EXPECT_TRUE(handed[0].ReadReplayFacts);
    EXPECT_EQ(handed[0].Colors.Start, 0x10u);

    storable = true;
    // The same choices are handed over again, and this time the store accepts them, so the dialog
    // closes with Accepted.
    d.form->OKBtnClick();
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_EQ(d.form->result(), QDialog::Accepted);
    EXPECT_EQ(d.prompter.messages.size(), 1u);  // only the question of Delete
}

// The menu has three actions: the grid's own action, a separator and More Colors. The grid's 40
// cells each carry a colour name as a tooltip.
TEST(SettingsForm, ColourMenuHasFortyNamedCellsAndMoreColors) {
    Dialog d;
    const QList<QAction*> items = d.form->FormatBackground->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), "&More Colors...");
    const ColorGrid& grid = *d.form->BackgroundColor;
    const struct {
        int cell;
        const char* name;
    } cases[] = {{0, "Black"}, {9, "Orange"}, {15, "Gray-50%"}, {31, "Gray-25%"}, {39, "White"}};
    for (const auto& c : cases) {
        // CellAt must give back the cell whose centre it is asked about, so hit testing and
        // drawing agree on the layout.
        EXPECT_EQ(grid.ToolTipAt(grid.CellRect(c.cell).center()), c.name) << c.cell;
        EXPECT_EQ(grid.CellAt(grid.CellRect(c.cell).center()), c.cell);
    }
    // The top-left corner lies outside every cell, so it gives -1 and no tooltip.
    EXPECT_EQ(grid.CellAt(QPoint(0, 0)), -1);
    EXPECT_EQ(grid.ToolTipAt(QPoint(0, 0)), "");
}

TEST(SettingsForm, PickedCellStaysHighlightedWhileMoreColorsDecidesTheColour) {
    Dialog d;
    d.form->show();
    ColorGrid& grid = *d.form->BackgroundColor;
    // A click on a colour button drops the shared menu and records that button as its owner, so a
    // pick goes to that button.
    QTest::mouseClick(d.form->StartColorBtn, Qt::LeftButton);
    EXPECT_TRUE(d.form->FormatBackground->isVisible());
    EXPECT_EQ(d.form->MenuOwner(), d.form->StartColorBtn);
    EXPECT_EQ(grid.Highlighted(), -1);
    // Picking cell 9 closes the menu and stores the colour with red in the lowest byte.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(9).center());
    EXPECT_FALSE(d.form->FormatBackground->isVisible());
    EXPECT_EQ(d.form->StartColorBtn->PickedColor, 0x0063FFu);  // red FF, green 63, blue 00
    EXPECT_EQ(d.form->StartColorBtn->PickedCell, 9);

    QTest::mouseClick(d.form->StartColorBtn, Qt::LeftButton);
    // Reopening the menu for the same button highlights the cell that button picked before.
    EXPECT_EQ(grid.Highlighted(), 9);
    d.prompter.colors.push_back(QColor(1, 2, 3));
    d.form->MoreColorsBtn->trigger();
    ASSERT_EQ(d.prompter.colorPresets.size(), 1u);
    // The colour dialog starts from the button's current colour. Choosing QColor(1, 2, 3) stores
    // 0x030201: blue, green and red from high byte to low. PickedCell keeps 9.
    EXPECT_EQ(d.prompter.colorPresets[0], QColor(0xFF, 0x63, 0x00));
    EXPECT_EQ(d.form->StartColorBtn->PickedColor, 0x030201u);
    EXPECT_EQ(d.form->StartColorBtn->PickedCell, 9);

    // Dropping the menu again for the same button keeps the highlight on its pick.
    d.form->DropFormatBackground(d.form->StartColorBtn);
    EXPECT_EQ(grid.Highlighted(), 9);
    d.form->FormatBackground->close();
    // The other button has its own pick; a cancelled colour dialog changes nothing.
    d.form->DropFormatBackground(d.form->EndColorBtn);
    EXPECT_EQ(grid.Highlighted(), -1);
    // The colour queue is empty, so the dialog is cancelled. Its preset is QColor(0x20, 0, 0),
    // from the end colour 0x20 with red in the low byte.
    d.form->MoreColorsBtn->trigger();
    EXPECT_EQ(d.prompter.colorPresets.back(), QColor(0x20, 0, 0));
    EXPECT_EQ(d.form->EndColorBtn->PickedColor, 0x20u);
    d.form->FormatBackground->close();
    // Colors() reads the picked colour of each button.
    EXPECT_EQ(d.form->Colors().Start, 0x030201u);
    EXPECT_EQ(d.form->Colors().End, 0x20u);
}

TEST(SettingsForm, ColourCellsCanBePickedWithTheKeyboard) {
    Dialog d;
    d.form->show();
    // The pick is set directly, so the keyboard starts from cell 9, which is row 1, column 1 of
    // the eight-column grid.
    d.form->EndColorBtn->PickedCell = 9;
    d.form->DropFormatBackground(d.form->EndColorBtn);
    ColorGrid& grid = *d.form->BackgroundColor;
    // The keys start from the picked cell and wrap within a row.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left})
        QTest::keyClick(&grid, key);
    QTest::keyClick(&grid, Qt::Key_Return);
    // 23 is 2 × 8 + 7. The two Left presses go from column 1 to column 0 and then wrap to column 7
    // of the same row.
    EXPECT_EQ(d.form->EndColorBtn->PickedCell, 23);  // row 2, column 7
    EXPECT_EQ(d.form->EndColorBtn->PickedColor, 0x949494u);
    EXPECT_FALSE(d.form->FormatBackground->isVisible());
}

TEST(SettingsForm, ReadReplayFactsCheckBoxShowsTheSettingUnderTheColours) {
    for (const bool on : {false, true}) {
        test::TempFolder folder;
        test::FakePrompter prompter;
        // The fifth settings value is the read-replay-facts flag, which both the check box and
        // Options() reflect.
        TStarcraftSettingsForm form(
            StarcraftSettings{(folder.path() / "Replays.dat").string(), "/games/sc/", 1, 2, on},
            prompter);
        const QCheckBox* check = form.ReadReplayFactsCheck;
        EXPECT_EQ(check->text(), "Read game facts from replay files");
        EXPECT_EQ(check->isChecked(), on);
        EXPECT_EQ(form.Options().ReadReplayFacts, on);
        form.show();
        // The box lies below the colour buttons, ends above OK, fits inside the dialog and is not
        // narrower than its size hint.
        EXPECT_GT(check->y(), form.StartColorBtn->geometry().bottom());
        EXPECT_LT(check->geometry().bottom(), form.OKBtn->y());
        EXPECT_TRUE(form.rect().contains(check->geometry()));
        EXPECT_GE(check->width(), check->sizeHint().width());  // the text is not cut
    }
}

// Through the main window: what OK and Cancel leave in the file, the window and its menu.

QStringList MenuCaptions(const TMainForm& form) {
    QStringList captions;
    // One caption for each action of the window's versions menu, in menu order.
    for (const QAction* item : form.VersionsMenu->actions()) captions << item->text();
    return captions;
}

TStarcraftSettingsForm& Settings(QDialog& dialog) {
    // A reference dynamic_cast throws std::bad_cast if the dialog is not a settings form, which
    // fails the test instead of letting it reach a wrong type.
    return dynamic_cast<TStarcraftSettingsForm&>(dialog);
}

// A disk that takes the catalogue file as it is and a little more: one of the dialog's keys
// fits, all of them do not. Nothing of the dialog's may then be stored, in the file or the
// window, and the error is the one every save shows.
TEST(SettingsDialog, AFailedWriteStoresNothingAndKeepsTheDialogOpen) {
    // Later{} holds back the opening, so the failing writer can be put in place before Open reads
    // the catalogue.
    test::MainWindow w(test::MainWindow::Later{});
    test::WriteFile(w.CataloguePath(), kVersions);
    // The budget lets the catalogue text through plus 40 bytes: room for one new key, but not for
    // all the keys the dialog changes.
    test::FailingWriter disk(kVersions.size() + 40);
    w.services.fileWriter = &disk;
    w.Open();
    const fs::path watched = w.folder.path() / "watched";
    fs::create_directories(watched);

    bool stayedOpen = false;
    w.prompter.files.push_back(QString::fromStdString(watched.string()));
    // A queued dialog callback runs in place of the dialog's own event loop, and its return value
    // becomes the dialog's result.
    w.prompter.dialogs.push_back([&](QDialog& dialog) {
        TStarcraftSettingsForm& form = Settings(dialog);
        form.ReadReplayFactsCheck->setChecked(false);
        form.StartColorBtn->PickedColor = 0x123456;
        form.WatchBox->WatchCheck->setChecked(true);
        form.WatchBox->AddFolderBtnClick();
        form.OKBtn->click();
        stayedOpen = form.result() != QDialog::Accepted;
        // OK left the dialog open, so Cancel is needed to end it.
        form.CancelBtn->click();
        return form.result();
    });
    w.form->SettingsBtnClick();
    EXPECT_TRUE(stayedOpen);
    // The write error is the only message the first round shows.
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "Unable to write to " + w.CataloguePath().string() + ".");
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);
    // Nothing is kept: the file is unchanged, StartColor is still the file's 255, ReadReplayFacts
    // is still on, watching is off, and no folder watcher exists.
    EXPECT_EQ(w.CatalogueText(), kVersions);
    EXPECT_EQ(w.form->settings().StartColor, 255u);
    EXPECT_TRUE(w.form->settings().ReadReplayFacts);
    EXPECT_FALSE(w.form->settings().Watch.Watch);
    EXPECT_EQ(w.form->Watching(), nullptr);

    // With room on the disk the same choices go in, all of them.
    disk.budget = test::FailingWriter::kUnlimited;
    w.prompter.files.push_back(QString::fromStdString(watched.string()));
    w.prompter.dialogs.push_back([&](QDialog& dialog) {
        TStarcraftSettingsForm& form = Settings(dialog);
        form.ReadReplayFactsCheck->setChecked(false);
        form.StartColorBtn->PickedColor = 0x123456;
        form.WatchBox->WatchCheck->setChecked(true);
        form.WatchBox->AddFolderBtnClick();
        form.OKBtn->click();
        return form.result();
    });
    w.form->SettingsBtnClick();
    // The count is still 1, so the second round raises no new error.
    EXPECT_EQ(w.prompter.messages.size(), 1u);
    const std::string text = w.CatalogueText();
    // 1193046 is 0x123456 in decimal. The keys follow EndColor in this order, and the watched
    // folder is numbered from 1.
    EXPECT_NE(
        text.find("StartColor=1193046\r\nEndColor=0\r\nReadReplayFacts=0\r\nWatchFolders=1\r\n"
                  "WatchFolder1=" +
                  watched.string() + "\r\n"),
        std::string::npos)
        << text;
    EXPECT_FALSE(w.form->settings().ReadReplayFacts);
    // A stored watch setting starts a folder watcher at once.
    EXPECT_NE(w.form->Watching(), nullptr);
}

TEST(SettingsDialog, CancelDropsEveryChangeAndOKStoresThemAll) {
    test::StarcraftWindow w(kVersions);
    ASSERT_EQ(MenuCaptions(*w.form).size(), 4);
    // `closeWith` is a pointer to a member of the form. It picks Cancel or OK, so both rounds make
    // the same edits and differ only in how the dialog is closed.
    const auto edit = [&](QPushButton* TStarcraftSettingsForm::*closeWith) {
        w.prompter.texts.push_back(QString("Fresh"));
        w.prompter.dialogs.push_back([&w, closeWith](QDialog& dialog) {
            TStarcraftSettingsForm& form = Settings(dialog);
            form.VersionBox->AddBtnClick();
            // Row 0 is Classic, so the Delete that follows removes it.
            form.VersionBox->VersionsList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            w.prompter.answers.push_back(QMessageBox::Yes);
            form.VersionBox->DeleteBtnClick();
            form.StartColorBtn->PickedColor = 0x123456;
            form.EndColorBtn->PickedColor = 0x654321;
            (form.*closeWith)->click();
            return form.result();
        });
        w.form->SettingsBtnClick();
    };
    // After Cancel, the file, the menu and the start colour are those from kVersions.
    edit(&TStarcraftSettingsForm::CancelBtn);
    EXPECT_EQ(w.CatalogueText(), kVersions);
    EXPECT_EQ(MenuCaptions(*w.form),
              (QStringList{"Switch To \"Classic\"", "Switch To \"FolderOnly\"",
                           "Switch To \"Empty\"", "Switch To \"NoBar\""}));
    EXPECT_EQ(w.form->settings().StartColor, 255u);

    edit(&TStarcraftSettingsForm::OKBtn);
    // The new version comes after the remaining three, and Classic has gone from both the file and
    // the menu.
    EXPECT_EQ(ReadVersionNames(w.CataloguePath().string()),
              (std::vector<std::string>{"FolderOnly", "Empty", "NoBar", "Fresh"}));
    EXPECT_EQ(MenuCaptions(*w.form), (QStringList{"Switch To \"FolderOnly\"", "Switch To \"Empty\"",
                                                  "Switch To \"NoBar\"", "Switch To \"Fresh\""}));
    // 6636321 is 0x654321 in decimal.
    EXPECT_NE(w.CatalogueText().find("StartColor=1193046\r\nEndColor=6636321\r\n"),
              std::string::npos);
    EXPECT_EQ(w.form->settings().StartColor, 0x123456u);
    EXPECT_EQ(w.form->settings().EndColor, 0x654321u);
    // The replay list's delegate takes the new colours, so ratings are drawn with them without
    // reopening the window.
    EXPECT_EQ(w.form->ReplayList->Delegate().StartColor(), 0x123456u);
    EXPECT_EQ(w.form->ReplayList->Delegate().EndColor(), 0x654321u);
}

TEST(SettingsDialog, OnAFirstRunVersionsGoWhereTheFirstSaveWritesAndSurviveIt) {
    // No catalogue text is given, so the window starts with no list file name.
    test::StarcraftWindow w;
    ASSERT_TRUE(w.form->listFileName().empty());
    w.prompter.texts.push_back(QString("First"));
    w.prompter.files.push_back(QString("/v/first"));
    w.prompter.dialogs.push_back([&](QDialog& dialog) {
        TStarcraftSettingsForm& form = Settings(dialog);
        form.VersionBox->AddBtnClick();
        form.VersionBox->FolderBrowseBtnClick();
        form.OKBtn->click();
        return form.result();
    });
    w.form->SettingsBtnClick();
    EXPECT_EQ(MenuCaptions(*w.form), QStringList{"Switch To \"First\""});
    // The tooltip is the folder, a line break, and the empty registry path of the value
    // "/v/first|".
    EXPECT_EQ(w.form->VersionsMenu->actions()[0]->toolTip(), "/v/first\n");
    // Closing saves the list. The text must begin with the new version and still contain the
    // settings section.
    EXPECT_TRUE(w.form->close());
    const std::string text = w.CatalogueText();
    EXPECT_TRUE(text.starts_with("[\xA9Versions\xA9]\r\nFirst=/v/first|\r\n")) << text;
    EXPECT_NE(text.find("[\xA9Settings\xA9]"), std::string::npos);
}

TEST(SettingsDialog, ReadReplayFactsStandsInTheFileOnlyWhileOffAndSurvivesTheSave) {
    test::StarcraftWindow w(kVersions);
    // kVersions has no ReadReplayFacts key, and the setting is then on.
    EXPECT_TRUE(w.form->settings().ReadReplayFacts);  // on until the user turns it off
    const auto answer = [&](bool check, bool ok, bool* shownChecked = nullptr) {
        w.prompter.dialogs.push_back([=](QDialog& dialog) {
            TStarcraftSettingsForm& form = Settings(dialog);
            if (shownChecked) *shownChecked = form.ReadReplayFactsCheck->isChecked();
            form.ReadReplayFactsCheck->setChecked(check);
            (ok ? form.OKBtn : form.CancelBtn)->click();
            return form.result();
        });
        w.form->SettingsBtnClick();
    };

    bool shown = false;
    // The dialog showed the box checked, and Cancel drops the unchecking.
    answer(false, false, &shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.CatalogueText(), kVersions);  // Cancel writes nothing
    EXPECT_TRUE(w.form->settings().ReadReplayFacts);
    answer(true, true);
    // Neither the flag nor the colours changed, so the file stays identical.
    EXPECT_EQ(w.CatalogueText(), kVersions);  // OK with it on and the same colours: not a byte
    EXPECT_TRUE(w.form->settings().ReadReplayFacts);

    // Turning the flag off appends its key after EndColor.
    answer(false, true);
    EXPECT_TRUE(w.CatalogueText().ends_with("EndColor=0\r\nReadReplayFacts=0\r\n"))
        << w.CatalogueText();
    answer(true, true);
    // With the flag on again, the file equals kVersions.
    EXPECT_EQ(w.CatalogueText(), kVersions);  // turned on again: the key is gone at once
    answer(false, true);
    EXPECT_FALSE(w.form->settings().ReadReplayFacts);
    // The dialog shows the stored off state, and Cancel keeps it.
    answer(true, false, &shown);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(w.form->settings().ReadReplayFacts);

    EXPECT_TRUE(w.form->close());  // SaveList writes the settings section anew
    EXPECT_NE(w.CatalogueText().find("EndColor=0\r\nReadReplayFacts=0\r\n"), std::string::npos)
        << w.CatalogueText();
    // The flag is set on in memory, so LoadList can show that it reads the stored off state back
    // from the file.
    w.form->settings().ReadReplayFacts = true;
    w.form->LoadList();
    EXPECT_FALSE(w.form->settings().ReadReplayFacts);

    answer(true, true);
    // OK with the flag on removes the key.
    EXPECT_EQ(w.CatalogueText().find("ReadReplayFacts"), std::string::npos) << w.CatalogueText();
    EXPECT_TRUE(w.form->settings().ReadReplayFacts);
}

TEST(SettingsDialog, FormatMarksAndTheWatchCopyNameAreStoredOnlyWhenSet) {
    test::StarcraftWindow w(kVersions);
    const auto answer = [&](std::function<void(VersionsBox&)> edit) {
        w.prompter.dialogs.push_back([=](QDialog& dialog) {
            TStarcraftSettingsForm& form = Settings(dialog);
            edit(*form.VersionBox);
            form.OKBtn->click();
            return form.result();
        });
        w.form->SettingsBtnClick();
    };
    const auto select = [](VersionsBox& box, int row) {
        box.VersionsList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    };
    const auto mark = [](VersionsBox& box, int item) {
        // Sets the combo and then calls the handler, so the mark is attached to whichever version
        // is selected.
        box.FormatCombo->setCurrentIndex(item);
        box.FormatComboChange(item);  // as the user's choice signals it
    };

    // With nothing changed and the default copy name "!Watch.rep", the file stays identical.
    answer([](VersionsBox& box) {
        EXPECT_FALSE(box.FormatCombo->isEnabled()) << "no version selected";
        EXPECT_EQ(box.CopyNameEdit->text(), "!Watch.rep");
    });
    EXPECT_EQ(w.CatalogueText(), kVersions);  // untouched: not a byte

    answer([&](VersionsBox& box) {
        select(box, 0);
        mark(box, 3);
        select(box, 3);
        mark(box, 1);
        // The blanks are trimmed and ".rep" is added, giving "Watch me.rep".
        box.CopyNameEdit->setText(" Watch me ");
    });
    // Combo index 3 is written as "1.21" and index 1 as "pre-1.18", each under its version's name
    // after the copy name.
    EXPECT_TRUE(
        w.CatalogueText().ends_with("EndColor=0\r\nWatchCopyName=Watch me.rep\r\n"
                                    "VersionFormat:Classic=1.21\r\n"
                                    "VersionFormat:NoBar=pre-1.18\r\n"))
        << w.CatalogueText();
    EXPECT_EQ(w.form->settings().WatchReplay,
              (WatchReplaySettings{
                  "Watch me.rep",
                  {{"Classic", ReplayFormat::From121}, {"NoBar", ReplayFormat::Before118}}}));

    // Shown again with the version they belong to; a deleted version takes its mark along, and
    // the default name and no marks leave nothing behind.
    w.prompter.answers.push_back(QMessageBox::Yes);
    answer([&](VersionsBox& box) {
        select(box, 1);
        // FolderOnly has no mark, so the combo shows index 0.
        EXPECT_EQ(box.FormatCombo->currentIndex(), 0);
        select(box, 0);
        EXPECT_EQ(box.FormatCombo->currentIndex(), 3);
        // Classic is selected, so its mark goes with it.
        box.DeleteBtnClick();
        select(box, 2);  // NoBar, now third
        EXPECT_EQ(box.FormatCombo->currentIndex(), 1);
        // Index 0 clears NoBar's mark, the last one left.
        mark(box, 0);
        box.CopyNameEdit->clear();
    });
    // Only Classic's line is gone: no copy name or format keys remain.
    std::string expected = kVersions;
    expected.erase(expected.find("Classic="),
                   std::string("Classic=/v/classic|/v/classic.reg\r\n").size());
    EXPECT_EQ(w.CatalogueText(), expected);
}

}  // namespace
}  // namespace tallowin
