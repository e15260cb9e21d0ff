/*
 * Drives a real main form through a Window fixture that gives it a temporary catalogue folder, a
 * scripted prompter and a fixed StarCraft install. It then checks the toolbar, the first-start
 * size and placement, loading and saving of Replays.dat, selection-dependent buttons, header
 * sorting and the restored column layout. Each test builds its own Window, so the catalogue it
 * reads and writes lives in a folder no other test touches. Closing the form is what writes the
 * catalogue back, and button states are read only after a forced repaint.
 */
#include "app/MainForm.h"

#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "catalogue/DateTime.h"
#include "support/FakePrompter.h"
#include "support/TempFolder.h"
#include "view/ReplayListHeader.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

// A main window working in a folder of its own, with scripted prompts.
struct Window {
    test::TempFolder folder;
    test::FakePrompter prompter;
    std::unique_ptr<TMainForm> form;

    // Writes the catalogue text before Open so the form finds it while being constructed; an empty
    // text leaves the folder without Replays.dat, which is the first-start case.
    explicit Window(const std::string& catalogueText = {}) {
        if (!catalogueText.empty()) {
            std::ofstream(folder.path() / "Replays.dat", std::ios::binary) << catalogueText;
        }
        Open();
    }
    void Open() {
        TMainForm::Services services;
        services.prompter = &prompter;
        // The folder is handed over with a trailing slash, and the tests expect the catalogue at
        // that folder plus Replays.dat.
        services.catalogueFolder = folder.path().string() + "/";
        // A fixed install keeps SCPath predictable, so the first-start test can expect /games/sc/.
        services.locateStarCraft = [] { return platform::StarCraftInstall{"/games/sc/", "/prefix"}; };
        services.animate = false;
        form = std::make_unique<TMainForm>(std::move(services));
        // Showing the form and then processing events lets the window be laid out and placed
        // before a test measures it or clicks it.
        form->show();
        QCoreApplication::processEvents();
    }
    std::string CatalogueText() const {
        std::ifstream in(folder.path() / "Replays.dat", std::ios::binary);
        // Reads the file back byte for byte; a missing file gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Paint() {
        // Forces an immediate paint of the list so that anything the form updates while painting
        // is current before a test inspects it.
        form->ReplayList->viewport()->repaint();
        QCoreApplication::processEvents();
    }
};

// Builds catalogue text with count numbered sections; rating is (i*7)%11 and the map letter comes
// from (i*3)%5, so five entries give ratings 0 7 3 10 6 and maps A D B E C, neither of them
// already in order.
std::string Entries(int count) {
    std::string text = "[\xA9Settings\xA9]\r\nStartColor=255\r\n";
    for (int i = 0; i < count; ++i) {
        text += "[" + std::to_string(i) + "]\r\nFileName=/r/" + std::to_string(i) +
                ".rep\r\nRating=" + std::to_string((i * 7) % 11) + "\r\nMap=" +
                std::string(1, static_cast<char>('A' + (i * 3) % 5)) + "\r\n";
    }
    return text;
}

TEST(MainForm, ToolbarHoldsItsButtonsInOrderWithTheirHints) {
    Window w;
    QStringList hints;
    // Separators become | and disabled buttons get (off), so one string pins order, hints and
    // enabled state together.
    for (QAction* action : w.form->ToolBar->actions()) {
        if (action->isSeparator()) {
            hints << "|";
        } else if (auto* button = qobject_cast<QToolButton*>(w.form->ToolBar->widgetForAction(action))) {
            hints << button->toolTip() + (button->isEnabled() ? "" : " (off)");
        }
    }
    EXPECT_EQ(hints.join(", ").toStdString(),
              "Add (Ctrl+N), Add whole directory of replays, Properties (Enter) (off), "
              "Explore folder with this replay (Ctrl+E) (off), |, Import entries, "
              "Export entries (off), |, Delete (Del) (off), Delete File (off), "
              "Clean dead and duplicate files, Find moved replays, Select duplicate games, |, "
              "Find (Ctrl+F), Find Next (F3), |, Settings, "
              "Run Starcraft, About this software... (F1), Close");
    EXPECT_EQ(w.form->windowTitle(), "Tallowin Starcraft Replay Manager");
    EXPECT_EQ(w.form->SCBtn->popupMode(), QToolButton::MenuButtonPopup);
    // Also accepts no focus widget at all, for runs where the window never becomes active.
    EXPECT_TRUE(w.form->ReplayList->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST(MainForm, FirstStartShowsAClientAreaOf721By352CentredOnTheScreen) {
    Window w;
    EXPECT_EQ(w.form->size(), QSize(721, 352));  // the window manager adds its frame around it
    // Centred up to the frame, whose size is known only once the window is on screen.
    const QPoint off = w.form->geometry().center() - w.form->screen()->availableGeometry().center();
    // The frame is the difference between frameGeometry and the client size, so the tolerance is
    // zero where no frame is drawn.
    const QSize frame = w.form->frameGeometry().size() - w.form->size();
    EXPECT_LE(std::abs(off.x()), frame.width()) << off.x();
    EXPECT_LE(std::abs(off.y()), frame.height()) << off.y();
}

TEST(MainForm, FirstStartWithoutCatalogueThenClosingCreatesIt) {
    Window w;
    EXPECT_EQ(w.form->catalogue().size(), 0u);
    EXPECT_TRUE(w.form->ListFileName.empty());
    EXPECT_EQ(w.form->Settings.StartColor, 0u);
    EXPECT_EQ(w.form->SCPath, "/games/sc/");
    EXPECT_TRUE(w.form->close());
    const std::string text = w.CatalogueText();
    // Closing without a catalogue still writes one that holds the settings section and no entry
    // section.
    EXPECT_NE(text.find("[\xA9Settings\xA9]\r\nCW0=143\r\n"), std::string::npos);
    EXPECT_EQ(text.find("[0]"), std::string::npos);
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(MainForm, LoadsTheCatalogueAndSavesItOnEveryWayOfClosing) {
    Window w(Entries(3));
    ASSERT_EQ(w.form->catalogue().size(), 3u);
    EXPECT_EQ(w.form->ListFileName, (w.folder.path() / "Replays.dat").string());
    // After entry 0 is removed, saving renumbers the rest from 0, so /r/2.rep, once section [2],
    // is written as [1].
    w.form->catalogue().Delete(0);
    // CloseBtnClick hides the form and saves the catalogue, just as close() does.
    w.form->CloseBtnClick();
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_EQ(w.CatalogueText().find("/r/0.rep"), std::string::npos);
    EXPECT_NE(w.CatalogueText().find("[1]\r\nFileName=/r/2.rep"), std::string::npos);
}

TEST(MainForm, AFailedSaveShowsTheErrorAndKeepsTheWindowOpen) {
    Window w;
    // A folder standing where Replays.dat should be written makes every write fail, also
    // for root.
    fs::create_directory(w.folder.path() / "Replays.dat");
    // close() returns false when the save fails, so the window stays open with the catalogue
    // unsaved.
    EXPECT_FALSE(w.form->close());
    EXPECT_TRUE(w.form->isVisible());
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    const auto& box = w.prompter.messages[0];
    EXPECT_EQ(box.icon, Prompter::Icon::Error);
    EXPECT_EQ(box.title, "Tallowin Starcraft Replay Manager");
    EXPECT_EQ(box.text.toStdString(),
              "Unable to write to " + (w.folder.path() / "Replays.dat").string() + ".");
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    // Once the folder is gone the same form saves and closes, so a failed save leaves it usable.
    fs::remove(w.folder.path() / "Replays.dat");
    EXPECT_TRUE(w.form->close());
}

TEST(MainForm, SelectionDependentButtonsFollowEachPaint) {
    Window w(Entries(2));
    auto states = [&] {
        return std::vector<bool>{w.form->DeleteBtn->isEnabled(), w.form->DeleteFileBtn->isEnabled(),
                                 w.form->PropertiesBtn->isEnabled(), w.form->ExportBtn->isEnabled(),
                                 w.form->ExploreBtn->isEnabled()};
    };
    w.Paint();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false}));
    // Ctrl+A selects both rows: the first four buttons turn on, while Explore stays off and turns
    // on below only once a single row is selected.
    QTest::keyClick(w.form->ReplayList, Qt::Key_A, Qt::ControlModifier);
    w.Paint();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, false}));
    w.form->ReplayList->selectionModel()->select(
        w.form->ReplayList->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.Paint();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, true}));
}

TEST(MainForm, HeaderClicksSortAlternatingAndKeepTheSelection) {
    Window w(Entries(5));  // ratings 0 7 3 10 6, maps A D B E C
    auto column = [&](auto field) {
        std::string out;
        for (std::size_t i = 0; i < w.form->catalogue().size(); ++i)
            out += field(w.form->catalogue().Entry(i)) + " ";
        return out;
    };
    auto rating = [](const TReplayEntry& e) { return std::to_string(e.Rating); };
    auto map = [](const TReplayEntry& e) { return e.Map; };
    // Row 1 holds rating 7 before sorting; after the sort that entry sits at row 3 and the
    // selection has moved with it.
    w.form->ReplayList->selectionModel()->select(
        w.form->ReplayList->model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.form->ReplayListHeaderClick(kColRating);
    EXPECT_EQ(column(rating), "0 3 6 7 10 ");
    EXPECT_EQ(w.form->SelectedRows(), (std::vector<std::size_t>{3}));  // rating 7 followed
    // The direction flips on every click whichever column is clicked, so Map, coming after an
    // ascending Rating sort, first sorts descending.
    w.form->ReplayListHeaderClick(kColMap);
    EXPECT_EQ(column(map), "E D C B A ");
    w.form->ReplayListHeaderClick(kColMap);
    EXPECT_EQ(column(map), "A B C D E ");
}

TEST(MainForm, AMouseClickOnAHeaderSortsByThatColumn) {
    Window w(Entries(5));  // ratings 0 7 3 10 6
    ReplayListHeader* header = w.form->Header;
    // Clicks the middle of the Rating section in viewport coordinates, so the click lands on it
    // wherever the section has been placed.
    const QPoint rating(header->sectionViewportPosition(kColRating) + header->sectionSize(kColRating) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rating);
    std::string ratings;
    for (std::size_t i = 0; i < w.form->catalogue().size(); ++i)
        ratings += std::to_string(w.form->catalogue().Entry(i).Rating) + " ";
    EXPECT_EQ(ratings, "0 3 6 7 10 ");
    // A single click sorts ascending and leaves SortDirection true.
    EXPECT_TRUE(w.form->SortDirection);
}

TEST(MainForm, SavedLayoutIsRestoredAndTheFixedWidthsWin) {
    // The saved text reorders the columns and sets widths; Map keeps its 33 from the file, while
    // Date comes out at 55.
    Window w("[\xA9Settings\xA9]\r\nColumnPos=1023456789\r\nCW1=99\r\nCW7=33\r\n");
    EXPECT_EQ(w.form->Header->visualIndex(kColSize), 1);
    EXPECT_EQ(w.form->Header->visualIndex(kColDate), 2);
    EXPECT_EQ(w.form->Header->sectionSize(kColDate), 55);
    EXPECT_EQ(w.form->Header->sectionSize(kColMap), 33);
    // Dragged below 15 pixels, Map springs back to its width in the file.
    w.form->Header->resizeSection(kColMap, 4);
    EXPECT_EQ(w.form->Header->sectionSize(kColMap), 33);
}

}  // namespace
}  // namespace tallowin
