#include "search/ListFilterModel.h"

#include <utility>

#include "platform/FileInfo.h"
#include "view/ReplayListModel.h"

namespace tallowin {

ListFilterModel::ListFilterModel(ReplayListModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), catalogue_(source.catalogue()) {
    // These run before the proxy's own handlers of the same signals (which are connected by
    // setSourceModel below), so the flags are current when the proxy asks for them.
    connect(&source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
    connect(&source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
    connect(&source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                RowsChanged(from.row(), to.row());
            });
    connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { RememberOrder(); });
    connect(&source, &QAbstractItemModel::layoutChanged, this, [this] { FollowOrder(); });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] { RebuildAll(); });
    RebuildAll();
    setSourceModel(&source);
    // A row whose entry changes is filtered again at once. The proxy never sorts: a header
    // click reorders the catalogue itself, and the proxy follows its order.
    setDynamicSortFilter(true);
}

void ListFilterModel::Record(std::size_t position) {
    records_.Set(position, catalogue_.Entry(position), decode_);
}

bool ListFilterModel::RowMatches(std::size_t position) const {
    return query_.Matches(records_[position], missingKnown_ && missing_[position] != 0);
}

void ListFilterModel::SetQuery(FilterQuery query) {
    RememberRows();
    // Typing on at the end of a word only narrows: only the rows shown now need testing.
    const bool narrows = query.Narrows(query_);
    query_ = std::move(query);
    if (query_.UsesFileState()) EnsureFileStates();
    const std::span<const std::uint8_t> missing =
        missingKnown_ ? std::span<const std::uint8_t>(missing_) : std::span<const std::uint8_t>();
    // Backspace back to a recent query finds its rows known.
    if (!RecallRows()) {
        if (narrows) {
            query_.MatchShown(records_.Records(), missing, shown_);
        } else {
            query_.MatchAll(records_.Records(), missing, shown_);
        }
    }
    // One pass over the flags and one layout change: removing the rows that went, range by
    // range, costs a move of the whole mapping per range.
    invalidate();
}

namespace {

// Two queries accept the same rows when each narrows the other.
bool SameRows(const FilterQuery& a, const FilterQuery& b) { return a.Narrows(b) && b.Narrows(a); }

}  // namespace

void ListFilterModel::RememberRows() {
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
        if (SameRows(it->query, query_)) {
            recent_.erase(it);
            break;
        }
    }
    recent_.push_front({query_, shown_});
    if (recent_.size() > kRecentQueries) recent_.pop_back();
}

bool ListFilterModel::RecallRows() {
    for (const RecentRows& rows : recent_) {
        if (rows.shown.size() == shown_.size() && SameRows(rows.query, query_)) {
            shown_ = rows.shown;
            return true;
        }
    }
    return false;
}

void ListFilterModel::SetTextDecoder(TextDecoder decode) {
    decode_ = std::move(decode);
    RebuildAll();
    invalidate();
}

void ListFilterModel::EnsureFileStates() {
    if (missingKnown_) return;
    missing_.resize(catalogue_.size());
    for (std::size_t i = 0; i < catalogue_.size(); ++i)
        missing_[i] = platform::IsExistingRegularFile(catalogue_.Entry(i).FileName) ? 0 : 1;
    missingKnown_ = true;
}

void ListFilterModel::RebuildAll() {
    recent_.clear();
    records_.Clear();
    records_.Reserve(catalogue_.size());
    records_.Insert(0, catalogue_.size());
    for (std::size_t i = 0; i < catalogue_.size(); ++i) Record(i);
    missingKnown_ = false;
    missing_.clear();
    if (query_.UsesFileState()) EnsureFileStates();
    query_.MatchAll(records_.Records(), missing_, shown_);
}

Qt::ItemFlags ListFilterModel::flags(const QModelIndex& index) const {
    return index.isValid() ? ReplayListModel::kRowFlags : Qt::NoItemFlags;
}

bool ListFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return !sourceParent.isValid() && IsShown(static_cast<std::size_t>(sourceRow));
}

void ListFilterModel::RowsInserted(int first, int last) {
    recent_.clear();
    const auto at = static_cast<std::ptrdiff_t>(first);
    const auto count = static_cast<std::size_t>(last - first + 1);
    records_.Insert(static_cast<std::size_t>(first), count);
    shown_.insert(shown_.begin() + at, count, 0);
    if (missingKnown_) missing_.insert(missing_.begin() + at, count, 0);
    for (int row = first; row <= last; ++row) {
        const auto i = static_cast<std::size_t>(row);
        Record(i);
        if (missingKnown_)
            missing_[i] = platform::IsExistingRegularFile(catalogue_.Entry(i).FileName) ? 0 : 1;
        shown_[i] = RowMatches(i) ? 1 : 0;
    }
}

void ListFilterModel::RowsRemoved(int first, int last) {
    recent_.clear();
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(last) + 1;
    records_.Erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last) + 1);
    shown_.erase(shown_.begin() + from, shown_.begin() + to);
    if (missingKnown_) missing_.erase(missing_.begin() + from, missing_.begin() + to);
}

void ListFilterModel::RowsChanged(int first, int last) {
    if (first < 0) return;
    recent_.clear();
    for (int row = first; row <= last && static_cast<std::size_t>(row) < records_.size(); ++row) {
        const auto i = static_cast<std::size_t>(row);
        Record(i);
        if (missingKnown_)
            missing_[i] = platform::IsExistingRegularFile(catalogue_.Entry(i).FileName) ? 0 : 1;
        shown_[i] = RowMatches(i) ? 1 : 0;
    }
}

void ListFilterModel::RememberOrder() {
    orderBefore_.resize(catalogue_.size());
    for (std::size_t i = 0; i < orderBefore_.size(); ++i) orderBefore_[i] = catalogue_.Id(i);
}

void ListFilterModel::FollowOrder() {
    recent_.clear();
    if (orderBefore_.size() != records_.size() || orderBefore_.size() != catalogue_.size()) {
        RebuildAll();
        return;
    }
    // Each row's texts and flags move with its entry; nothing is folded again.
    std::vector<std::size_t> positions(orderBefore_.size());
    std::vector<std::uint8_t> taken(orderBefore_.size(), 0);
    for (std::size_t old = 0; old < orderBefore_.size(); ++old) {
        const auto now = catalogue_.PositionOf(orderBefore_[old]);
        if (!now || *now >= taken.size() || taken[*now] != 0) {
            RebuildAll();
            return;
        }
        positions[old] = *now;
        taken[*now] = 1;
    }
    std::vector<std::uint8_t> shown(shown_.size());
    std::vector<std::uint8_t> missing(missing_.size());
    for (std::size_t old = 0; old < positions.size(); ++old) {
        shown[positions[old]] = shown_[old];
        if (missingKnown_) missing[positions[old]] = missing_[old];
    }
    records_.Reorder(positions);
    shown_ = std::move(shown);
    missing_ = std::move(missing);
    orderBefore_.clear();
}

}  // namespace tallowin
