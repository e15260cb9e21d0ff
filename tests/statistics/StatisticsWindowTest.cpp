/*
 * Drives the statistics window inside a test MainWindow. The window is opened with F7 from the
 * replay list and its background count is awaited. The tests check the player table, a player's
 * page, the filters its rows put into the main list, recounting after catalogue edits, alias
 * groups typed into a dialog and saved with the catalogue, and CSV exports read back by Python's
 * csv module. Dialogs and file choosers are answered from w.prompter's queues, which must be
 * filled before the click that opens them.
 */
#include <gtest/gtest.h>

#include <QChartView>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "search/FilterField.h"
#include "search/ListFilterModel.h"
#include "statistics/StatisticsForm.h"
#include "support/MainWindow.h"
#include "support/TestDates.h"
#include "view/ReplayListHeader.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

using test::Date;
using test::MainWindow;

// These are tab indices, used both for BreakdownTabs->setCurrentIndex and to index
// BreakdownTables, so their order must follow the tabs.
enum Tab { kRace, kMatchup, kMap, kType, kMonth, kOpponent };

// Appends six 1x1 games with one winner and one loser each, then sends one NotifyAllChanged after
// all of them. Bob, once spelt Bob, plays the first four and wins three.
void AddGames(MainWindow& w) {
    struct Game {
        const char* file;
        TTeamPlayer winner, loser;
        const char* map;
        TDateTime date;
    };
    const Game games[] = {
        {"/r/1.rep", {"bob", kZerg}, {"al", kTerran}, "Fighting Spirit", Date(2024, 5, 2)},
        {"/r/2.rep", {"al", kTerran}, {"Bob", kZerg}, "Fighting Spirit", Date(2024, 5, 30)},
        {"/r/3.rep", {"bob", kZerg}, {"al", kTerran}, "Python", Date(2024, 5, 10)},
        {"/r/4.rep", {"bob", kProtoss}, {"cy", kTerran}, "Fighting Spirit", Date(2024, 6, 1)},
        // Names and maps that hold bob's and the map's: never his games.
        {"/r/5.rep", {"bobby", kZerg}, {"al", kTerran}, "Fighting Spirit 1.3", Date(2024, 5, 5)},
        {"/r/6.rep",
         {"smurf", kZerg},
         {"cy, \"the\" 2nd", kTerran},
         "Fighting Spirit",
         Date(2024, 5, 20)},
    };
    for (const Game& g : games) {
        TReplayEntry& e = w.catalogue().AppendEntry();
        e.FileName = g.file;
        e.Winners[0] = g.winner;
        e.Losers[0] = g.loser;
        e.Map = g.map;
        e.FileDate = g.date;
    }
    w.catalogue().NotifyAllChanged();
}

// Pumps Qt events in 20 ms slices until done holds. It gives up after 10 seconds and returns
// false, so a count that never ends fails the test instead of hanging it.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10'000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TStatisticsForm& OpenStatistics(MainWindow& w) {
    // The key in the list, as the user opens it.
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    // sendEvent delivers F7 to the list synchronously. The form must then exist and be shown, and
    // the wait lets its count finish before any table is read.
    QCoreApplication::sendEvent(w.form->ReplayList, &f7);
    EXPECT_NE(w.form->Statistics, nullptr);
    EXPECT_TRUE(w.form->Statistics->isVisible());
    EXPECT_TRUE(WaitFor([&] { return !w.form->Statistics->Counting(); }));
    return *w.form->Statistics;
}

// Returns the first row whose column-0 text matches. Otherwise it records a failure and returns
// -1, which the ASSERT_GE in Click stops on.
int RowOf(const QAbstractItemModel& model, const QString& text) {
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.index(r, 0).data().toString() == text) return r;
    }
    ADD_FAILURE() << "no row " << text.toStdString();
    return -1;
}

QStringList RowTexts(const QAbstractItemModel& model, int row) {
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c) texts << model.index(row, c).data().toString();
    return texts;
}

// The file names of the rows the main list shows, in their order.
std::vector<std::string> ShownFiles(MainWindow& w) {
    std::vector<std::string> files;
    const QAbstractItemModel& shown = *w.form->ReplayList->model();
    for (int r = 0; r < shown.rowCount(); ++r) {
        // Each row of the list's model hands out its TReplayEntry under EntryRole, so the files
        // come in the list's filtered and sorted order.
        const auto* entry =
            shown.index(r, 0).data(ReplayListModel::EntryRole).value<const TReplayEntry*>();
        files.push_back(entry->FileName);
    }
    return files;
}

void Click(QTableView& table, int row) {
    ASSERT_GE(row, 0);
    // visualRect gives viewport coordinates, so the click goes to the viewport at the centre of
    // the row's first cell.
    const QRect cell = table.visualRect(table.model()->index(row, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
}

TEST(StatisticsWindow, APlayersPageAndItsRowsFilterTheList) {
    MainWindow w;
    AddGames(w);
    TStatisticsForm& stats = OpenStatistics(w);

    const QAbstractItemModel& players = *stats.PlayerTable->model();
    ASSERT_EQ(players.rowCount(), 6);  // bob, al, cy, bobby, smurf, "cy, "the" 2nd"
    EXPECT_EQ(RowTexts(players, RowOf(players, "bob")),
              (QStringList{"bob", "4", "3", "1", "75.0%", "Zerg", "2024-05-02", "2024-06-01"}));
    // The search ignores case and matches part of a name, so "BOB" keeps bob and bobby but not
    // smurf.
    stats.PlayerSearchEdit->setText("BOB");
    EXPECT_EQ(players.rowCount(), 2);  // bob and bobby
    stats.PlayerSearchEdit->clear();

    const QRect bobCell = stats.PlayerTable->visualRect(players.index(RowOf(players, "bob"), 0));
    QTest::mouseClick(stats.PlayerTable->viewport(), Qt::LeftButton, {}, bobCell.center());
    // The double-click is what opens the player's page, so Page() must be set after it.
    QTest::mouseDClick(stats.PlayerTable->viewport(), Qt::LeftButton, {}, bobCell.center());
    ASSERT_TRUE(stats.Page());
    EXPECT_EQ(stats.Page()->summary.record, (GameRecord{4, 3, 1}));
    EXPECT_TRUE(stats.TotalsLabel->text().contains("4 games, 3 won, 1 lost"));

    QTableView& matchups = *stats.BreakdownTables[kMatchup];
    // ZvT holds games 1 to 3, where bob is Zerg against a Terran; 2 of 3 won is 66.7%.
    EXPECT_EQ(RowTexts(*matchups.model(), RowOf(*matchups.model(), "ZvT")),
              (QStringList{"ZvT", "3", "2", "1", "66.7%"}));
    // The chart's figures for screen readers.
    EXPECT_EQ(stats.MonthChart->accessibleDescription(),
              "Games and win % of bob by month. 2024-05: 3 games, 66.7% won; "
              "2024-06: 1 games, 100.0% won");

    struct ClickCase {
        Tab tab;
        const char* row;
        const char* filter;
        std::vector<std::string> files;
    };
    // Each row click puts p=bob plus that row's term into the filter box, and the list must show
    // exactly the matching games. A map name with a space is quoted and the type term is lower
    // case. Fighting Spirit 1.3 in /r/5 stays out of the map row.
    const ClickCase cases[] = {
        {kMatchup, "ZvT", "p=bob/zvt", {"/r/1.rep", "/r/2.rep", "/r/3.rep"}},
        {kMatchup, "PvT", "p=bob/pvt", {"/r/4.rep"}},
        {kMap,
         "Fighting Spirit",
         "p=bob map=\"Fighting Spirit\"",
         {"/r/1.rep", "/r/2.rep", "/r/4.rep"}},
        {kMonth, "2024-05", "p=bob date:2024-05", {"/r/1.rep", "/r/2.rep", "/r/3.rep"}},
        {kOpponent, "al", "p=bob/vs:al", {"/r/1.rep", "/r/2.rep", "/r/3.rep"}},
        {kRace, "Protoss", "p=bob/p", {"/r/4.rep"}},
        {kType, "1X1", "p=bob type:1x1", {"/r/1.rep", "/r/2.rep", "/r/3.rep", "/r/4.rep"}},
    };
    for (const ClickCase& c : cases) {
        stats.BreakdownTabs->setCurrentIndex(c.tab);
        QTableView& table = *stats.BreakdownTables[c.tab];
        Click(table, RowOf(*table.model(), c.row));
        EXPECT_EQ(w.form->FilterBox->text().toStdString(), c.filter);
        EXPECT_EQ(ShownFiles(w), c.files) << c.filter;
    }

    // Under a sort of the list (by map, descending), the same games in the list's order.
    w.form->ReplayListHeaderClick(kColMap);
    w.form->ReplayListHeaderClick(kColMap);
    stats.BreakdownTabs->setCurrentIndex(kOpponent);
    Click(*stats.BreakdownTables[kOpponent],
          RowOf(*stats.BreakdownTables[kOpponent]->model(), "al"));
    std::vector<std::string> inListOrder;
    // The header sort is expected to reorder the catalogue itself, so walking Entry(i) gives the
    // list's order. Sorted by map, descending, Python's /r/3 comes first.
    for (std::size_t i = 0; i < w.catalogue().size(); ++i) {
        const std::string& file = w.catalogue().Entry(i).FileName;
        if (file == "/r/1.rep" || file == "/r/2.rep" || file == "/r/3.rep")
            inListOrder.push_back(file);
    }
    ASSERT_EQ(inListOrder.front(), "/r/3.rep");  // Python before Fighting Spirit
    EXPECT_EQ(ShownFiles(w), inListOrder);
}

TEST(StatisticsWindow, CountsAgainWhenTheCatalogueChanges) {
    MainWindow w;
    AddGames(w);
    TStatisticsForm& stats = OpenStatistics(w);
    // Bob's page is open before the edits, so the check below shows the page is rebuilt from the
    // new count.
    ASSERT_TRUE(stats.ShowPlayer("bob"));
    TReplayEntry& e = w.catalogue().AppendEntry();
    e.FileName = "/r/7.rep";
    e.Winners[0] = {"BOB", kZerg};
    e.Losers[0] = {"dee", kTerran};
    w.catalogue().NotifyChanged(w.catalogue().size() - 1);
    // Renaming game 1's winner takes a win from bob, and the new game gives one back. Bob stays at
    // 4/3/1, while dee and zed bring the count to eight players.
    w.catalogue().Entry(0).Winners[0].Name = "zed";
    w.catalogue().NotifyChanged(0);
    ASSERT_TRUE(WaitFor([&] { return !stats.Counting(); }));
    EXPECT_EQ(stats.Statistics()->Players().size(), 8u);
    // The page shown follows the count.
    ASSERT_TRUE(stats.Page());
    EXPECT_EQ(stats.Page()->summary.record, (GameRecord{4, 3, 1}));
}

TEST(StatisticsWindow, AnAliasGroupIsOnePlayerAndIsSavedWithTheCatalogue) {
    MainWindow w;
    AddGames(w);
    TStatisticsForm& stats = OpenStatistics(w);
    // Builds a dialog driver. It finds the QPlainTextEdit named AliasEdit, types the text and
    // accepts, or rejects if no such editor exists.
    const auto typeIn = [](const QString& text) {
        return [text](QDialog& dialog) {
            auto* edit = dialog.findChild<QPlainTextEdit*>("AliasEdit");
            if (edit == nullptr) return int(QDialog::Rejected);
            edit->setPlainText(text);
            return int(QDialog::Accepted);
        };
    };
    // A name in two groups is refused, and the editor comes back with the text.
    w.prompter.dialogs.push_back(typeIn("bob, smurf\nal, Smurf"));
    // After the refusal the editor opens again. This second driver checks that it still holds the
    // refused text, and rejecting it leaves the settings unchanged.
    w.prompter.dialogs.push_back([](QDialog& dialog) {
        auto* edit = dialog.findChild<QPlainTextEdit*>("AliasEdit");
        EXPECT_EQ(edit->toPlainText(), "bob, smurf\nal, Smurf");
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(stats.AliasBtn, Qt::LeftButton);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text, "\"Smurf\" is in two groups.");
    EXPECT_TRUE(w.form->settings().Aliases.empty());

    w.prompter.dialogs.push_back(typeIn("bob , Smurf\n\n"));
    // Blanks around the names and the empty lines are dropped, and Smurf is kept as typed.
    QTest::mouseClick(stats.AliasBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !stats.Counting(); }));
    EXPECT_EQ(w.form->settings().Aliases, (AliasGroups{{"bob", "Smurf"}}));
    // Merging smurf into bob leaves five players: bob, al, cy, bobby and the quoted cy name.
    EXPECT_EQ(stats.Statistics()->Players().size(), 5u);
    ASSERT_TRUE(stats.ShowPlayer("smurf"));
    EXPECT_EQ(stats.Page()->summary.name, "bob");
    // Bob's 4/3/1 plus smurf's win in /r/6 gives 5/4/1.
    EXPECT_EQ(stats.Page()->summary.record, (GameRecord{5, 4, 1}));

    // Clicking a row shows the games of both names.
    stats.BreakdownTabs->setCurrentIndex(kMap);
    QTableView& maps = *stats.BreakdownTables[kMap];
    Click(maps, RowOf(*maps.model(), "Fighting Spirit"));
    // The player term names both aliases joined by |, so /r/6, won as smurf, shows up with bob's
    // Fighting Spirit games.
    EXPECT_EQ(w.form->FilterBox->text(), "p=bob|Smurf map=\"Fighting Spirit\"");
    EXPECT_EQ(ShownFiles(w),
              (std::vector<std::string>{"/r/1.rep", "/r/2.rep", "/r/4.rep", "/r/6.rep"}));

    ASSERT_TRUE(w.form->close());
    // Closing saves the catalogue, which stores each group's names as Alias<group>_<position> keys
    // with CR LF line ends. Reopening reads them back.
    EXPECT_NE(w.CatalogueText().find("Alias1_1=bob\r\nAlias1_2=Smurf\r\n"), std::string::npos);
    w.Open();
    EXPECT_EQ(w.form->settings().Aliases, (AliasGroups{{"bob", "Smurf"}}));
}

// What Python's csv module reads from the file, or nothing without Python.
std::optional<QJsonArray> ReadByPython(const QString& path) {
    // Without python3 on the path, nullopt lets the caller skip. A failing run records a failure
    // and returns an empty array, so the comparison fails as well.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) return std::nullopt;
    QProcess process;
    // strict=True makes bad quoting raise, so the process exits nonzero. newline='' keeps CR LF
    // inside quoted fields, as the csv module needs.
    process.start(python, {"-c",
                           "import csv, json, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                           "    print(json.dumps(list(csv.reader(f, strict=True))))\n",
                           path});
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
        return QJsonArray{};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

QJsonArray Records(const std::vector<QStringList>& rows) {
    QJsonArray records;
    for (const QStringList& row : rows) records.append(QJsonArray::fromStringList(row));
    return records;
}

TEST(StatisticsWindow, TablesAndTheListGoToCsvThatPythonReadsBack) {
    MainWindow w;
    AddGames(w);
    // The comment of /r/6 holds CR LF, quotes, a comma and non-ASCII text, all of which the list
    // export must quote or keep.
    w.catalogue().Entry(5).Comments = "line one\r\nline \"two\", 이영호";
    w.catalogue().NotifyChanged(5);
    TStatisticsForm& stats = OpenStatistics(w);

    const QString players = QString::fromStdString((w.folder.path() / "players.csv").string());
    w.prompter.files.push_back(players);
    QTest::mouseClick(stats.ExportBtn, Qt::LeftButton);
    const auto read = ReadByPython(players);
    if (!read) GTEST_SKIP() << "no python3";
    std::vector<QStringList> expected = {
        {"Player", "Games", "Wins", "Losses", "Win %", "Race", "First game", "Last game"}};
    const QAbstractItemModel& table = *stats.PlayerTable->model();
    for (int r = 0; r < table.rowCount(); ++r) expected.push_back(RowTexts(table, r));
    EXPECT_EQ(*read, Records(expected));

    // The list: the rows the filter shows, the columns in their order, the texts as shown.
    w.form->FilterBox->setText("map:spirit -p=bobby");
    // map:spirit matches games 1, 2, 4, 5 and 6, and -p=bobby drops /r/5, which leaves the four
    // rows checked below.
    w.form->FilterBox->ApplyNow();
    // With Comments moved to the first visual position and Size hidden, the export must follow
    // visual order and skip hidden columns.
    w.form->Header->moveSection(w.form->Header->visualIndex(kColComments), 0);
    w.form->Header->hideSection(kColSize);
    const QString list = QString::fromStdString((w.folder.path() / "list.csv").string());
    w.prompter.files.push_back(list);
    QTest::mouseClick(stats.ExportListBtn, Qt::LeftButton);
    expected.clear();
    QStringList header;
    std::vector<int> columns;
    // Walks the visual positions, maps each one to its logical column and keeps only the shown
    // columns, taking header texts from the filter model.
    for (int v = 0; v < w.form->Header->count(); ++v) {
        const int c = w.form->Header->logicalIndex(v);
        if (w.form->Header->isSectionHidden(c)) continue;
        columns.push_back(c);
        header << w.form->Filter->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    ASSERT_EQ(columns.front(), kColComments);
    expected.push_back(header);
    ASSERT_EQ(w.form->Filter->rowCount(), 4);
    for (int r = 0; r < w.form->Filter->rowCount(); ++r) {
        QStringList row;
        for (const int c : columns) row << w.form->Filter->index(r, c).data().toString();
        expected.push_back(row);
    }
    EXPECT_EQ(*ReadByPython(list), Records(expected));
}

}  // namespace
}  // namespace tallowin
