/*
 * Tests the main window's Find and Find Next commands end to end, through the test MainWindow's
 * prompter: handlers queued in prompter.dialogs stand in for the user at the next dialog, and each
 * message box shown is recorded in prompter.messages. ScriptFind queues one such handler, and
 * FindBtnClick consumes it before selecting the first match. FindNextBtnClick walks on from the
 * row remembered in lastFound. When nothing follows, it clears the selection, shows kSorry once
 * and forgets lastFound, so the next call starts at the top. The tests cover a cancelled dialog,
 * selection and current index, an empty catalogue, sorting, deletion and scrolling.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "search/SearchForm.h"
#include "support/MainWindow.h"
#include "view/ReplayListHeader.h"

namespace tallowin {
namespace {

using test::MainWindow;

// Sorries counts recorded boxes by this exact text, so it must match the window's message
// character for character.
const QString kSorry = "Sorry, such a replay wasn't found";

void AddMaps(MainWindow& w, std::initializer_list<const char*> maps) {
    // Each map becomes one row in the order given, so row i holds maps[i].
    for (const char* map : maps) w.catalogue().AppendEntry().Map = map;
}

TReplaySearchRec Temple() {
    TReplaySearchRec rec;
    // Defaults are set first so that a fresh Temple() compares equal to a record the form already
    // holds.
    SetSearchDefaults(rec);
    rec.UseMapName = true;
    rec.MapName = "temple";
    return rec;
}

// The user of the next Find: checks "Map Name:", types `text`, presses OK.
void ScriptFind(MainWindow& w, const QString& text) {
    // The handler is only queued here; its return value stands for the dialog's result.
    w.prompter.dialogs.push_back([text](QDialog& dialog) {
        auto& f = dynamic_cast<TSearchForm&>(dialog);
        // The box is clicked rather than set, so the form reacts as to a user. It is clicked only
        // when unchecked, since a second click would clear it again.
        if (!f.MapNameCheck->isChecked()) f.MapNameCheck->click();
        f.MapNameEdit->setText(text);
        f.OKBtn->click();
        return f.result();
    });
}

std::size_t Sorries(const MainWindow& w) {
    std::size_t n = 0;
    // Each match adds a bool, counted as 0 or 1.
    for (const auto& box : w.prompter.messages) n += box.text == kSorry;
    return n;
}

// Rows 1 and 3 match "temple" in any case. Find gives 1 and Next gives 3. The next Next finds
// nothing and shows the box, and the one after that starts over at 1.
TEST(FindCommand, FindThenFindNextWalkTwoMatchesSayNoMoreAndStartAgain) {
    MainWindow w;
    AddMaps(w, {"Jungle", "The Lost Temple", "Python", "Temple of Doom", "Bridge"});
    ScriptFind(w, "temple");
    w.form->FindBtnClick();
    EXPECT_TRUE(w.form->searchRec().UseMapName);
    EXPECT_EQ(w.form->searchRec().MapName, "temple");
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{1}));
    // lastFound holds the row's id, not its position.
    EXPECT_EQ(w.form->lastFound(), w.catalogue().Id(1));

    w.form->FindNextBtnClick();
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{3}));
    EXPECT_TRUE(w.prompter.messages.empty());

    w.form->FindNextBtnClick();
    EXPECT_TRUE(w.Selected().empty());
    EXPECT_EQ(w.form->lastFound(), std::nullopt);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    const auto& box = w.prompter.messages[0];
    EXPECT_EQ(box.text, kSorry);
    EXPECT_EQ(box.icon, Prompter::Icon::None);
    EXPECT_EQ(box.title, "Tallowin Starcraft Replay Manager");
    EXPECT_EQ(box.buttons, QMessageBox::Ok);

    w.form->FindNextBtnClick();
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{1}));
    // The count stays at one: starting over after a miss shows no second box.
    EXPECT_EQ(w.prompter.messages.size(), 1u);

    // Find always starts at the top, wherever the last match was.
    w.form->FindNextBtnClick();
    ASSERT_EQ(w.Selected(), (std::vector<std::size_t>{3}));
    ScriptFind(w, "temple");
    w.form->FindBtnClick();
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{1}));
}

// F3 with no criterion set opens the Search dialog instead. A rejected dialog leaves UseMapName
// off and shows no message.
TEST(FindCommand, FindNextWithoutACriterionOpensTheDialog) {
    MainWindow w;
    AddMaps(w, {"Temple"});
    bool opened = false;
    w.prompter.dialogs.push_back([&](QDialog& dialog) {
        opened = dialog.windowTitle() == "Search For A Replay";
        return int(QDialog::Rejected);
    });
    QTest::keyClick(w.form->ReplayList, Qt::Key_F3);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(w.prompter.messages.empty());
    EXPECT_FALSE(w.form->searchRec().UseMapName);

    ScriptFind(w, "temple");  // and this time the user searches
    w.form->FindNextBtnClick();
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{0}));
}

// Edits made in the form before Cancel never reach searchRec, and lastFound and the selection stay
// as they were.
TEST(FindCommand, CancelledFindChangesNothing) {
    MainWindow w;
    AddMaps(w, {"Temple A", "Temple B"});
    w.form->searchRec() = Temple();
    w.form->FindNextBtnClick();
    ASSERT_EQ(w.form->lastFound(), w.catalogue().Id(0));
    w.prompter.dialogs.push_back([](QDialog& dialog) {
        auto& f = dynamic_cast<TSearchForm&>(dialog);
        f.MapNameEdit->setText("jungle");
        f.GameTypeCheck->click();
        f.CancelBtn->click();
        return f.result();
    });
    w.form->FindBtnClick();
    EXPECT_EQ(w.form->searchRec(), Temple());
    EXPECT_EQ(w.form->lastFound(), w.catalogue().Id(0));
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(FindCommand, EarlierSelectionIsClearedEvenWhenNothingIsFoundAndTheFocusStays) {
    MainWindow w;
    AddMaps(w, {"Jungle", "Python", "Temple", "Bridge"});
    auto* view = w.form->ReplayList;
    // The current index is set apart from the selection, to show that Find moves only the
    // selection.
    view->setCurrentIndex(view->model()->index(1, 0));
    w.Select({0, 3});
    w.form->searchRec() = Temple();

    w.form->FindNextBtnClick();
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{2}));
    EXPECT_EQ(view->currentIndex().row(), 1);

    w.Select({0, 2});  // the found row stays selected
    // Row 2 (Temple) was last found, and only Bridge follows it. The selection is still cleared,
    // including row 2 itself.
    w.form->FindNextBtnClick();
    EXPECT_TRUE(w.Selected().empty());
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(Sorries(w), 1u);
}

TEST(FindCommand, EmptyCatalogueSaysSoAtOnce) {
    MainWindow w;
    w.form->searchRec() = Temple();
    w.form->FindNextBtnClick();
    EXPECT_EQ(Sorries(w), 1u);
    EXPECT_EQ(w.form->lastFound(), std::nullopt);
}

// Temple C is found at position 0. The ascending sort moves it last, so the next Next finds
// nothing, and the one after starts at the top with Temple A. Sorting descending puts Temple A
// just before Jungle, which gives a second miss.
TEST(FindCommand, AfterSortingTheWalkGoesOnAfterTheFoundRowInItsNewPlace) {
    MainWindow w;
    AddMaps(w, {"Temple C", "Temple A", "Jungle", "Temple B"});
    w.form->searchRec() = Temple();
    w.form->FindNextBtnClick();
    ASSERT_EQ(w.catalogue().Entry(w.Selected().at(0)).Map, "Temple C");
    w.form->ReplayListHeaderClick(kColMap);  // Jungle, Temple A, Temple B, Temple C
    w.form->FindNextBtnClick();
    EXPECT_EQ(Sorries(w), 1u) << "nothing follows Temple C any more";
    w.form->FindNextBtnClick();
    ASSERT_EQ(w.Selected().size(), 1u);
    EXPECT_EQ(w.catalogue().Entry(w.Selected()[0]).Map, "Temple A");
    w.form->ReplayListHeaderClick(kColMap);  // descending: Temple C, Temple B, Temple A, Jungle
    w.form->FindNextBtnClick();
    EXPECT_EQ(Sorries(w), 2u);
}

// Next finds rows 0 and 2. Deleting row 2 removes the remembered id, so the walk restarts at row 0
// without a miss.
TEST(FindCommand, ARemovedLastFoundIsNotFollowed) {
    MainWindow w;
    AddMaps(w, {"Temple A", "Jungle", "Temple B", "Temple C"});
    w.form->searchRec() = Temple();
    w.form->FindNextBtnClick();
    w.form->FindNextBtnClick();
    ASSERT_EQ(w.Selected(), (std::vector<std::size_t>{2}));
    w.catalogue().Delete(2);
    w.form->FindNextBtnClick();
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{0}));
    EXPECT_EQ(Sorries(w), 0u);
}

TEST(FindCommand, TheMatchScrollsJustIntoViewAndNothingFoundLeavesTheListAtItsEnd) {
    MainWindow w;
    for (int i = 0; i < 40; ++i)
        w.catalogue().AppendEntry().Map = i == 25 || i == 1 ? "Temple" : "x";
    auto* view = w.form->ReplayList;
    w.form->resize(400, 400);
    QCoreApplication::processEvents();
    QScrollBar& across = *view->horizontalScrollBar();
    QScrollBar& down = *view->verticalScrollBar();
    ASSERT_GT(across.maximum(), 0) << "the columns must be wider than the list";
    // The horizontal bar is put mid-way, so an unchanged value shows that Find never scrolls
    // sideways.
    across.setValue(across.maximum() / 2);
    const int left = across.value();
    const int height = view->viewport()->height();
    const auto rowRect = [&](int row) { return view->visualRect(view->model()->index(row, 0)); };
    const auto fullyVisible = [&](int row) {
        const QRect r = rowRect(row);
        // Rects are in viewport coordinates, so a row is fully visible when it lies wholly within
        // 0 to height.
        return r.top() >= 0 && r.bottom() < height;
    };

    w.form->searchRec() = Temple();
    w.form->FindNextBtnClick();
    EXPECT_EQ(down.value(), 0) << "row 1 was visible: no scrolling";

    w.form->FindNextBtnClick();
    ASSERT_EQ(w.Selected(), (std::vector<std::size_t>{25}));
    EXPECT_TRUE(fullyVisible(25));
    EXPECT_FALSE(fullyVisible(26)) << "below the visible area: the row comes to the bottom edge";
    EXPECT_EQ(across.value(), left);

    down.setValue(down.maximum());
    w.form->FindNextBtnClick();  // nothing after row 25
    w.form->FindNextBtnClick();  // row 1 is above the visible area: it comes to the top edge
    ASSERT_EQ(w.Selected(), (std::vector<std::size_t>{1}));
    // The failing Next came first, so this Next starts over at the top and finds row 1.
    EXPECT_EQ(rowRect(1).top(), 0);

    w.form->FindNextBtnClick();
    w.form->FindNextBtnClick();
    EXPECT_TRUE(w.Selected().empty());
    EXPECT_EQ(down.value(), down.maximum());
    EXPECT_EQ(across.value(), left);
}

}  // namespace
}  // namespace tallowin
