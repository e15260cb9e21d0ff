#pragma once

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/AliasSettings.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CodePage.h"
#include "statistics/PlayerStatistics.h"

class QAbstractItemModel;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

namespace tallowin {

class AtomicFileWriter;
class Prompter;

// A table as a CSV file (see Csv.h): the header's texts, then every row's shown texts, rows in
// the model's order, the `columns` given (all, in the model's order, when empty). Asks for the
// file's name; false when cancelled. Throws WriteError.
bool ExportCsv(const QAbstractItemModel& model, const std::vector<int>& columns,
               const QString& caption, Prompter& prompter, AtomicFileWriter& writer,
               QWidget* parent);
class PlayerTableModel;
class BreakdownModel;

// The Statistics window: every player's record, and one player's page broken down by race,
// matchup, map, game type, month and opponent. It counts on a thread of its own whenever the
// catalogue changes (a little after the last change), so the list never waits for it, and shows
// only the latest count. It reads the catalogue and writes nothing to it: a breakdown row asks
// the main window to filter its list (`showGames`), and alias groups go back through
// `aliasesChanged`.
class TStatisticsForm final : public QWidget, private CatalogueListener {
    Q_OBJECT

public:
    struct Hooks {
        Prompter* prompter = nullptr;
        AtomicFileWriter* writer = nullptr;
        // The code page texts that are not UTF-8 read in, as the list reads them.
        std::function<CodePageNumber()> codePage;
        std::function<AliasGroups()> aliases;
        std::function<void(const AliasGroups&)> aliasesChanged;
        // Filters the main list by the query text.
        std::function<void(const QString&)> showGames;
        // Saves the main list as CSV.
        std::function<void()> exportList;
    };

    TStatisticsForm(Catalogue& catalogue, Hooks hooks, QWidget* parent = nullptr);
    ~TStatisticsForm() override;

    // Counts again now (the catalogue's code page or aliases changed).
    void Recount();
    bool Counting() const;
    const PlayerStatistics* Statistics() const { return shown_.get(); }

    // Shows the page of the player of this name (any of its names); false when none is known.
    bool ShowPlayer(const QString& name);
    const std::optional<PlayerPage>& Page() const { return page_; }

    // The controls, as tests and screen readers reach them.
    QLineEdit* PlayerSearchEdit = nullptr;
    QTableView* PlayerTable = nullptr;
    QComboBox* PlayerCombo = nullptr;
    QLabel* TotalsLabel = nullptr;
    QTabWidget* BreakdownTabs = nullptr;
    // By race, matchup, map, game type, month, opponent.
    std::vector<QTableView*> BreakdownTables;
    QChartView* MonthChart = nullptr;
    QPushButton* AliasBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* ExportListBtn = nullptr;
    QLabel* StateLabel = nullptr;

    // Handlers.
    void PlayerTableDblClick(const QModelIndex& index);
    void PlayerComboActivated(int index);
    void BreakdownTableClick(const QModelIndex& index);  // of every breakdown table
    void AliasBtnClick();
    // Exports the table that has the keyboard, else the shown breakdown's, else the players'.
    void ExportBtnClick();
    void ExportTable(const QAbstractItemModel& model, const QString& what);

signals:
    // A count is shown.
    void counted();

private:
    void Counted();
    void ShowPage(std::size_t player);
    void ShowMonthChart();
    void ScheduleRecount();
    // Copies the next slice of the catalogue for the count, then starts it on its thread.
    void GatherSlice();

    // CatalogueListener: any change counts again, after a pause.
    void RowsAboutToBeInserted(std::size_t, std::size_t) override {}
    void RowsInserted() override { ScheduleRecount(); }
    void RowsAboutToBeRemoved(std::size_t, std::size_t) override {}
    void RowsRemoved() override { ScheduleRecount(); }
    void AboutToReorder() override {}
    void Reordered(const std::vector<std::size_t>&) override { changedWhileGathering_ = true; }
    void AboutToReset() override {}
    void Reset() override { ScheduleRecount(); }
    void EntryChanged(std::optional<std::size_t>) override { ScheduleRecount(); }

    Catalogue& catalogue_;
    Hooks hooks_;
    QTimer settle_;
    QTimer slice_;
    // The facts of the entries copied so far for the next count; a change meanwhile starts
    // the copy again.
    std::vector<TReplayEntry> gathering_;
    bool changedWhileGathering_ = false;
    QFutureWatcher<std::shared_ptr<const PlayerStatistics>> watcher_;
    std::uint64_t asked_ = 0;    // counts started
    std::uint64_t running_ = 0;  // the count the watcher waits for, 0 for none
    std::shared_ptr<const PlayerStatistics> shown_;
    std::optional<PlayerPage> page_;
    QString pagePlayer_;  // the name of the player shown, to show again after a count
    PlayerTableModel* players_ = nullptr;
    QSortFilterProxyModel* sortedPlayers_ = nullptr;
    std::vector<BreakdownModel*> breakdowns_;
};

}  // namespace tallowin
