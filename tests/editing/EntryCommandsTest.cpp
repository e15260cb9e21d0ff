#include <gtest/gtest.h>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <filesystem>

#include "EditingWindow.h"
#include "catalogue/DateTime.h"
#include "platform/FileInfo.h"
#include "support/TestDates.h"

namespace tallowin {
namespace {

using test::Time;

namespace fs = std::filesystem;
using test::EditingWindow;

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
    w.AddRow("/r/existing.rep");
    const std::string file = w.File("Replays/new game.rep", 1234);
    w.prompter.files.push_back(QString::fromStdString(file));
    QString title;
    w.AnswerDialog([&](TAddReplayForm& f) {
        title = f.windowTitle();
        f.BrowseFileBtn->click();
        f.PlayerEdit1->setText("Boxer");
        f.PlayerEdit5->setText("Yellow");
    });
    QTest::keyClick(w.form->ReplayList, Qt::Key_N, Qt::ControlModifier);

    EXPECT_EQ(title, "Add Replay");
    ASSERT_EQ(w.catalogue().size(), 2u);
    TReplayEntry expected = test::AddedWithDialogDefaults(file);
    expected.Winners[0].Name = "Boxer";
    expected.Losers[0].Name = "Yellow";
    EXPECT_EQ(w.catalogue().Entry(1), expected);
    EXPECT_EQ(w.catalogue().Entry(1).FileSize, 1234);
    EXPECT_TRUE(w.prompter.messages.empty());
    EXPECT_TRUE(w.form->SelectedRows().empty());  // the new row is not selected
}

TEST(AddCommand, CancelOrADisabledOkAddsNothing) {
    EditingWindow w;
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
        for (int slot : {1, 2, 5, 6}) f.PlayerEdit(slot)->setText("P" + QString::number(slot));
        f.SetRace(6, kZerg);
        f.MapNameEdit->setEditText("Python");
        f.CommentsEdit->setText("lost file");
        f.RatingMI[9]->trigger();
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
    EXPECT_EQ(e.FileSize, 0);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(w.prompter.messages[0].title, "Tallowin Starcraft Replay Manager");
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
        f.GameTypeCombo->setCurrentIndex(0);  // lowered: slot 2 stays in the entry
        f.CommentsEdit->setText("edited");
        w.File("one.rep", 250);  // the file has grown meanwhile
    });
    QTest::keyClick(w.form->ReplayList, Qt::Key_Return);

    EXPECT_EQ(shown, TwoByTwo(file));
    TReplayEntry expected = TwoByTwo(file);
    expected.GameType = 0;
    expected.Comments = "edited";
    platform::ReadFileInfo(expected);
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
    EXPECT_EQ(w.catalogue().Entry(0).FileName, other);
    EXPECT_EQ(w.catalogue().Entry(0).FileSize, 77);
}

TEST(PropertiesCommand, CancelChangesNothingNotEvenTheFileSize) {
    EditingWindow w;
    const std::string file = w.File("one.rep", 100);
    w.catalogue().AppendEntry() = TwoByTwo(file);
    w.Select({0});
    w.AnswerDialog([](TAddReplayForm& f) { f.CommentsEdit->setText("dropped"); }, /*ok=*/false);
    w.form->PropertiesBtnClick();
    EXPECT_EQ(w.catalogue().Entry(0), TwoByTwo(file));
}

TEST(PropertiesCommand, AGoneFileKeepsTheEditsAndTheErrorNamesIt) {
    EditingWindow w;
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

TEST(PropertiesCommand, SeveralEntriesGetTheFiveSharedFieldsOnly) {
    EditingWindow w;
    for (const char* name : {"a.rep", "b.rep", "c.rep"})
        w.catalogue().AppendEntry() = TwoByTwo(w.File(name));
    w.Select({0, 2});
    QString title;
    int height = 0;
    w.AnswerDialog([&](TAddReplayForm& f) {
        title = f.windowTitle();
        height = f.FormHeight();
    });
    QTest::keyClick(w.form->ReplayList, Qt::Key_Return);

    EXPECT_EQ(title, "Multiple Replay Properties");
    EXPECT_EQ(height, 190);
    for (std::size_t row : {0u, 2u}) {
        TReplayEntry expected = TwoByTwo(w.catalogue().Entry(row).FileName);
        expected.Map = "The Lost Temple";
        expected.Comments = "";
        expected.Platform = {true, "1.08b"};
        expected.Rating = 0;
        EXPECT_EQ(w.catalogue().Entry(row), expected) << row;
    }
    EXPECT_EQ(w.catalogue().Entry(1), TwoByTwo(w.catalogue().Entry(1).FileName));
}

TEST(PropertiesCommand,
     ADoubleClickWithNothingSelectedOpensTheSeveralEntriesDialogThatChangesNothing) {
    EditingWindow w;
    w.catalogue().AppendEntry() = TwoByTwo("/r/a.rep");
    w.Select({});
    QString title;
    w.AnswerDialog([&](TAddReplayForm& f) { title = f.windowTitle(); });
    QTest::mouseDClick(w.form->ReplayList->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
    EXPECT_EQ(title, "Multiple Replay Properties");
    EXPECT_EQ(w.catalogue().Entry(0), TwoByTwo("/r/a.rep"));
}

// A right or middle double click is two clicks of that button: it selects as they do and
// opens nothing.
TEST(PropertiesCommand, OnlyTheLeftButtonsDoubleClickOpensTheDialog) {
    const auto listOfThree = [](EditingWindow& w) {
        for (const char* file : {"/r/a.rep", "/r/b.rep", "/r/c.rep"})
            w.catalogue().AppendEntry() = TwoByTwo(file);
        w.Select({0});
        return w.form->ReplayList->visualRect(w.form->ReplayList->model()->index(2, 0)).center();
    };
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        EditingWindow clicked;
        const QPoint row2 = listOfThree(clicked);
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
    QTest::keyClick(w.form->ReplayList, Qt::Key_Return);
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace tallowin
