#include "app/MainForm.h"

#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "catalogue/DateTime.h"
#include "support/FailingWriter.h"
#include "support/MainWindow.h"
#include "support/TempFolder.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListHeader.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

// A first start of the main window, on a catalogue file of this text when one is given.
struct Window : test::MainWindow {
    explicit Window(const std::string& catalogueText = {}, AtomicFileWriter* fileWriter = nullptr)
        : MainWindow(Later{}) {
        TMainForm::UserSettings()->clear();
        if (!catalogueText.empty()) test::WriteFile(CataloguePath(), catalogueText);
        services.fileWriter = fileWriter;
        services.locateStarCraft = [] {
            return platform::StarCraftInstall{"/games/sc/", "/prefix"};
        };
        Open();
    }
};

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
    for (QAction* action : w.form->ToolBar->actions()) {
        if (action->isSeparator()) {
            hints << "|";
        } else if (auto* button = qobject_cast<QToolButton*>(w.form->ToolBar->widgetForAction(action))) {
            hints << button->toolTip() + (button->isEnabled() ? "" : " (off)");
        }
    }
    EXPECT_EQ(hints.join(", ").toStdString(),
              "Add (Ctrl+N), Add whole directory of replays, Properties (Enter) (off), "
              "Explore folder with this replay (Ctrl+E) (off), Game panel (F4), Statistics (F7), |, "
              "Import entries, "
              "Export entries (off), |, Delete (Del) (off), Delete File (off), "
              "Clean dead and duplicate files, Find moved replays, Select duplicate games, "
              "Read game facts again (off), |, "
              "Find (Ctrl+F), Find Next (F3), |, Settings, "
              "Run Starcraft, Watch replay in its version (Ctrl+W) (off), "
              "About this software... (F1), Close");
    EXPECT_EQ(w.form->windowTitle(), "Tallowin Starcraft Replay Manager");
    EXPECT_EQ(w.form->SCBtn->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_TRUE(w.form->ReplayList->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST(MainForm, FirstStartShowsAClientAreaOf721By352CentredOnTheScreen) {
    Window w;
    EXPECT_EQ(w.form->size(), QSize(721, 352));  // the window manager adds its frame around it
    // Centred up to the frame, whose size is known only once the window is on screen.
    const QPoint off = w.form->geometry().center() - w.form->screen()->availableGeometry().center();
    const QSize frame = w.form->frameGeometry().size() - w.form->size();
    EXPECT_LE(std::abs(off.x()), frame.width()) << off.x();
    EXPECT_LE(std::abs(off.y()), frame.height()) << off.y();
}

TEST(MainForm, RemembersItsSizePlaceAndMaximisedStateBetweenStarts) {
    Window w;
    w.form->setGeometry(40, 50, 900, 500);
    EXPECT_TRUE(w.form->close());
    w.Open();
    EXPECT_EQ(w.form->geometry(), QRect(40, 50, 900, 500));
    EXPECT_FALSE(w.form->isMaximized());
    w.form->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.form->close());
    w.Open();
    EXPECT_TRUE(w.form->isMaximized());
    // Kept with the user's settings, not in the catalogue file the copies share.
    EXPECT_TRUE(TMainForm::UserSettings()->contains("MainWindow/Geometry"));
    EXPECT_EQ(w.CatalogueText().find("Geometry"), std::string::npos);
}

TEST(MainForm, FirstStartWithoutCatalogueThenClosingCreatesIt) {
    Window w;
    EXPECT_EQ(w.form->catalogue().size(), 0u);
    EXPECT_TRUE(w.form->listFileName().empty());
    // The rating bars have the colours of a file without their keys, not black on black.
    EXPECT_EQ(w.form->ReplayList->Delegate().StartColor(), kDefaultStartColor);
    EXPECT_EQ(w.form->ReplayList->Delegate().EndColor(), kDefaultEndColor);
    EXPECT_TRUE(w.form->settings().ReadReplayFacts);
    EXPECT_EQ(w.form->scPath(), "/games/sc/");
    EXPECT_TRUE(w.form->close());
    const std::string text = w.CatalogueText();
    EXPECT_NE(text.find("[\xA9Settings\xA9]\r\nCW0=143\r\n"), std::string::npos);
    EXPECT_NE(text.find("StartColor=16758832\r\nEndColor=0\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ReadReplayFacts"), std::string::npos) << text;
    EXPECT_EQ(text.find("[0]"), std::string::npos);
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(MainForm, LoadsTheCatalogueAndSavesItOnEveryWayOfClosing) {
    Window w(Entries(3));
    ASSERT_EQ(w.form->catalogue().size(), 3u);
    EXPECT_EQ(w.form->listFileName(), (w.folder.path() / "Replays.dat").string());
    w.form->catalogue().Delete(0);
    w.form->CloseBtnClick();
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_EQ(w.CatalogueText().find("/r/0.rep"), std::string::npos);
    EXPECT_NE(w.CatalogueText().find("[1]\r\nFileName=/r/2.rep"), std::string::npos);
}

// The file names of the entries of a catalogue file, in file order.
std::vector<std::string> SavedFileNames(const std::string& path) {
    Catalogue saved;
    CatalogueSettings settings;
    LoadList(path, saved, settings);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < saved.size(); ++i) names.push_back(saved.Entry(i).FileName);
    return names;
}

constexpr auto kWayOut = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;

TEST(MainForm, AFailedSaveShowsTheErrorAndKeepsTheWindowOpen) {
    Window w;
    // A folder standing where Replays.dat should be written makes every write fail, also
    // for root.
    fs::create_directory(w.folder.path() / "Replays.dat");
    EXPECT_FALSE(w.form->close());  // the box is closed with Escape
    EXPECT_TRUE(w.form->isVisible());
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    const auto& box = w.prompter.messages[0];
    EXPECT_EQ(box.icon, Prompter::Icon::Error);
    EXPECT_EQ(box.title, "Tallowin Starcraft Replay Manager");
    EXPECT_TRUE(box.text.startsWith(QString::fromStdString(
        "Unable to write to " + (w.folder.path() / "Replays.dat").string() + ".\n\n")))
        << box.text.toStdString();
    EXPECT_EQ(box.buttons, kWayOut);
    fs::remove(w.folder.path() / "Replays.dat");
    EXPECT_TRUE(w.form->close());
}

// A save that keeps failing (a full disk, here) must not hold the window hostage: the user may
// save elsewhere or, after a clear question, close without saving; else the window stays.
TEST(MainForm, AFailedSaveOffersToSaveElsewhereOrToCloseWithoutSaving) {
    test::FailingWriter full(0);
    Window w(Entries(3), &full);
    const std::string path = (w.folder.path() / "Replays.dat").string();
    const std::string before = w.CatalogueText();
    w.form->catalogue().Delete(0);

    w.prompter.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(w.form->close());
    EXPECT_TRUE(w.form->isVisible());

    // Close without saving, but not sure after all; then a save elsewhere the user cancels.
    w.prompter.answers = {QMessageBox::Discard, QMessageBox::No, QMessageBox::Save,
                          QMessageBox::Cancel};
    w.prompter.files = {std::nullopt};
    EXPECT_FALSE(w.form->close());
    EXPECT_TRUE(w.form->isVisible());
    ASSERT_EQ(w.prompter.messages.size(), 5u);
    EXPECT_EQ(w.prompter.messages[2].text,
              "Close without saving? Every change made to the catalogue in this window will be "
              "lost.");
    EXPECT_EQ(w.prompter.messages[2].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(w.prompter.messages[2].defaultButton, QMessageBox::No);
    EXPECT_EQ(w.CatalogueText(), before);

    // Saved elsewhere once the disk has room again.
    const std::string other = (w.folder.path() / "elsewhere.dat").string();
    w.prompter.answers = {QMessageBox::Save};
    w.prompter.files = {QString::fromStdString(other)};
    w.prompter.onMessage = [&](const auto&) { full.budget = test::FailingWriter::kUnlimited; };
    EXPECT_TRUE(w.form->close());
    EXPECT_EQ(w.CatalogueText(), before);
    EXPECT_EQ(SavedFileNames(other), (std::vector<std::string>{"/r/1.rep", "/r/2.rep"}));
    EXPECT_TRUE(fs::exists(path));
}

TEST(MainForm, ClosingWithoutSavingLeavesTheFileAsItWas) {
    test::FailingWriter full(0);
    Window w(Entries(3), &full);
    const std::string before = w.CatalogueText();
    w.form->catalogue().Delete(0);
    w.prompter.answers = {QMessageBox::Discard, QMessageBox::Yes};
    w.form->CloseBtnClick();
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_EQ(w.CatalogueText(), before);
    EXPECT_TRUE(w.prompter.answers.empty());
}

// A catalogue that could not be read at start (another user's file, an I/O error, memory
// exhausted) is never saved over: the window says so at once, and closing offers the way out.
TEST(MainForm, ACatalogueThatCouldNotBeReadIsNeverSavedOver) {
    test::TempFolder outside;
    Window w;
    const fs::path path = w.folder.path() / "Replays.dat";
    fs::create_directory(path);  // exists, cannot be read: the load fails at start
    w.prompter.messages.clear();
    w.Open();
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "Unable to read " + path.string() +
                  ".\n\nThis window will not save the catalogue over that file. When you close "
                  "it, you can save the entries shown to another file.");
    EXPECT_EQ(w.form->UnreadCatalogue(), path.string());

    // The file becomes readable again (the I/O error passed): closing must still not replace
    // the catalogue this window never saw.
    fs::remove(path);
    const std::string kept = Entries(3);
    std::ofstream(path, std::ios::binary) << kept;
    w.prompter.messages.clear();
    EXPECT_FALSE(w.form->close());
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(w.prompter.messages[0].text.startsWith(QString::fromStdString(
        "The catalogue could not be read from " + path.string() + " at start")));
    EXPECT_EQ(w.prompter.messages[0].buttons, kWayOut);
    EXPECT_EQ(w.CatalogueText(), kept);

    // Saved to another file: the window closes, and the unread file is still untouched.
    w.form->catalogue().AppendEntry().FileName = "/new.rep";
    const std::string other = (outside.path() / "shown.dat").string();
    w.prompter.answers = {QMessageBox::Save};
    w.prompter.files = {QString::fromStdString(other)};
    EXPECT_TRUE(w.form->close());
    EXPECT_EQ(w.CatalogueText(), kept);
    EXPECT_EQ(SavedFileNames(other), std::vector<std::string>{"/new.rep"});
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
    w.form->ReplayList->selectionModel()->select(
        w.form->ReplayList->model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.form->ReplayListHeaderClick(kColRating);
    EXPECT_EQ(column(rating), "0 3 6 7 10 ");
    EXPECT_EQ(w.form->SelectedRows(), (std::vector<std::size_t>{3}));  // rating 7 followed
    w.form->ReplayListHeaderClick(kColMap);
    EXPECT_EQ(column(map), "E D C B A ");
    w.form->ReplayListHeaderClick(kColMap);
    EXPECT_EQ(column(map), "A B C D E ");
}

TEST(MainForm, AMouseClickOnAHeaderSortsByThatColumn) {
    Window w(Entries(5));  // ratings 0 7 3 10 6
    ReplayListHeader* header = w.form->Header;
    const QPoint rating(header->sectionViewportPosition(kColRating) + header->sectionSize(kColRating) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rating);
    std::string ratings;
    for (std::size_t i = 0; i < w.form->catalogue().size(); ++i)
        ratings += std::to_string(w.form->catalogue().Entry(i).Rating) + " ";
    EXPECT_EQ(ratings, "0 3 6 7 10 ");
    EXPECT_TRUE(w.form->sortDirection());
}

TEST(MainForm, SavedLayoutIsRestoredAndTheFixedWidthsWin) {
    Window w("[\xA9Settings\xA9]\r\nColumnPos=1023456789\r\nCW1=99\r\nCW7=33\r\n");
    EXPECT_EQ(w.form->Header->visualIndex(kColSize), 1);
    EXPECT_EQ(w.form->Header->visualIndex(kColDate), 2);
    // The file's 99 gives way to the designed 55, widened only as far as the date needs.
    EXPECT_EQ(w.form->Header->sectionSize(kColDate),
              std::max(55, w.form->Header->FittingWidth(kColDate)));
    EXPECT_EQ(w.form->Header->CurrentLayout().Width(kColDate), 55);
    EXPECT_EQ(w.form->Header->sectionSize(kColMap), 33);
    // Dragged below 15 pixels, Map springs back to its width in the file.
    w.form->Header->resizeSection(kColMap, 4);
    EXPECT_EQ(w.form->Header->sectionSize(kColMap), 33);
}

}  // namespace
}  // namespace tallowin
