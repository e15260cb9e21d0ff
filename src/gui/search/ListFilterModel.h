#pragma once

#include <QAbstractProxyModel>
#include <QPersistentModelIndex>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Catalogue.h"
#include "search/FilterQuery.h"
#include "search/FilterRecord.h"
#include "search/FilterText.h"

namespace tallowin {

class ReplayListModel;

// The rows of the list that the filter above it lets through, in catalogue order. It keeps the
// folded texts of every row (FilterRecord) and a flag per row saying whether the row is shown,
// so that a keystroke matches every row once (FilterQuery::MatchAll) and the mapping is one
// pass over the flags. A new query is one layout change, which keeps the selection on rows
// that stay shown; a row inserted, removed or changed in the catalogue is filtered on its own.
// The proxy never sorts: a header click reorders the catalogue itself, and the proxy follows.
//
// The records are not built when the rows come (a load of 100,000 rows would wait for them
// before its first paint): each row's is built when a query first needs it, or ahead of that
// in short slices while the program is idle, once PrepareWhileIdle allows it.
//
// A proxy of its own rather than QSortFilterProxyModel: the view asks for an index of every
// row at each layout, and with 100,000 rows the general proxy's mapping was a good part of a
// keystroke, in building it and in each index it handed out.
class ListFilterModel final : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit ListFilterModel(ReplayListModel& source, QObject* parent = nullptr);

    void SetQuery(FilterQuery query);
    const FilterQuery& Query() const { return query_; }

    // How the texts of an entry are read before folding: the list's own reading (UTF-8 when
    // valid, else Windows-1252) when `decode` is empty, else the caller's (a legacy code page).
    // Rebuilds the texts of every row.
    void SetTextDecoder(TextDecoder decode);

    // Builds the records no query has needed yet while the event loop is idle, in slices of
    // about `slice` each (at least a few rows), so that the first keystroke finds them built;
    // from now on, also after a reload or a change of decoder. Without it, a record is built
    // when a query first needs it.
    void PrepareWhileIdle(std::chrono::microseconds slice = std::chrono::milliseconds(2));
    // Whether every row's record is built.
    bool Prepared() const { return unprepared_ == 0; }

    // The files on disk may have changed (a command moved, deleted or relinked replays): a
    // query that asks about missing files has them checked again. A query with "dead" also
    // checks them whenever it is set, and when rows are added.
    void FilesChanged();
    // Whether the files are being checked; the rows are matched again when the check ends.
    bool CheckingFiles() const { return checking_; }

    // Whether the catalogue row at `position` passes the filter.
    bool IsShown(std::size_t position) const {
        return position < shown_.size() && shown_[position] != 0;
    }
    // How many catalogue rows pass, and how many there are.
    std::size_t ShownCount() const { return static_cast<std::size_t>(rowCount()); }
    std::size_t TotalCount() const { return records_.size(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    // The captions whether or not any row is shown.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The source's flags, which are the same for every row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Builds the record of the catalogue row at `position`.
    void Record(std::size_t position);
    // Builds every record not built yet; the slice builds those of the next rows until its
    // time is up, and goes on from there at the next.
    void PrepareAll();
    void PrepareSlice();
    // The flags of `shown_` from the query; one that hides nothing needs no record.
    void MatchEveryRow(std::span<const std::uint8_t> missing);
    void RebuildAll();
    void RowsInserted(int first, int last);
    void RowsAboutToBeRemoved(int first, int last);
    void RowsRemoved(int first, int last);
    void RowsChanged(int first, int last);
    void RememberOrder();
    void FollowOrder();
    // Moves each row's texts and flags with its entry after the catalogue's reorder.
    void FollowRecords();
    // The shown rows in order (rows_) and each catalogue row's place among them (places_),
    // from the flags.
    void MapRows();
    // A new set of shown rows as one layout change: the persistent indexes (selection, current
    // row) follow their rows, or go when their row is hidden.
    void ShowFlaggedRows();
    // How many catalogue rows before `position` are shown.
    int ShownBefore(std::size_t position) const;
    // Checks whether each row's file is missing, away from the keyboard's thread: a check of
    // 100,000 files takes a good part of a second. Until it ends the flags of the last check
    // apply (none at first); then FilesChecked takes the new ones and matches the rows again.
    // One check at a time; `again` asks for another after the one running, whose early rows
    // may have been checked before the files changed.
    void CheckFiles(bool again);
    struct CheckedFiles {
        std::vector<RowId> ids;
        std::string names;              // the file names one after the other
        std::vector<std::size_t> ends;  // where each name ends in `names`
        std::vector<std::uint8_t> missing;
    };
    void FilesChecked(const CheckedFiles& checked);
    bool FileMissing(std::size_t position) const;
    bool RowMatches(std::size_t position) const;
    // Keeps the current query's rows among the recent ones, and takes them back for a query
    // that accepts exactly the same rows (true when found).
    void RememberRows();
    bool RecallRows();

    const Catalogue& catalogue_;
    FilterQuery query_;
    TextDecoder decode_;
    FilterRecordTable records_;
    std::vector<std::uint8_t> shown_;
    // Per row: whether its record is built; how many are not, and where the idle slices go on.
    std::vector<std::uint8_t> prepared_;
    std::size_t unprepared_ = 0;
    std::size_t prepareFrom_ = 0;
    bool prepareWhileIdle_ = false;
    std::chrono::microseconds slice_{0};
    QTimer idle_;
    std::vector<std::uint8_t> missing_;
    bool missingKnown_ = false;
    std::vector<RowId> orderBefore_;
    std::vector<int> rows_;    // the catalogue row of each shown row
    std::vector<int> places_;  // the shown row of each catalogue row, or -1
    // Across a reorder of the catalogue: each persistent index of the proxy, and where it was
    // in the catalogue (which moves it with its row).
    QModelIndexList persistentBefore_;
    QList<QPersistentModelIndex> sourceBefore_;
    bool removing_ = false;  // between the catalogue's announcement of a removal and its end
    // The rows the last few queries showed, newest first, so that taking keystrokes back finds
    // their rows without matching every row again. A change to any row forgets them all.
    struct RecentRows {
        FilterQuery query;
        std::vector<std::uint8_t> shown;
    };
    static constexpr std::size_t kRecentQueries = 8;
    std::deque<RecentRows> recent_;
    bool checking_ = false;
    bool checkAgain_ = false;
    // Last, so that it stops and is joined before anything else goes.
    std::jthread checker_;
};

}  // namespace tallowin
