/*
 * Drives the Add and Properties commands of the main window through the real Add Replay dialog. It
 * opens the dialog by key, button or double click, fills it, and checks what reaches the catalogue
 * and the list model. Each check queues its answer with AnswerDialog before the action that opens
 * the dialog. With one selected entry the dialog edits that entry and reads its file's date and
 * size again on OK. With several entries, or none under a double click, the several-entries form
 * writes only the fields the user changed. A file gone by OK time still keeps the edits and raises
 * one error message naming it.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <filesystem>

#include "EditingWindow.h"
#include "catalogue/ColumnLayout.h"
#include "catalogue/DateTime.h"
#include "editing/SeveralEntriesEdit.h"
#include "platform/FileInfo.h"
#include "support/TestDates.h"

namespace tallowin {
namespace {

using test::Time;

namespace fs = std::filesystem;
using test::EditingWindow;

// A 2X2 entry with every dialog field set but no file date or size, so a check can see whether
// those were read.
TReplayEntry TwoByTwo(const std::string& file) {
    TReplayEntry e;
    e.FileName = file;
    e.GameType = 1;
    e.Map = "Blade Storm";
    e.Comments = "close game";
    e.Rating = 6;
    e.Platform = {false, "1.08"};
    e.Length = Time(0, 20, 5);
    e.Winners = {{{"W1", kTerran}, {"W2", kZerg}, {}, {}}};
    e.Losers = {{{"L1", kProtoss}, {"L2", kTerran}, {}, {}}};
    return e;
}

TEST(AddCommand, CtrlNAddsTheDialogsEntryLastWithTheFilesDateAndSize) {
    EditingWindow w;
    w.form->settings().ReadReplayFacts = false;  // the file is no replay
    w.AddRow("/r/existing.rep");
    // A size of 1234 bytes shows that the size comes from the file and not from the dialog.
    const std::string file = w.File("Replays/new game.rep", 1234);
    w.prompter.files.push_back(QString::fromStdString(file));
    QString title;
    w.AnswerDialog([&](TAddReplayForm& f) {
        title = f.windowTitle();
        f.BrowseFileBtn->click();
        f.PlayerEdit1->setText("Boxer");
        f.PlayerEdit5->setText("Yellow");
    });
    // Ctrl+N on the list opens the Add dialog.
    QTest::keyClick(w.form->ReplayList, Qt::Key_N, Qt::ControlModifier);

    EXPECT_EQ(title, "Add Replay");
    ASSERT_EQ(w.catalogue().size(), 2u);
    TReplayEntry expected = test::AddedWithDialogDefaults(file);
    expected.Winners[0].Name = "Boxer";
    expected.Losers[0].Name = "Yellow";
    // Apart from the two names, the entry must equal the dialog's defaults plus the file's date
    // and size.
    EXPECT_EQ(w.catalogue().Entry(1), expected);
    EXPECT_EQ(w.catalogue().Entry(1).FileSize, 1234);
    EXPECT_TRUE(w.prompter.messages.empty());
    EXPECT_TRUE(w.form->SelectedRows().empty());  // the new row is not selected
}

TEST(AddCommand, CancelOrADisabledOkAddsNothing) {
    EditingWindow w;
    // The first dialog is cancelled. The second clicks OK while OK is still disabled, so neither
    // adds a row.
    w.AnswerDialog([](TAddReplayForm& f) { f.PlayerEdit1->setText("A"); }, /*ok=*/false);
    w.form->AddReplayBtn->click();
    w.AnswerDialog([](TAddReplayForm& f) { f.PlayerEdit1->setText("A"); });  // no file, no B
    w.form->AddReplayBtn->click();
    EXPECT_EQ(w.catalogue().size(), 0u);
}

TEST(AddCommand, AFileGoneBeforeOkKeepsEveryValueOfTheDialogAndNamesTheFile) {
    EditingWindow w;
    const std::string file = w.File("gone.rep");
    w.AnswerDialog([&](TAddReplayForm& f) {
        f.SetFileName(file);
        f.GameTypeCombo->setCurrentIndex(1);
        // Item 1 shows the second row, so slots 1, 2, 5 and 6 are usable. Slot 6 is the second
        // loser, hence Losers[1] below.
        for (int slot : {1, 2, 5, 6}) f.PlayerEdit(slot)->setText("P" + QString::number(slot));
        f.SetRace(6, kZerg);
        f.MapNameEdit->setEditText("Python");
        f.CommentsEdit->setText("lost file");
        f.RatingMI[9]->trigger();
        // Deleting the file inside the answer makes it vanish after the dialog opened but before
        // OK.
        fs::remove(file);
    });
    w.form->AddReplayBtnClick();

    ASSERT_EQ(w.catalogue().size(), 1u);
    const TReplayEntry& e = w.catalogue().Entry(0);
    EXPECT_EQ(e.FileName, file);
    EXPECT_EQ(e.GameType, 1);
    EXPECT_EQ(e.Winners[1].Name, "P2");
    EXPECT_EQ(e.Losers[1].Race, kZerg);
    EXPECT_EQ(e.Map, "Python");
    EXPECT_EQ(e.Comments, "lost file");
    EXPECT_EQ(e.Rating, 9);
    // The date and size could not be read, so the size stays 0.
    EXPECT_EQ(e.FileSize, 0);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(w.prompter.messages[0].title, "Tallowin Starcraft Replay Manager");
    // The text is the reader's message, a colon, the file name and a full stop.
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "Invalid argument to date encode: " + file + ".");
}

TEST(PropertiesCommand, OneEntryIsShownEditedAndWrittenBackWithItsFileReadAgain) {
    EditingWindow w;
    const std::string file = w.File("one.rep", 100);
    w.AddRow("/r/other.rep");
    w.catalogue().AppendEntry() = TwoByTwo(file);
    w.Select({1});

    TReplayEntry shown;
    w.AnswerDialog([&](TAddReplayForm& f) {
        EXPECT_EQ(f.windowTitle(), "Replay Properties");
        f.ReadEntry(shown);
        // Lowering the game type hides the second-slot edits, but their values stay in the entry,
        // as Winners[1] shows below.
        f.GameTypeCombo->setCurrentIndex(0);  // lowered: slot 2 stays in the entry
        f.CommentsEdit->setText("edited");
        // Rewriting the file at 250 bytes while the dialog is open shows that the size is read on
        // OK, not when the dialog opened.
        w.File("one.rep", 250);  // the file has grown meanwhile
    });
    // Return on the list opens Properties for the selected row.
    QTest::keyClick(w.form->ReplayList, Qt::Key_Return);

    EXPECT_EQ(shown, TwoByTwo(file));
    TReplayEntry expected = TwoByTwo(file);
    expected.GameType = 0;
    expected.Comments = "edited";
    platform::ReadFileInfo(expected);
    // ReadFileInfo reads the grown file, so the row's date and size must match that fresh reading.
    EXPECT_EQ(w.catalogue().Entry(1), expected);
    EXPECT_EQ(w.catalogue().Entry(1).FileSize, 250);
    EXPECT_EQ(w.catalogue().Entry(1).Winners[1].Name, "W2");
    EXPECT_EQ(w.catalogue().Entry(0).FileName, "/r/other.rep");
}

TEST(PropertiesCommand, BrowsingToAnotherFileReadsTheDateAndSizeOfThatFile) {
    EditingWindow w;
    w.catalogue().AppendEntry() = TwoByTwo(w.File("old.rep", 10));
    const std::string other = w.File("elsewhere/new.rep", 77);
    w.Select({0});
    w.prompter.files.push_back(QString::fromStdString(other));
    w.AnswerDialog([](TAddReplayForm& f) { f.BrowseFileBtn->click(); });
    w.form->PropertiesBtn->click();
    // The new path replaces the old one, together with the size of the new file.
    EXPECT_EQ(w.catalogue().Entry(0).FileName, other);
    EXPECT_EQ(w.catalogue().Entry(0).FileSize, 77);
}

// The list repaints an edited row only when the model says that row changed.
TEST(PropertiesCommand, TheEditedRowIsReportedChangedToTheList) {
    EditingWindow w;
    w.AddRow("/r/other.rep");
    w.catalogue().AppendEntry() = TwoByTwo(w.File("one.rep", 100));
    w.AddRow("/r/third.rep");
    w.Select({1});
    QAbstractItemModel* model = w.form->ReplayList->model();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    w.AnswerDialog([](TAddReplayForm& f) { f.CommentsEdit->setText("edited"); });
    w.form->PropertiesBtnClick();
    // One signal whose top-left and bottom-right are both row 1, so neighbouring rows are not
    // reported.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);
    EXPECT_EQ(model->index(1, kColComments).data().toString(), "edited");
}

TEST(PropertiesCommand, CancelChangesNothingNotEvenTheFileSize) {
    EditingWindow w;
    const std::string file = w.File("one.rep", 100);
    w.catalogue().AppendEntry() = TwoByTwo(file);
    w.Select({0});
    w.AnswerDialog([](TAddReplayForm& f) { f.CommentsEdit->setText("dropped"); }, /*ok=*/false);
    w.form->PropertiesBtnClick();
    // TwoByTwo has no size while the file holds 100 bytes, so a re-read on cancel would break this
    // equality.
    EXPECT_EQ(w.catalogue().Entry(0), TwoByTwo(file));
}

TEST(PropertiesCommand, AGoneFileKeepsTheEditsAndTheErrorNamesIt) {
    EditingWindow w;
    // Only a path is made; the file is never written.
    const std::string file = w.Path("vanished.rep");
    TReplayEntry before = TwoByTwo(file);
    before.FileDate = 30000;
    before.FileSize = 42;
    w.catalogue().AppendEntry() = before;
    w.Select({0});
    w.AnswerDialog([](TAddReplayForm& f) {
        f.MapNameEdit->setEditText("Python");
        f.PlayerEdit1->setText("Renamed");
        f.SetRace(5, kZerg);
    });
    w.form->PropertiesBtnClick();

    TReplayEntry expected = before;
    expected.Map = "Python";
    expected.Winners[0].Name = "Renamed";
    expected.Losers[0].Race = kZerg;
    EXPECT_EQ(w.catalogue().Entry(0), expected);  // date and size as they were
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "Invalid argument to date encode: " + file + ".");
}

TEST(PropertiesCommand, AnEntryAddedInBulkNeedsBothNamesBeforeOk) {
    EditingWindow w;
    // A bulk-added row has a file but no names, so OK starts disabled and needs both edit 1 and
    // edit 5.
    w.AddRow(w.File("bulk.rep"));
    w.Select({0});
    std::vector<bool> okStates;
    w.AnswerDialog([&](TAddReplayForm& f) {
        okStates.push_back(f.OKBtn->isEnabled());
        f.PlayerEdit1->setText("A");
        okStates.push_back(f.OKBtn->isEnabled());
        f.PlayerEdit5->setText("B");
        okStates.push_back(f.OKBtn->isEnabled());
    });
    w.form->PropertiesBtnClick();
    EXPECT_EQ(okStates, (std::vector<bool>{false, false, true}));
}

// Two 2X2 entries that differ in every field the several-entries dialog shows.
struct TwoDifferentEntries {
    TReplayEntry a, b;
    // a is row 0 and b is row 2, with c between them and not selected. b differs from a in map,
    // comments, rating, platform and version.
    explicit TwoDifferentEntries(EditingWindow& w)
        : a(TwoByTwo(w.File("a.rep"))), b(TwoByTwo(w.File("b.rep"))) {
        b.Map = "Python";
        b.Comments = "";
        b.Rating = 9;
        b.Platform = {true, "1.16.1"};
        w.catalogue().AppendEntry() = a;
        w.catalogue().AppendEntry() = TwoByTwo(w.File("c.rep"));
        w.catalogue().AppendEntry() = b;
        w.Select({0, 2});
    }
};

TEST(PropertiesCommand, SeveralEntriesGetOnlyTheFieldsTheUserChanged) {
    using F = SeveralEntriesEdit::Field;
    const struct {
        const char* field;
        std::function<void(TAddReplayForm&)> change;
        std::function<void(TReplayEntry&)> expect;  // what the change does to each entry
        unsigned changed;                           // the fields shown in bold
        QString note;
    } cases[] = {
        {"nothing: OK at once", nullptr, [](TReplayEntry&) {}, 0,
         "A field you change is written to all 2 entries; the others keep their own."},
        {"map", [](TAddReplayForm& f) { f.MapNameEdit->setEditText("Lost Temple"); },
         [](TReplayEntry& e) { e.Map = "Lost Temple"; }, F::kMapField,
         "Written to all 2 entries (in bold): map."},
        {"platform", [](TAddReplayForm& f) { f.SCPlatFormCombo1->setCurrentIndex(0); },
         [](TReplayEntry& e) { e.Platform.Broodwar = false; }, F::kPlatformField,
         "Written to all 2 entries (in bold): platform."},
        {"version", [](TAddReplayForm& f) { f.SCPlatFormCombo2->setCurrentIndex(2); },
         [](TReplayEntry& e) { e.Platform.Version = "1.08"; }, F::kVersionField,
         "Written to all 2 entries (in bold): version."},
        {"rating", [](TAddReplayForm& f) { f.RatingMI[3]->trigger(); },
         [](TReplayEntry& e) { e.Rating = 3; }, F::kRatingField,
         "Written to all 2 entries (in bold): rating."},
        {"comments, typed and then emptied",
         [](TAddReplayForm& f) {
             // Typing then erasing leaves the text as it was, yet comments still count as changed,
             // so an empty value is written to both entries.
             QTest::keyClicks(f.CommentsEdit, "x");
             QTest::keyClick(f.CommentsEdit, Qt::Key_Backspace);
         },
         [](TReplayEntry& e) { e.Comments = ""; }, F::kCommentsField,
         "Written to all 2 entries (in bold): comments."},
        {"rating and map",
         [](TAddReplayForm& f) {
             // The note names map before rating, though rating was changed first.
             f.RatingMI[10]->trigger();
             f.MapNameEdit->setEditText("Lost Temple");
         },
         [](TReplayEntry& e) {
             e.Rating = 10;
             e.Map = "Lost Temple";
         },
         F::kRatingField | F::kMapField, "Written to all 2 entries (in bold): map, rating."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EditingWindow w;
        const TwoDifferentEntries rows(w);
        QString note;
        std::vector<bool> bold;
        w.AnswerDialog([&](TAddReplayForm& f) {
            if (c.change) c.change(f);
            note = f.ChangedFieldsLabel->text();
            // The controls are listed in bit order, so control i must be bold exactly when bit i
            // of changed is set.
            for (const QWidget* control : std::initializer_list<const QWidget*>{
                     f.MapNameEdit, f.SCPlatFormCombo1, f.SCPlatFormCombo2, f.RatingBtn,
                     f.CommentsEdit})
                bold.push_back(control->font().bold());
        });
        QTest::keyClick(w.form->ReplayList, Qt::Key_Return);

        // Expected values are the selected rows with the change applied. Row 1, which was not
        // selected, must stay as it was.
        TReplayEntry a = rows.a;
        TReplayEntry b = rows.b;
        c.expect(a);
        c.expect(b);
        EXPECT_EQ(w.catalogue().Entry(0), a);
        EXPECT_EQ(w.catalogue().Entry(2), b);
        EXPECT_EQ(w.catalogue().Entry(1), TwoByTwo(w.Path("c.rep")));
        EXPECT_EQ(note, c.note);
        // A changed field is in bold, one left alone is not.
        for (std::size_t i = 0; i < bold.size(); ++i)
            EXPECT_EQ(bold[i], (c.changed & (1u << i)) != 0) << i;
    }
}

// The shared fields as the several-entries dialog shows them, a hint where there is one.
QStringList SharedFieldsShown(EditingWindow& w) {
    QStringList shown;
    w.AnswerDialog([&](TAddReplayForm& f) {
        const auto text = [](const QString& value, const QString& hint) {
            // The placeholder is appended in brackets only where one is set, so a shared value
            // shows bare.
            return hint.isEmpty() ? value : value + " [" + hint + "]";
        };
        shown << text(f.MapNameEdit->currentText(), f.MapNameEdit->lineEdit()->placeholderText())
              << text(f.SCPlatFormCombo1->currentText(), f.SCPlatFormCombo1->placeholderText())
              << QString::number(f.SCPlatFormCombo1->currentIndex())
              << text(f.SCPlatFormCombo2->currentText(),
                      f.SCPlatFormCombo2->lineEdit()->placeholderText())
              << f.RatingBtn->text()
              << text(f.CommentsEdit->text(), f.CommentsEdit->placeholderText());
    });
    w.form->PropertiesBtnClick();
    return shown;
}

TEST(PropertiesCommand, SeveralEntriesShowWhatTheyShareAndLeaveTheRestBlank) {
    EditingWindow w;
    const TwoDifferentEntries rows(w);
    // When every field differs, the controls show empty text with the placeholder. The platform
    // combo has no item (index -1), and the rating button names several values.
    EXPECT_EQ(SharedFieldsShown(w).join(" | "),
              " [(several values)] |  [(several values)] | -1 |  [(several values)] | "
              "Rating: (several values) |  [(several values)]");
    // Making row 2 equal TwoByTwo again, apart from its file, gives both selected rows the same
    // fields. Each control then shows the shared value without a hint.
    w.catalogue().Entry(2) = TwoByTwo(w.catalogue().Entry(2).FileName);
    EXPECT_EQ(SharedFieldsShown(w).join(" | "),
              "Blade Storm | Starcraft | 0 | 1.08 | Rating: 6 (OK) | "
              "close game");
}

TEST(PropertiesCommand,
     ADoubleClickWithNothingSelectedOpensTheSeveralEntriesDialogThatChangesNothing) {
    EditingWindow w;
    w.catalogue().AppendEntry() = TwoByTwo("/r/a.rep");
    w.Select({});
    QString title, note;
    w.AnswerDialog([&](TAddReplayForm& f) {
        title = f.windowTitle();
        f.MapNameEdit->setEditText("Python");
        note = f.ChangedFieldsLabel->text();
    });
    // The point (5, 200) lies below the single row, so the double click hits no entry and the
    // selection stays empty.
    QTest::mouseDClick(w.form->ReplayList->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
    EXPECT_EQ(title, "Multiple Replay Properties");
    EXPECT_EQ(note, "No entry is selected: OK changes nothing.");
    // The map was changed, yet with nothing selected the catalogue stays as it was.
    EXPECT_EQ(w.catalogue().Entry(0), TwoByTwo("/r/a.rep"));
}

// A right or middle double click is two clicks of that button: it selects as they do and
// opens nothing.
TEST(PropertiesCommand, OnlyTheLeftButtonsDoubleClickOpensTheDialog) {
    const auto listOfThree = [](EditingWindow& w) {
        for (const char* file : {"/r/a.rep", "/r/b.rep", "/r/c.rep"})
            w.catalogue().AppendEntry() = TwoByTwo(file);
        w.Select({0});
        // Returns the centre of row 2, the target of every click below.
        return w.form->ReplayList->visualRect(w.form->ReplayList->model()->index(2, 0)).center();
    };
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        EditingWindow clicked;
        const QPoint row2 = listOfThree(clicked);
        // A fresh window takes one plain click of the same button. That gives the selection a
        // double click of that button should match.
        QTest::mouseClick(clicked.form->ReplayList->viewport(), button, {}, row2);

        EditingWindow w;
        listOfThree(w);
        bool opened = false;
        w.AnswerDialog([&](TAddReplayForm&) { opened = true; }, false);
        QTest::mouseDClick(w.form->ReplayList->viewport(), button, {}, row2);
        EXPECT_EQ(opened, button == Qt::LeftButton) << button;
        if (button != Qt::LeftButton) {
            EXPECT_EQ(w.form->SelectedRows(), clicked.form->SelectedRows()) << button;
        }
    }
}

TEST(PropertiesCommand, EnterWithNothingSelectedDoesNothing) {
    EditingWindow w;
    w.catalogue().AppendEntry() = TwoByTwo("/r/a.rep");
    w.Select({});
    bool opened = false;
    w.AnswerDialog([&](TAddReplayForm&) { opened = true; });
    // Unlike a double click on empty space, Return with no selection opens nothing.
    QTest::keyClick(w.form->ReplayList, Qt::Key_Return);
    EXPECT_FALSE(opened);
}

// The visible controls of a dialog that lie on one another or reach outside it.
std::vector<std::string> LayoutFaults(const QDialog& dialog) {
    std::vector<const QWidget*> shown;
    // Only direct children that would be visible once the dialog is shown are checked, and each
    // pair is compared once.
    for (const QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&dialog)) shown.push_back(w);
    const auto describe = [](const QWidget* w) {
        const QRect r = w->geometry();
        return std::string(w->metaObject()->className()) + " at " + std::to_string(r.x()) + "," +
               std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A control must lie wholly inside the dialog's own rectangle.
        if (!dialog.rect().contains(shown[i]->geometry()))
            faults.push_back(describe(shown[i]) + " outside the dialog");
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults.push_back(describe(shown[i]) + " on " + describe(shown[j]));
    }
    return faults;
}

// A hand-edited file may hold any game type; the dialog shows it as no item of the list.
TEST(PropertiesCommand, EveryUseOfTheDialogIsLaidOutWithoutControlsOnOneAnother) {
    // Game types 9 and -4 have no item in the list, so the combo shows -1. Two entries of
    // different types also show -1.
    const struct {
        const char* what;
        std::vector<int> gameTypes;  // of the selected rows; none for Add
        int item;                    // the game type shown
    } cases[] = {
        {"Add", {}, 0},
        {"one entry of 1X1", {0}, 0},
        {"one entry of 4X4", {3}, 3},
        {"one entry of game type 9", {9}, -1},
        {"one entry of game type -4", {-4}, -1},
        {"several entries", {1, 9}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditingWindow w;
        std::vector<int> rows;
        for (const int gameType : c.gameTypes) {
            TReplayEntry e = TwoByTwo(w.File("r" + std::to_string(rows.size()) + ".rep"));
            e.GameType = gameType;
            w.catalogue().AppendEntry() = e;
            rows.push_back(static_cast<int>(rows.size()));
        }
        const std::vector<TReplayEntry> before = [&] {
            std::vector<TReplayEntry> entries;
            for (std::size_t i = 0; i < w.catalogue().size(); ++i)
                entries.push_back(w.catalogue().Entry(i));
            return entries;
        }();
        w.Select(rows);
        std::vector<std::string> faults;
        // -2 stays if the dialog never opened, and it matches no expected item.
        int item = -2;
        w.AnswerDialog([&](TAddReplayForm& f) {
            faults = LayoutFaults(f);
            item = f.GameTypeCombo->currentIndex();
        });
        // With no rows the Add dialog opens; otherwise Properties opens on the selected rows.
        if (rows.empty()) {
            w.form->AddReplayBtnClick();
        } else {
            w.form->PropertiesBtnClick();
        }
        EXPECT_EQ(faults, std::vector<std::string>{});
        EXPECT_EQ(item, c.item);
        // OK on an entry whose game type the list lacks keeps that game type.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(w.catalogue().Entry(i).GameType, before[i].GameType);
    }
}

}  // namespace
}  // namespace tallowin
