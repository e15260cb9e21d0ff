/*
 * Drives the replay dialog through its widgets and checks what it reads back. The game type
 * decides which player rows show and the dialog's height, and OK is enabled only while the file
 * and every shown name are filled in. Race and rating menus, Browse through a scripted prompter,
 * and a map-name list walked from the maps folder in the background are covered too. Entries
 * round-trip through PrepareAdd, PrepareEntry or PrepareMultiple and then ReadEntry or
 * ReadChanged, and the form borrows the list and prompter that Dialog owns.
 */
#include "editing/AddReplayForm.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <fstream>
#include <functional>

#include "EditingWindow.h"
#include "catalogue/DateTime.h"
#include "editing/MapNameList.h"
#include "support/FakePrompter.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

// The prompter and maps are declared before form because the form is given references to them:
// they are built first and destroyed after it.
struct Dialog {
    test::FakePrompter prompter;
    MapNameList maps;
    TAddReplayForm form;
    explicit Dialog(const std::string& scPath = "/nowhere/sc/")
        : maps(scPath), form(maps, prompter) {}
    // Until the dialog's list holds the names of a walk of the maps folder.
    bool WaitForMapNames() {
        // qWaitFor processes events while it polls and returns false if it times out, so callers
        // ASSERT on the result instead of reading a half-walked list.
        return QTest::qWaitFor([this] { return !maps.Walking(); });
    }
};

// The names MapNameEdit offers, "|" between them.
QString ListedMaps(const TAddReplayForm& f) {
    QStringList items;
    for (int i = 0; i < f.MapNameEdit->count(); ++i) items << f.MapNameEdit->itemText(i);
    return items.join("|");
}

// Writes an empty file at `relative` below `root`, folders included.
void Touch(const std::filesystem::path& root, const char* relative) {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << "m";
}

// Row r pairs PlayerEdit r on the winning side with PlayerEdit r+4 on the losing side, each with
// its race button; the result lists the rows, from 1 to 4, whose controls show.
std::vector<int> ShownPlayerRows(const TAddReplayForm& f) {
    std::vector<int> rows;
    for (int row = 1; row <= 4; ++row) {
        const bool shown = !f.PlayerEdit(row)->isHidden();
        // Every control of a row goes together.
        EXPECT_EQ(!f.RaceBtn(row)->isHidden(), shown);
        EXPECT_EQ(!f.PlayerEdit(row + 4)->isHidden(), shown);
        EXPECT_EQ(!f.RaceBtn(row + 4)->isHidden(), shown);
        if (shown) rows.push_back(row);
    }
    return rows;
}

// Each extra row adds 32 pixels to both the height and Bevel1: 264, 296, 328 and 360 against 62,
// 94, 126 and 158, and index -1 (no selection) lays out like index 0.
TEST(AddReplayForm, GameTypeSetsTheRowsTheHeightsAndTheButtons) {
    const struct {
        int item;
        std::vector<int> rows;
        int height;
        int bevel;
    } cases[] = {
        {-1, {1}, 264, 62},       {0, {1}, 264, 62},           {1, {1, 2}, 296, 94},
        {2, {1, 2, 3}, 328, 126}, {3, {1, 2, 3, 4}, 360, 158},
    };
    Dialog d;
    TAddReplayForm& f = d.form;
    for (const auto& c : cases) {
        f.GameTypeCombo->setCurrentIndex(c.item);
        f.GameTypeComboChange();
        EXPECT_EQ(ShownPlayerRows(f), c.rows) << c.item;
        EXPECT_EQ(f.FormHeight(), c.height);
        // FormHeight includes the frame, so the widget's own height is kFrameHeight less.
        EXPECT_EQ(f.height(), c.height - TAddReplayForm::kFrameHeight);
        EXPECT_EQ(f.width(), 536);
        EXPECT_EQ(f.Bevel1->height(), c.bevel);
        // The buttons sit 57 pixels above FormHeight's bottom, for example at 207 for a height of
        // 264.
        EXPECT_EQ(f.OKBtn->y(), c.height - 57);
        EXPECT_EQ(f.CancelBtn->y(), c.height - 57);
        // Player rows lie 32 pixels apart, above the buttons; with no game type row 1 keeps
        // the room it has in "1X1".
        EXPECT_EQ(f.PlayerEdit(c.rows.back())->y() - f.PlayerEdit1->y(), 32 * (c.rows.back() - 1));
        EXPECT_LT(f.PlayerEdit(c.rows.back())->geometry().bottom(), f.OKBtn->y());
    }
}

TEST(AddReplayForm, OkNeedsTheFileAndEveryShownPlayerName) {
    const struct {
        int gameType;
        const char* file;
        std::vector<const char*> names;  // PlayerEdit1 to PlayerEdit8
        bool ok;
    } cases[] = {
        {0, "/r/a.rep", {"A", "", "", "", "B", "", "", ""}, true},
        {0, "", {"A", "", "", "", "B", "", "", ""}, false},
        {0, "/r/a.rep", {"A", "", "", "", "", "", "", ""}, false},
        {0, "/r/a.rep", {" ", "", "", "", " ", "", "", ""}, true},  // a blank is a name
        {1, "/r/a.rep", {"A", "", "", "", "B", "", "", ""}, false},
        {1, "/r/a.rep", {"A", "C", "", "", "B", "D", "", ""}, true},
        {3, "/r/a.rep", {"A", "C", "E", "G", "B", "D", "F", ""}, false},
        {3, "/r/a.rep", {"A", "C", "E", "G", "B", "D", "F", "H"}, true},
    };
    for (const auto& c : cases) {
        Dialog d;
        TAddReplayForm& f = d.form;
        f.GameTypeCombo->setCurrentIndex(c.gameType);
        f.SetFileName(c.file);
        for (int slot = 1; slot <= 8; ++slot) f.PlayerEdit(slot)->setText(c.names[slot - 1]);
        f.GameTypeComboChange();
        EXPECT_EQ(f.OKBtn->isEnabled(), c.ok) << c.gameType << " " << c.file;
        // The tooltip explains a disabled OK and is empty once OK is enabled.
        EXPECT_EQ(f.OKBtn->toolTip(), c.ok ? "" : "You have to fill in the highlighted fields");
    }
}

TEST(AddReplayForm, ADisabledPlayerEditStillNeedsAName) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    f.SetFileName("/r/a.rep");
    f.PlayerEdit1->setText("A");
    f.PlayerEdit5->setEnabled(false);
    f.ValidateInput();
    EXPECT_FALSE(f.OKBtn->isEnabled());
    // setText alone enables OK, with no explicit ValidateInput call, so text changes revalidate by
    // themselves.
    f.PlayerEdit5->setText("B");
    EXPECT_TRUE(f.OKBtn->isEnabled());
}

TEST(AddReplayForm, AHiddenOrDisabledFileNameDoesNotHoldOkBack) {
    for (const auto& hide : std::vector<std::function<void(QLineEdit*)>>{
             [](QLineEdit* e) { e->hide(); }, [](QLineEdit* e) { e->setEnabled(false); }}) {
        Dialog d;
        TAddReplayForm& f = d.form;
        f.PrepareAdd();
        f.PlayerEdit1->setText("A");
        f.PlayerEdit5->setText("B");
        // There is no file name yet.
        EXPECT_FALSE(f.OKBtn->isEnabled());
        hide(f.FileNameEdit);
        f.ValidateInput();
        EXPECT_TRUE(f.OKBtn->isEnabled());
    }
}

TEST(AddReplayForm, LoweringTheGameTypeKeepsHiddenNamesAndStopsWaitingForThem) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.SetFileName("/r/a.rep");
    f.GameTypeCombo->setCurrentIndex(3);
    for (int slot : {1, 2, 3, 5, 6, 7}) f.PlayerEdit(slot)->setText("P" + QString::number(slot));
    EXPECT_FALSE(f.OKBtn->isEnabled());  // rows 4 empty
    // Changing the index alone, with no call to GameTypeComboChange, revalidates, because the
    // fourth row is no longer required.
    f.GameTypeCombo->setCurrentIndex(1);
    EXPECT_TRUE(f.OKBtn->isEnabled());
    EXPECT_EQ(f.PlayerEdit3->text(), "P3");
    EXPECT_EQ(f.PlayerEdit7->text(), "P7");
    TReplayEntry e;
    f.ReadEntry(e);
    // Winners[2] is PlayerEdit3, the winning slot of row 3, even though that row is now hidden.
    EXPECT_EQ(e.Winners[2].Name, "P3");  // hidden slots are read back too
    EXPECT_EQ(e.GameType, 1);
}

TEST(AddReplayForm, TypingOrBrowsingRevalidates) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    EXPECT_FALSE(f.OKBtn->isEnabled());
    QTest::keyClicks(f.PlayerEdit1, "Boxer");
    QTest::keyClicks(f.PlayerEdit5, "Yellow");
    EXPECT_FALSE(f.OKBtn->isEnabled());
    // The fake prompter answers the next file request with this queued path.
    d.prompter.files.push_back(QStringLiteral("/r/x y.rep"));
    f.BrowseFileBtn->click();
    EXPECT_TRUE(f.OKBtn->isEnabled());
    EXPECT_EQ(f.FileNameEdit->text(), "/r/x y.rep");
    EXPECT_EQ(f.FileName(), "/r/x y.rep");
    EXPECT_TRUE(f.FileNameEdit->isReadOnly());
}

TEST(AddReplayForm, BrowseStartsInTheReplaysFolderWithTheReplayFilterAndCancelChangesNothing) {
    Dialog d("/games/sc/");
    d.form.SetFileName("/r/old.rep");
    d.form.BrowseFileBtnClick();  // no answer scripted: cancelled
    ASSERT_EQ(d.prompter.fileRequests.size(), 1u);
    // The starting folder is the StarCraft path followed by "Maps/Replays/".
    EXPECT_EQ(d.prompter.fileRequests[0].folder, "/games/sc/Maps/Replays/");
    EXPECT_EQ(d.prompter.fileRequests[0].filter, "Starcraft Replays (*.rep)");
    EXPECT_EQ(d.form.FileName(), "/r/old.rep");

    Dialog noStarCraft("");
    noStarCraft.form.BrowseFileBtnClick();
    // Without a StarCraft path, Browse starts in the home folder.
    EXPECT_EQ(noStarCraft.prompter.fileRequests.at(0).folder, QDir::homePath());
}

TEST(AddReplayForm, MapNamesFromBothMaskWalksSortedWithoutCaseAndDuplicatesKept) {
    test::TempFolder sc;
    for (const char* file :
         {"Maps/Lost Temple.scx", "Maps/(2)Lost Temple.scm", "Maps/ladder/lost temple.scm",
          "Maps/alpha.scx", "Maps/Beta.SCM", "Maps/notes.txt", "Maps/ladder/Lost Temple.scm"})
        Touch(sc.path(), file);
    Dialog d(sc.path().string() + "/");
    ASSERT_TRUE(d.WaitForMapNames());
    // Only .scm and .scx files are listed, whatever the case of the extension, and without it;
    // notes.txt is left out, '(' sorts before letters, and equal names from other folders or in
    // another case each keep their own place.
    EXPECT_EQ(ListedMaps(d.form), "(2)Lost Temple|alpha|Beta|Lost Temple|lost temple|Lost Temple");
    // The map field keeps its default text and does not take the first name in the list.
    EXPECT_EQ(d.form.MapNameEdit->currentText(), "The Lost Temple");
    EXPECT_TRUE(d.prompter.messages.empty());
}

TEST(AddReplayForm, NoMapsFolderGivesAnEmptyListWithoutAMessage) {
    for (const std::string scPath : {"", "/nowhere/at/all/"}) {
        Dialog d(scPath);
        ASSERT_TRUE(d.WaitForMapNames());
        // An empty path and a missing folder both give an empty list with no message.
        EXPECT_EQ(d.form.MapNameEdit->count(), 0);
        EXPECT_EQ(d.form.MapNameEdit->currentText(), "The Lost Temple");
        EXPECT_TRUE(d.prompter.messages.empty());
    }
}

// The maps tree is walked away from the dialog and its names kept for the next one, which
// shows them at once; a map added meanwhile joins the list when the fresh walk ends, and neither
// what the map field says nor the several-entries use's idea of a changed map moves with it.
TEST(AddReplayForm, MapNamesAreKeptBetweenDialogsAndAFreshWalkJoinsAnOpenOne) {
    test::TempFolder sc;
    Touch(sc.path(), "Maps/Jungle Story.scm");
    Touch(sc.path(), "Maps/ladder/Python.scx");
    test::EditingWindow w(sc.path().string() + "/");
    w.catalogue().AppendEntry().Map = "Blue Storm";
    w.catalogue().AppendEntry().Map = "Fighting Spirit";

    QString first;
    // The first dialog waits for the walk to fill its list, records it, and is cancelled.
    w.AnswerDialog(
        [&](TAddReplayForm& f) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.MapNameEdit->count() > 0; }));
            first = ListedMaps(f);
        },
        /*ok=*/false);
    w.form->AddReplayBtnClick();
    EXPECT_EQ(first, "Jungle Story|Python");

    // Added after the first walk, so only a fresh walk can find it.
    Touch(sc.path(), "Maps/ladder/Andromeda.scx");
    // Selecting two entries makes Properties open the dialog for several entries.
    w.Select({0, 1});
    QString atOnce, walked, mapText, note;
    w.AnswerDialog([&](TAddReplayForm& f) {
        // Read at once: these are the names kept from the earlier walk.
        atOnce = ListedMaps(f);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.MapNameEdit->count() == 3; }));
        walked = ListedMaps(f);
        mapText = f.MapNameEdit->currentText();
        note = f.ChangedFieldsLabel->text();
    });
    w.form->PropertiesBtnClick();
    EXPECT_EQ(atOnce, "Jungle Story|Python");
    EXPECT_EQ(walked, "Andromeda|Jungle Story|Python");
    EXPECT_EQ(mapText, "");  // the two entries' maps differ
    EXPECT_EQ(note, "A field you change is written to all 2 entries; the others keep their own.");
    // Both entries keep their own maps after the dialog closes.
    EXPECT_EQ(w.catalogue().Entry(0).Map, "Blue Storm");
    EXPECT_EQ(w.catalogue().Entry(1).Map, "Fighting Spirit");
}

TEST(AddReplayForm, RaceMenuSetsTheRaceOfTheButtonItWasOpenedFrom) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    f.GameTypeCombo->setCurrentIndex(1);
    f.show();
    // The race is set before the click, so the menu opens with Terran checked and remembers
    // RaceBtn6 as the button it serves.
    f.SetRace(6, kTerran);
    QTest::mouseClick(f.RaceBtn6, Qt::LeftButton);
    EXPECT_EQ(f.ActiveRaceBtn, f.RaceBtn6);
    EXPECT_TRUE(f.TerranMI->isChecked());
    ASSERT_TRUE(f.RaceMenu->isVisible());
    // Chosen the way a user does: the menu hides, then reports the item.
    QTest::mouseClick(f.RaceMenu, Qt::LeftButton, {},
                      f.RaceMenu->actionGeometry(f.ZergMI).center());
    // Lets the menu's handling of the chosen item run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Race(6), kZerg);
    EXPECT_EQ(f.ActiveRaceBtn, nullptr);
    EXPECT_FALSE(f.RaceMenu->isVisible());

    // Dismissed: nothing changes.
    QTest::mouseClick(f.RaceBtn2, Qt::LeftButton);
    // RaceBtn2 was never set, and the menu shows Protoss checked for it.
    EXPECT_TRUE(f.ProtossMI->isChecked());
    f.RaceMenu->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Race(2), kProtoss);
    EXPECT_EQ(f.ActiveRaceBtn, nullptr);

    TReplayEntry e;
    f.ReadEntry(e);
    EXPECT_EQ(e.Losers[1].Race, kZerg);  // RaceBtn6 is slot 2 of the defeated team
    // RaceBtn2 is slot 2 of the winning team.
    EXPECT_EQ(e.Winners[1].Race, kProtoss);
}

TEST(AddReplayForm, RatingMenuItemShowsItsCaptionAndKeepsItsTag) {
    Dialog d;
    TAddReplayForm& f = d.form;
    EXPECT_EQ(f.RatingBtn->text(), "Rating: 0 (Didn't watch yet)");
    EXPECT_EQ(f.Rating(), 0);
    // Rating 0 has a caption, yet no menu item is checked at the start.
    for (QAction* item : f.RatingMI) EXPECT_FALSE(item->isChecked());
    f.RatingMI[10]->trigger();
    EXPECT_EQ(f.RatingBtn->text(), "Rating: 10 (Papa)");
    EXPECT_EQ(f.Rating(), 10);
    EXPECT_TRUE(f.RatingMI[10]->isChecked());
    f.RatingMI[10]->trigger();  // choosing the checked item again keeps it
    EXPECT_TRUE(f.RatingMI[10]->isChecked());
    f.RatingMI[3]->trigger();
    EXPECT_EQ(f.RatingBtn->text(), "Rating: 3 (Worse)");
    // The items act as one exclusive group, so choosing 3 unchecks 10.
    EXPECT_FALSE(f.RatingMI[10]->isChecked());
    EXPECT_EQ(f.Rating(), 3);
}

TEST(AddReplayForm, EnterPressesOkOnlyWhileItIsEnabledAndEscCancels) {
    {
        Dialog d;
        TAddReplayForm& f = d.form;
        f.PrepareAdd();
        f.show();
        // Return does nothing while OK is disabled, so the dialog stays open.
        QTest::keyClick(f.PlayerEdit1, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        f.SetFileName("/r/a.rep");
        f.PlayerEdit1->setText("A");
        f.PlayerEdit5->setText("B");
        QTest::keyClick(f.PlayerEdit1, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    {
        Dialog d;
        d.form.PrepareAdd();
        d.form.show();
        d.form.SetFileName("/r/a.rep");
        d.form.PlayerEdit1->setText("A");
        d.form.PlayerEdit5->setText("B");
        // Escape rejects the dialog even when every field is valid.
        QTest::keyClick(d.form.PlayerEdit1, Qt::Key_Escape);
        EXPECT_FALSE(d.form.isVisible());
        EXPECT_EQ(d.form.result(), QDialog::Rejected);
    }
}

TEST(AddReplayForm, AddStartsFromTheDefaults) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    EXPECT_EQ(f.windowTitle(), "Add Replay");
    EXPECT_EQ(f.GameTypeCombo->currentText(), "1X1");
    EXPECT_EQ(f.SCPlatFormCombo1->currentText(), "Starcraft: Broodwar");
    EXPECT_EQ(f.SCPlatFormCombo2->currentText(), "1.08b");
    EXPECT_EQ(f.GameLengthEdit->displayFormat(), "H:mm:ss");
    f.SetFileName("/r/a.rep");
    TReplayEntry e;
    f.ReadEntry(e);
    TReplayEntry expected;
    expected.FileName = "/r/a.rep";
    expected.Map = "The Lost Temple";
    expected.Platform = {true, "1.08b"};
    // The default length is 0:30:00, encoded by TryEncodeTime in the same units as Length.
    TryEncodeTime(0, 30, 0, 0, expected.Length);
    EXPECT_EQ(e, expected);
}

TEST(AddReplayForm, AnEntryShownAndReadBackUnchangedKeepsEveryField) {
    TReplayEntry entry;
    entry.FileName = "/r/caf\xE9.rep";  // not UTF-8: shown as Windows-1252, kept as bytes
    entry.Map = "Lost \xC4gypt";
    entry.Comments = "great; \"game\"";
    entry.GameType = 2;
    entry.Rating = 7;
    entry.Platform = {false, "1.08 alpha"};
    TryEncodeTime(1, 2, 3, 0, entry.Length);
    for (std::size_t k = 0; k < 4; ++k) {
        entry.Winners[k] = {"W" + std::to_string(k) + "\xFC", static_cast<std::uint8_t>(k % 3)};
        entry.Losers[k] = {"L" + std::to_string(k), static_cast<std::uint8_t>((k + 1) % 3)};
    }
    entry.Losers[3].Race = 9;  // out of the table (a hand-edited catalogue): kept
    // The form shows neither the file date nor the size, so both are preset on back; the
    // comparison then also checks that ReadEntry leaves them alone.
    entry.FileDate = 123;
    entry.FileSize = 456;

    Dialog d;
    d.form.PrepareEntry(entry);
    EXPECT_EQ(d.form.windowTitle(), "Replay Properties");
    EXPECT_EQ(d.form.RatingBtn->text(), "Rating: 7 (Good)");
    EXPECT_TRUE(d.form.RatingMI[7]->isChecked());
    EXPECT_EQ(d.form.GameLengthEdit->time(), QTime(1, 2, 3));
    EXPECT_TRUE(d.form.OKBtn->isEnabled());
    TReplayEntry back;
    back.FileDate = 123;
    back.FileSize = 456;
    d.form.ReadEntry(back);
    EXPECT_EQ(back, entry);
}

TEST(AddReplayForm, ARatingOutsideTheMenuIsShownAsANumberAndKept) {
    TReplayEntry entry;
    entry.Rating = 14;
    Dialog d;
    d.form.PrepareEntry(entry);
    // A rating with no menu item is shown as the bare number, without a caption.
    EXPECT_EQ(d.form.RatingBtn->text(), "Rating: 14");
    TReplayEntry back;
    d.form.ReadEntry(back);
    EXPECT_EQ(back.Rating, 14);
}

// The file field is set by Browse alone: it takes no focus, ignores typing and has the window's
// background rather than an edit's.
TEST(AddReplayForm, FileNameLooksAndBehavesReadOnly) {
    Dialog d;
    TAddReplayForm& f = d.form;
    f.PrepareAdd();
    f.show();
    EXPECT_EQ(f.FileNameEdit->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(f.FileNameEdit, "typed.rep");
    EXPECT_EQ(f.FileNameEdit->text(), "");
    EXPECT_EQ(f.FileNameEdit->palette().color(QPalette::Base),
              f.palette().color(QPalette::Window));
    EXPECT_NE(f.CommentsEdit->palette().color(QPalette::Base), f.palette().color(QPalette::Window));
    // Tabbing through the dialog never lands on it.
    QApplication::setActiveWindow(&f);
    f.CommentsEdit->setFocus();
    // Thirty Tab presses run through the tab chain, and not one of them may land on the file
    // field.
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), f.FileNameEdit);
    }
}

// A length reads as a duration whatever the user's locale and clock.
TEST(AddReplayForm, LengthShowsAsADurationUnderAnyLocale) {
    // The default locale is restored after the loop; a failed EXPECT does not return, so the
    // restore always runs.
    const QLocale saved;
    for (const char* name : {"en_US", "de_DE", "ar_EG", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        Dialog d;
        TReplayEntry e;
        e.GameType = 0;
        TryEncodeTime(0, 38, 44, 0, e.Length);
        d.form.PrepareEntry(e);
        EXPECT_EQ(d.form.GameLengthEdit->text(), "0:38:44") << name;
    }
    QLocale::setDefault(saved);
}

TEST(AddReplayForm, EditedLengthReadsBackAsATimeOfDay) {
    Dialog d;
    d.form.PrepareAdd();
    d.form.GameLengthEdit->setTime(QTime(0, 45, 0));
    TReplayEntry e;
    d.form.ReadEntry(e);
    // Length is a fraction of a day: 45 minutes is 45/1440 = 1/32, a power of two, so the
    // comparison is exact.
    EXPECT_EQ(e.Length, 1.0 / 32);
}

TEST(AddReplayForm, SeveralEntriesHideTheFileAndPlayersAndEnableOkAtOnce) {
    Dialog d;
    TAddReplayForm& f = d.form;
    TReplayEntry e;
    e.FileName = "/r/keep.rep";
    e.GameType = 3;
    e.Winners[0].Name = "Keep";
    e.Map = "Jungle";
    // Two pointers to the same entry are enough to put the dialog into its several-entries mode.
    f.PrepareMultiple({&e, &e});
    EXPECT_EQ(f.windowTitle(), "Multiple Replay Properties");
    for (QWidget* w : std::initializer_list<QWidget*>{f.FileNameEdit, f.BrowseFileBtn, f.Label1,
                                                      f.Label3, f.Label4, f.Bevel1})
        EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(ShownPlayerRows(f).empty());
    EXPECT_FALSE(f.GameTypeCombo->isEnabled());
    EXPECT_FALSE(f.GameLengthEdit->isEnabled());
    // Index -1: no game type is shown, because the entries might differ.
    EXPECT_EQ(f.GameTypeCombo->currentIndex(), -1);
    EXPECT_EQ(f.FormHeight(), 222);
    EXPECT_EQ(f.OKBtn->y(), 222 - 57);
    EXPECT_LT(f.CommentsEdit->geometry().bottom(), f.ChangedFieldsLabel->y());
    EXPECT_LT(f.ChangedFieldsLabel->geometry().bottom(), f.OKBtn->y());
    // OK is enabled at once, because the hidden file and player fields require nothing.
    EXPECT_TRUE(f.OKBtn->isEnabled());

    // Only what the user changes is read back.
    const TReplayEntry before = e;
    // With nothing touched, ReadChanged writes no field.
    f.ReadChanged(e);
    EXPECT_EQ(e, before);
    f.CommentsEdit->setText("new");
    f.ReadChanged(e);
    TReplayEntry expected = before;
    expected.Comments = "new";
    EXPECT_EQ(e, expected);
}

}  // namespace
}  // namespace tallowin
