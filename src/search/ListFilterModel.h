#pragma once

#include <QSortFilterProxyModel>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "catalogue/Catalogue.h"
#include "search/FilterQuery.h"
#include "search/FilterRecord.h"
#include "search/FilterText.h"

namespace tallowin {

class ReplayListModel;

// The rows of the list that the filter above it lets through, in catalogue order. It keeps the
// folded texts of every row (FilterRecord) and a flag per row saying whether the row is shown,
// so that a keystroke matches every row once (FilterQuery::MatchAll) and the proxy only reads
// the flags. A new query rebuilds the mapping in one pass (a layout change, which keeps the
// selection on rows that stay shown); a single row that changes is tested again on its own.
class ListFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ListFilterModel(ReplayListModel& source, QObject* parent = nullptr);

    void SetQuery(FilterQuery query);
    const FilterQuery& Query() const { return query_; }

    // How the texts of an entry are read before folding: the list's own reading (UTF-8 when
    // valid, else Windows-1252) when `decode` is empty, else the caller's (a legacy code page).
    // Rebuilds the texts of every row.
    void SetTextDecoder(TextDecoder decode);

    // Whether the catalogue row at `position` passes the filter.
    bool IsShown(std::size_t position) const {
        return position < shown_.size() && shown_[position] != 0;
    }
    // How many catalogue rows pass, and how many there are.
    std::size_t ShownCount() const { return static_cast<std::size_t>(rowCount()); }
    std::size_t TotalCount() const { return records_.size(); }

    // The source's flags, which are the same for every row. The tree view asks for every row at
    // each layout, and the proxy's own answer maps each index to the source first.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // Builds the record of the catalogue row at `position`.
    void Record(std::size_t position);
    void RebuildAll();
    void RowsInserted(int first, int last);
    void RowsRemoved(int first, int last);
    void RowsChanged(int first, int last);
    void RememberOrder();
    void FollowOrder();
    // The file-missing flags, read from the disk the first time a query asks about them.
    void EnsureFileStates();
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
    std::vector<std::uint8_t> missing_;
    bool missingKnown_ = false;
    std::vector<RowId> orderBefore_;
    // The rows the last few queries showed, newest first, so that taking keystrokes back finds
    // their rows without matching every row again. A change to any row forgets them all.
    struct RecentRows {
        FilterQuery query;
        std::vector<std::uint8_t> shown;
    };
    static constexpr std::size_t kRecentQueries = 8;
    std::deque<RecentRows> recent_;
};

}  // namespace tallowin
