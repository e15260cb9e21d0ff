/*
 * Tests of the Game panel, a dock that shows the current list row's replay in tables of players,
 * build orders and chat, in a chart and in a message line. Window writes a catalogue file that
 * lists the given replays and then opens the main window. Each test opens the panel with its
 * button or F4, makes a row current, and calls Settle until the panel's thread is no longer busy,
 * then reads the tables through their models. The tests cover rapid row changes, unreadable
 * replays and where the dock's visibility is stored.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QChartView>
#include <string>
#include <vector>

#include "support/MainWindow.h"
#include "support/TestReplays.h"
#include "view/GamePanel.h"

namespace tallowin {
namespace {

// A window over a catalogue of the given replay files, the Game panel not yet opened.
struct Window : test::MainWindow {
    // Later lets the catalogue file be written before Open reads it; each section holds only a
    // FileName and is numbered from 0.
    explicit Window(const std::vector<std::string>& files) : MainWindow(Later{}) {
        std::string text = "[\xA9Settings\xA9]\r\n";
        for (std::size_t i = 0; i < files.size(); ++i)
            text += "[" + std::to_string(i) + "]\r\nFileName=" + files[i] + "\r\n";
        test::WriteFile(CataloguePath(), text);
        Open();
    }
    // Removes the stored window state so the panel's remembered visibility does not carry into the
    // next test.
    ~Window() { TMainForm::UserSettings()->remove(QStringLiteral("MainWindow/State")); }

    GamePanel& panel() { return *form->Game; }
    // The list's current row, as a click on it makes it.
    void MakeCurrent(int row) {
        // Moves the current row and the selection together, as a click does.
        form->ReplayList->selectionModel()->setCurrentIndex(
            form->ReplayList->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Lets the panel's thread finish what it was asked.
    bool Settle() {
        // Waits at most ten seconds, handling events in 20 ms slices so results posted by the
        // thread reach the panel. The last processEvents delivers anything posted just as Busy
        // turned false; the result is false on timeout.
        const QDeadlineTimer deadline(10'000);
        while (panel().Busy() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QCoreApplication::processEvents();
        return !panel().Busy();
    }
    // The texts a table shows, as its model gives them to the view and to screen readers.
    std::vector<std::vector<QString>> Cells(const QAbstractItemView& table) {
        // Reads each index's default data, the display text.
        const QAbstractItemModel& model = *table.model();
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < model.columnCount(); ++column)
                rows.back().push_back(model.index(row, column).data().toString());
        }
        return rows;
    }
};

using Row = std::vector<QString>;

TEST(GamePanel, CurrentRowFillsPlayersChartBuildOrdersAndChat) {
    test::TempFolder replays;
    Window w(
        {test::WriteTestReplay(replays.path() / "team.rep", test::TestReplay::TeamGame),
         test::WriteTestReplay(replays.path() / "undecided.rep", test::TestReplay::UndecidedGame)});
    w.form->GamePanelBtn->click();
    ASSERT_TRUE(w.form->GameDock->isVisible());
    w.MakeCurrent(0);
    ASSERT_TRUE(w.Settle());

    GamePanel& panel = w.panel();
    EXPECT_TRUE(panel.Message->text().contains("team.rep")) << panel.Message->text().toStdString();
    const auto players = w.Cells(*panel.Players);
    // Column 0 is read as the name, 5 as the leaving time and 6 as the result.
    ASSERT_EQ(players.size(), 4u);
    // B1 leaves on frame 900 (37.8 s), so the first team is estimated to win.
    EXPECT_EQ(players[0], (Row{"A1", "Terran", "1", "0.0", "0.0", "", "Won"}));
    EXPECT_EQ(players[2][0], "B1");
    EXPECT_EQ(players[2][5], "0:37");
    EXPECT_EQ(players[2][6], "Lost");
    EXPECT_EQ(players[3][6], "Lost");
    EXPECT_TRUE(panel.Players->isVisible());

    // Two rows further: the other game, with one Train order of Bravo and nobody leaving.
    w.MakeCurrent(1);
    ASSERT_TRUE(w.Settle());
    const auto two = w.Cells(*panel.Players);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0][0], "Alpha");
    EXPECT_EQ(two[0][6], "Unknown");
    // An "Unknown" result carries a tooltip giving its reason.
    EXPECT_FALSE(panel.Players->item(0, 6)->toolTip().isEmpty()) << "the reason";
    // The build table follows the player chosen in BuildPlayer.
    panel.BuildPlayer->setCurrentIndex(panel.BuildPlayer->findText("Bravo"));
    EXPECT_EQ(w.Cells(*panel.Build), (std::vector<Row>{{"0:00", "Train", "Probe"}}));
    EXPECT_TRUE(panel.BuildNote->text().contains("not things completed"));
    panel.BuildPlayer->setCurrentIndex(panel.BuildPlayer->findText("Alpha"));
    // Alpha has no orders, and this game has no chat.
    EXPECT_EQ(panel.Build->model()->rowCount(), 0);
    EXPECT_EQ(panel.Chat->rowCount(), 0);
}

TEST(GamePanel, ChartDescriptionGivesEachPlayersAverageApmAndEapm) {
    test::TempFolder replays;
    Window w({test::WriteTestReplay(replays.path() / "ffa.rep", test::TestReplay::FreeForAll)});
    w.form->GamePanelBtn->click();
    w.MakeCurrent(0);
    ASSERT_TRUE(w.Settle());
    const QString description = w.panel().Chart->accessibleDescription();
    EXPECT_FALSE(w.panel().Chart->accessibleName().isEmpty());
    const auto players = w.Cells(*w.panel().Players);
    ASSERT_EQ(players.size(), 3u);
    // For each player row, the line built from columns 0, 3 and 4 must appear in the chart's
    // description.
    for (const Row& player : players) {
        const QString said =
            QStringLiteral("%1: average APM %2, EAPM %3").arg(player[0], player[3], player[4]);
        EXPECT_TRUE(description.contains(said))
            << description.toStdString() << " lacks " << said.toStdString();
    }
    // Bravo and Charlie each leave with one action at frame 900: a non-zero APM is said.
    EXPECT_NE(players[1][3], "0.0");
}

TEST(GamePanel, MovingFastThroughTheListShowsOnlyTheLastRowsGame) {
    test::TempFolder replays;
    Window w({test::WriteTestReplay(replays.path() / "a.rep", test::TestReplay::TeamGame),
              test::WriteTestReplay(replays.path() / "b.rep", test::TestReplay::UndecidedGame),
              test::WriteTestReplay(replays.path() / "c.rep", test::TestReplay::FreeForAll)});
    w.form->GamePanelBtn->click();
    // Counts the shown signals emitted once the rows have been moved through.
    QSignalSpy shown(&w.panel(), &GamePanel::shown);
    // No event is handled in between, as when a key is held down.
    for (int row : {0, 1, 2, 1, 0, 2, 1}) w.MakeCurrent(row);
    ASSERT_TRUE(w.Settle());
    // Seven moves that end on row 1 give exactly one shown signal, carrying b.rep's path; the rows
    // passed over are never shown.
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.at(0).at(0).toString().endsWith("b.rep"));
    EXPECT_EQ(w.Cells(*w.panel().Players).at(0).at(0), "Alpha");
    EXPECT_EQ(w.panel().Players->rowCount(), 2);
}

TEST(GamePanel, AReplayThatCannotBeReadGivesOneLineSayingWhy) {
    test::TempFolder replays;
    // This file is never written, so row 1 names a replay that does not exist.
    const std::string missing = (replays.path() / "gone.rep").string();
    const std::string damaged =
        test::WriteTestReplay(replays.path() / "damaged.rep", test::TestReplay::Damaged);
    Window w({test::WriteTestReplay(replays.path() / "team.rep", test::TestReplay::TeamGame),
              missing, damaged});
    w.form->GamePanelBtn->click();
    w.MakeCurrent(0);
    ASSERT_TRUE(w.Settle());
    ASSERT_TRUE(w.panel().Players->isVisible());
    for (const auto& [row, path] : {std::pair{1, missing}, std::pair{2, damaged}}) {
        w.MakeCurrent(row);
        ASSERT_TRUE(w.Settle());
        const QString line = w.panel().Message->text();
        EXPECT_TRUE(line.startsWith(QString::fromStdString(path) + " could not be read: "))
            << line.toStdString();
        // The prefix " could not be read: " is 20 characters long, so a line longer than path plus
        // 21 has at least two characters of reason.
        EXPECT_GT(line.size(), QString::fromStdString(path).size() + 21) << "no reason given";
        EXPECT_FALSE(line.contains('\n'));
        EXPECT_FALSE(w.panel().Players->isVisible()) << "the previous game stays shown";
    }
    // Read failures appear in the panel's line only, never in a message box.
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(GamePanel, ItsVisibilityIsRememberedInTheUsersSettingsNotInTheCatalogue) {
    test::TempFolder replays;
    Window w({test::WriteTestReplay(replays.path() / "team.rep", test::TestReplay::TeamGame)});
    EXPECT_FALSE(w.form->GameDock->isVisible()) << "closed at the first start";
    EXPECT_EQ(w.form->GamePanelBtn->toolTip(), "Game panel (F4)");
    QTest::keyClick(w.form->ReplayList, Qt::Key_F4);
    EXPECT_TRUE(w.form->GameDock->isVisible());
    EXPECT_TRUE(w.form->GamePanelBtn->isChecked());

    // Closing saves the catalogue, which must hold no key for the dock or the window state.
    ASSERT_TRUE(w.form->close());
    const std::string catalogue = w.CatalogueText();
    EXPECT_EQ(catalogue.find("GameDock"), std::string::npos);
    EXPECT_EQ(catalogue.find("MainWindow"), std::string::npos);
    // After reopening, the dock is visible again in the bottom area.
    w.Open();
    EXPECT_TRUE(w.form->GameDock->isVisible());
    EXPECT_TRUE(w.form->GamePanelBtn->isChecked());
    EXPECT_EQ(w.form->dockWidgetArea(w.form->GameDock), Qt::BottomDockWidgetArea);

    // Clicking the button hides the dock and unchecks the button, and it stays hidden across a
    // reopen.
    w.form->GamePanelBtn->click();
    EXPECT_FALSE(w.form->GameDock->isVisible());
    EXPECT_FALSE(w.form->GamePanelBtn->isChecked());
    ASSERT_TRUE(w.form->close());
    w.Open();
    EXPECT_FALSE(w.form->GameDock->isVisible());
}

}  // namespace
}  // namespace tallowin
