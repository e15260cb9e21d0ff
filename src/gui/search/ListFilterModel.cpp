/*
 * Shows only the catalogue rows that the current FilterQuery accepts, as a proxy over
 * ReplayListModel. shown_ holds one flag per catalogue row, and MapRows turns it into rows_ (list
 * row to catalogue row) and places_ (catalogue row to list row, or -1). Each row's searchable
 * record is built by Record, either eagerly, in idle slices or all at once before a query that
 * hides rows; prepared_ and unprepared_ track which records exist. File existence for "dead" is
 * checked on a worker thread, and its result comes back as missing_. The source's insert, remove,
 * change, reorder and reset signals each update these per-row vectors in step before the list is
 * told.
 */
#include "search/ListFilterModel.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/FileInfo.h"
#include "view/ReplayListModel.h"

namespace tallowin {
namespace {

constexpr std::size_t kTextBytesPerRow = 512;
// Rows built between two looks at the clock in an idle slice (a few microseconds each).
constexpr std::size_t kRowsBetweenClocks = 64;

}  // namespace

ListFilterModel::ListFilterModel(ReplayListModel& source, QObject* parent)
    : QAbstractProxyModel(parent), catalogue_(source.catalogue()) {
    // With interval 0 the timer fires whenever the event loop has nothing else waiting, so
    // PrepareSlice runs between user events until every record is built.
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, [this] { PrepareSlice(); });
    // The maps are built from the catalogue, which needs no source model, so they are in place
    // when setSourceModel makes the proxy live.
    RebuildAll();
    MapRows();
    QAbstractProxyModel::setSourceModel(&source);
    connect(&source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsAboutToBeRemoved(first, last); });
    connect(&source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
    connect(&source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // RowsChanged runs first: it may re-flag rows and emit its own layout change, and
                // the range below must be computed on the new mapping.
                RowsChanged(from.row(), to.row());
                // The shown rows among those: one run of shown rows, as the list keeps the
                // catalogue's order.
                if (from.row() < 0 || to.row() < from.row()) return;
                // ShownBefore turns source bounds into list bounds. With rows_ = [2,5,7], source
                // rows 4..7 give first = 1 and end = 3, so list rows 1..2 are reported changed.
                const int first = ShownBefore(static_cast<std::size_t>(from.row()));
                const int end = ShownBefore(static_cast<std::size_t>(to.row()) + 1);
                if (end > first)
                    emit dataChanged(index(first, 0), index(end - 1, columnCount() - 1), roles);
            });
    connect(&source, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        // The proxy's layoutAboutToBeChanged goes out before the snapshot, while mapToSource still
        // reads the old rows_.
        emit layoutAboutToBeChanged();
        RememberOrder();
    });
    connect(&source, &QAbstractItemModel::layoutChanged, this, [this] { FollowOrder(); });
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        // The reset rebuilds every record and flag, so nothing from the old catalogue survives in
        // recent_, shown_ or missing_.
        RebuildAll();
        MapRows();
        endResetModel();
    });
}

QModelIndex ListFilterModel::index(int row, int column, const QModelIndex& parent) const {
    // Flat list: no parent, and the row must be within rows_; the index carries no internal
    // pointer, since rows_ alone locates its source row.
    if (parent.isValid() || row < 0 || column < 0 ||
        static_cast<std::size_t>(row) >= rows_.size() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ListFilterModel::parent(const QModelIndex&) const { return {}; }

QModelIndex ListFilterModel::sibling(int row, int column, const QModelIndex& index) const {
    // Siblings are rebuilt through index(), so an out-of-range row yields an invalid index rather
    // than a stale one.
    return index.isValid() ? this->index(row, column) : QModelIndex();
}

int ListFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListFilterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool ListFilterModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !rows_.empty();
}

QModelIndex ListFilterModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !sourceModel() ||
        static_cast<std::size_t>(proxyIndex.row()) >= rows_.size())
        return {};
    return sourceModel()->index(rows_[static_cast<std::size_t>(proxyIndex.row())],
                                proxyIndex.column());
}

QModelIndex ListFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || static_cast<std::size_t>(sourceIndex.row()) >= places_.size())
        return {};
    // A hidden catalogue row has place -1 and maps to an invalid index, which FindNextInList reads
    // as not shown.
    const int row = places_[static_cast<std::size_t>(sourceIndex.row())];
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QVariant ListFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!sourceModel()) return {};
    if (orientation == Qt::Horizontal) return sourceModel()->headerData(section, orientation, role);
    if (section < 0 || static_cast<std::size_t>(section) >= rows_.size()) return {};
    // Vertical headers follow the catalogue row each list row shows, not the list position.
    return sourceModel()->headerData(rows_[static_cast<std::size_t>(section)], orientation, role);
}

// Rebuilds both maps from shown_ in catalogue order, so rows_ stays ascending. Example: shown_ =
// [1,0,1] gives rows_ = [0,2] and places_ = [0,-1,1].
void ListFilterModel::MapRows() {
    rows_.clear();
    rows_.reserve(shown_.size());
    places_.assign(shown_.size(), -1);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (shown_[i] == 0) continue;
        places_[i] = static_cast<int>(rows_.size());
        rows_.push_back(static_cast<int>(i));
    }
}

// Counts the shown rows whose catalogue position is below position, which is the list row a row at
// that position has or would take. The binary search relies on rows_ being ascending. Example:
// rows_ = [2,5,7], position 6 gives 2.
int ListFilterModel::ShownBefore(std::size_t position) const {
    return static_cast<int>(std::lower_bound(rows_.begin(), rows_.end(), position,
                                             [](int row, std::size_t at) {
                                                 return static_cast<std::size_t>(row) < at;
                                             }) -
                            rows_.begin());
}

// Applies a new shown_ as a layout change. Each persistent index is first pinned to its catalogue
// row through the old rows_, then moved to that row's new place, or made invalid when the row is
// now hidden.
void ListFilterModel::ShowFlaggedRows() {
    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    std::vector<int> catalogueRows;
    catalogueRows.reserve(static_cast<std::size_t>(from.size()));
    for (const QModelIndex& index : from) {
        const bool mapped = index.isValid() && static_cast<std::size_t>(index.row()) < rows_.size();
        catalogueRows.push_back(mapped ? rows_[static_cast<std::size_t>(index.row())] : -1);
    }
    MapRows();
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i) {
        const int row = catalogueRows[static_cast<std::size_t>(i)];
        const int place =
            row < 0 || static_cast<std::size_t>(row) >= places_.size() ? -1 : places_[row];
        to.append(place < 0 ? QModelIndex() : createIndex(place, from[i].column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// Builds or rebuilds the row's record with the current decoder; unprepared_ drops only the first
// time a row is prepared.
void ListFilterModel::Record(std::size_t position) {
    records_.Set(position, catalogue_.Entry(position), decode_);
    if (prepared_[position] == 0) {
        prepared_[position] = 1;
        --unprepared_;
    }
}

void ListFilterModel::PrepareAll() {
    for (std::size_t i = 0; i < prepared_.size() && unprepared_ > 0; ++i)
        if (prepared_[i] == 0) Record(i);
    // Setting prepareFrom_ to the end makes the next slice wrap back to row 0.
    prepareFrom_ = prepared_.size();
    idle_.stop();
}

void ListFilterModel::PrepareWhileIdle(std::chrono::microseconds slice) {
    prepareWhileIdle_ = true;
    slice_ = slice;
    if (!Prepared()) idle_.start();
}

// Builds unprepared records from prepareFrom_ for about slice_ of time, checking the clock only
// after each batch of up to kRowsBetweenClocks newly built rows (already built rows skipped do not
// count). The do-while always runs one batch. A slice that reaches the last row stops there, and
// the next one wraps to 0 to pick up rows reset earlier in the list.
void ListFilterModel::PrepareSlice() {
    QElapsedTimer clock;
    clock.start();
    const qint64 budget = std::chrono::nanoseconds(slice_).count();
    const std::size_t rows = prepared_.size();
    if (prepareFrom_ >= rows) prepareFrom_ = 0;
    std::size_t i = prepareFrom_;
    do {
        for (std::size_t built = 0; built < kRowsBetweenClocks && i < rows; ++i) {
            if (prepared_[i] != 0) continue;
            Record(i);
            ++built;
        }
    } while (i < rows && !Prepared() && clock.nsecsElapsed() < budget);
    prepareFrom_ = i;
    if (Prepared()) idle_.stop();
}

void ListFilterModel::MatchEveryRow(std::span<const std::uint8_t> missing) {
    // Rows whose record is not built yet exist only while the query hides nothing.
    if (query_.MatchesEverything()) {
        // Every row is flagged shown without building any record; those rows are left for the idle
        // slices.
        shown_.assign(records_.size(), 1);
        return;
    }
    // A query that can hide rows must see every record, so any still missing are built first.
    PrepareAll();
    query_.MatchAll(records_.Records(), missing, shown_);
}

bool ListFilterModel::RowMatches(std::size_t position) const {
    // Before the first file check ends, no row counts as missing.
    return query_.Matches(records_[position], missingKnown_ && missing_[position] != 0);
}

bool ListFilterModel::FileMissing(std::size_t position) const {
    return !platform::IsExistingRegularFile(catalogue_.Entry(position).FileName);
}

void ListFilterModel::SetQuery(FilterQuery query) {
    // The outgoing query and its rows are stored before they are replaced, so that Backspace can
    // return to them.
    RememberRows();
    // Typing on at the end of a word only narrows: only the rows shown now need testing.
    const bool narrows = query.Narrows(query_);
    query_ = std::move(query);
    // A check that runs already is fresh enough for a keystroke.
    if (query_.UsesFileState()) CheckFiles(false);
    const std::span<const std::uint8_t> missing =
        missingKnown_ ? std::span<const std::uint8_t>(missing_) : std::span<const std::uint8_t>();
    // Backspace back to a recent query finds its rows known.
    if (!RecallRows()) {
        // Narrowing tests only the rows shown now; a query that matches everything must show every
        // row and takes the full path.
        if (narrows && !query_.MatchesEverything()) {
            PrepareAll();
            query_.MatchShown(records_.Records(), missing, shown_);
        } else {
            MatchEveryRow(missing);
        }
    }
    ShowFlaggedRows();
}

namespace {

// Two queries accept the same rows when each narrows the other.
bool SameRows(const FilterQuery& a, const FilterQuery& b) { return a.Narrows(b) && b.Narrows(a); }

}  // namespace

// Keeps at most kRecentQueries entries, newest first. An older entry accepting the same rows is
// dropped, so each set of rows is held once.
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
        // The size check keeps flags taken for a catalogue of another length from being restored.
        if (rows.shown.size() == shown_.size() && SameRows(rows.query, query_)) {
            shown_ = rows.shown;
            return true;
        }
    }
    return false;
}

void ListFilterModel::SetTextDecoder(TextDecoder decode) {
    decode_ = std::move(decode);
    // Every record depends on the decoder, so all are dropped and built again; ShowFlaggedRows
    // then maps the rows the rebuild flagged.
    RebuildAll();
    ShowFlaggedRows();
}

void ListFilterModel::FilesChanged() {
    // With true, a check already running is followed by a fresh one, since it may have read the
    // files before the change.
    if (query_.UsesFileState()) CheckFiles(true);
}

void ListFilterModel::CheckFiles(bool again) {
    if (checking_) {
        checkAgain_ = checkAgain_ || again;
        return;
    }
    checking_ = true;
    checkAgain_ = false;
    // The names are copied into one block: the catalogue may change while the check runs.
    CheckedFiles work;
    const std::size_t rows = catalogue_.size();
    work.ids.reserve(rows);
    work.ends.reserve(rows);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < rows; ++i) bytes += catalogue_.Entry(i).FileName.size();
    work.names.reserve(bytes);
    for (std::size_t i = 0; i < rows; ++i) {
        work.ids.push_back(catalogue_.Id(i));
        work.names += catalogue_.Entry(i).FileName;
        work.ends.push_back(work.names.size());
    }
    // The last check has posted its result and is ending; assigning joins it.
    checker_ = std::jthread([this, work = std::move(work)](std::stop_token stop) mutable {
        work.missing.reserve(work.ids.size());
        std::string name;
        std::size_t start = 0;
        for (const std::size_t end : work.ends) {
            // A requested stop ends the walk without posting any result.
            if (stop.stop_requested()) return;
            name.assign(work.names, start, end - start);
            start = end;
            work.missing.push_back(platform::IsExistingRegularFile(name) ? 0 : 1);
        }
        // Delivered on the list's thread, and dropped if the list has gone by then.
        QMetaObject::invokeMethod(
            this, [this, checked = std::move(work)] { FilesChecked(checked); },
            Qt::QueuedConnection);
    });
}

void ListFilterModel::FilesChecked(const CheckedFiles& checked) {
    // Cleared first, so the CheckFiles call below can start a new thread.
    checking_ = false;
    // Rows added, changed or moved meanwhile: each checked row is found by its id and taken
    // if it still names the file checked; the others keep the flag they got when they
    // changed, or are checked here (rows added before the first check ended).
    const std::size_t rows = catalogue_.size();
    std::vector<std::uint8_t> missing(rows, 0);
    std::vector<std::uint8_t> taken(rows, 0);
    std::size_t start = 0;
    for (std::size_t i = 0; i < checked.ids.size(); ++i) {
        const std::string_view name =
            std::string_view(checked.names).substr(start, checked.ends[i] - start);
        start = checked.ends[i];
        // The fast path takes the row at the same position when its id still matches; otherwise
        // the id is looked up.
        const auto position = i < rows && catalogue_.Id(i) == checked.ids[i]
                                  ? std::optional<std::size_t>(i)
                                  : catalogue_.PositionOf(checked.ids[i]);
        if (!position || *position >= rows || catalogue_.Entry(*position).FileName != name)
            continue;
        missing[*position] = checked.missing[i];
        taken[*position] = 1;
    }
    for (std::size_t i = 0; i < rows; ++i) {
        if (taken[i] != 0) continue;
        const bool known = missingKnown_ && i < missing_.size();
        // Unmatched rows keep the flag that RowsInserted or RowsChanged gave them. Without one,
        // they are checked here, on the list's thread.
        missing[i] = known ? missing_[i] : (FileMissing(i) ? 1 : 0);
    }
    const bool changed = !missingKnown_ || missing != missing_;
    missing_ = std::move(missing);
    missingKnown_ = true;
    // A check asked for while this one ran starts now, whether or not this result changed
    // anything.
    if (std::exchange(checkAgain_, false)) CheckFiles(false);
    if (!changed) return;
    // The rows remembered for recent queries were matched with the flags before.
    recent_.clear();
    // Rows are matched again only when the query reads file state and shown_ covers the whole
    // catalogue.
    if (!query_.UsesFileState() || shown_.size() != rows) return;
    PrepareAll();
    std::vector<std::uint8_t> shown;
    query_.MatchAll(records_.Records(), missing_, shown);
    if (shown == shown_) return;
    shown_ = std::move(shown);
    ShowFlaggedRows();
}

// Clears every record and flag and sets up one empty record slot per catalogue row, none built
// yet. Only query_ and the decoder survive. It emits no model signal, so callers wrap it in a
// reset or layout change.
void ListFilterModel::RebuildAll() {
    recent_.clear();
    records_.Clear();
    // A generous guess at the texts' size (the generated catalogues average 250 bytes a row):
    // growing the block as the rows come would copy it several times.
    records_.Reserve(catalogue_.size(), catalogue_.size() * kTextBytesPerRow);
    records_.Insert(0, catalogue_.size());
    prepared_.assign(catalogue_.size(), 0);
    unprepared_ = catalogue_.size();
    prepareFrom_ = 0;
    missingKnown_ = false;
    missing_.clear();
    // missing_ is empty here, so no row counts as missing until the check started next returns.
    MatchEveryRow(missing_);
    if (query_.UsesFileState()) CheckFiles(true);
    if (prepareWhileIdle_ && !Prepared()) idle_.start();
}

Qt::ItemFlags ListFilterModel::flags(const QModelIndex& index) const {
    return index.isValid() ? ReplayListModel::kRowFlags : Qt::NoItemFlags;
}

void ListFilterModel::RowsInserted(int first, int last) {
    recent_.clear();
    // New rows come from files just written or found (a watched folder's, say), which older
    // rows may name: "dead" looks again.
    if (query_.UsesFileState()) CheckFiles(true);
    // Computed from the old rows_, which still holds only rows before first, so place is where the
    // new shown rows begin in the list.
    const int place = ShownBefore(static_cast<std::size_t>(first));
    const auto at = static_cast<std::ptrdiff_t>(first);
    const auto count = static_cast<std::size_t>(last - first + 1);
    records_.Insert(static_cast<std::size_t>(first), count);
    prepared_.insert(prepared_.begin() + at, count, 0);
    unprepared_ += count;
    shown_.insert(shown_.begin() + at, count, 0);
    if (missingKnown_) missing_.insert(missing_.begin() + at, count, 0);
    // New rows are built at once, not left for idle slices, since their flags decide whether the
    // list grows.
    for (int row = first; row <= last; ++row) {
        const auto i = static_cast<std::size_t>(row);
        Record(i);
        if (missingKnown_) missing_[i] = FileMissing(i) ? 1 : 0;
        shown_[i] = RowMatches(i) ? 1 : 0;
    }
    // The new rows that are shown follow each other among the shown rows.
    const auto begin = shown_.begin() + at;
    const auto shown = static_cast<int>(
        std::count(begin, begin + static_cast<std::ptrdiff_t>(count), std::uint8_t{1}));
    // No new row is shown, so the list's row count is unchanged; only the catalogue positions in
    // rows_ shift.
    if (shown == 0) {
        MapRows();
        return;
    }
    beginInsertRows({}, place, place + shown - 1);
    MapRows();
    endInsertRows();
}

void ListFilterModel::RowsAboutToBeRemoved(int first, int last) {
    // Runs before the source drops the rows, while rows_ still names them. Example: rows_ =
    // [2,5,7], removing 4..5 gives list row 1 alone.
    const int place = ShownBefore(static_cast<std::size_t>(first));
    const int end = ShownBefore(static_cast<std::size_t>(last) + 1);
    // Remembered so that endRemoveRows pairs only with a beginRemoveRows that was made.
    removing_ = end > place;
    if (removing_) beginRemoveRows({}, place, end - 1);
}

void ListFilterModel::RowsRemoved(int first, int last) {
    recent_.clear();
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(last) + 1;
    records_.Erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last) + 1);
    // Only the removed rows still unbuilt leave unprepared_, so the count stays equal to the zeros
    // in prepared_.
    unprepared_ -= static_cast<std::size_t>(
        std::count(prepared_.begin() + from, prepared_.begin() + to, std::uint8_t{0}));
    prepared_.erase(prepared_.begin() + from, prepared_.begin() + to);
    // Positions after the removal moved down, so the next idle slice starts again from row 0.
    prepareFrom_ = 0;
    shown_.erase(shown_.begin() + from, shown_.begin() + to);
    if (missingKnown_) missing_.erase(missing_.begin() + from, missing_.begin() + to);
    MapRows();
    if (std::exchange(removing_, false)) endRemoveRows();
}

void ListFilterModel::RowsChanged(int first, int last) {
    if (first < 0) return;
    recent_.clear();
    bool shownChanged = false;
    // Rows past records_ are skipped: a change for rows not yet inserted has no slot.
    for (int row = first; row <= last && static_cast<std::size_t>(row) < records_.size(); ++row) {
        const auto i = static_cast<std::size_t>(row);
        Record(i);
        if (missingKnown_) missing_[i] = FileMissing(i) ? 1 : 0;
        const std::uint8_t shown = RowMatches(i) ? 1 : 0;
        shownChanged = shownChanged || shown != shown_[i];
        shown_[i] = shown;
    }
    // A row that comes or goes is a new set of shown rows, as a keystroke makes one.
    if (shownChanged) ShowFlaggedRows();
}

void ListFilterModel::RememberOrder() {
    // Each persistent list index is saved with a persistent source index, which the catalogue
    // moves with its row through the reorder. The ids in catalogue order let FollowRecords find
    // each row's new position.
    persistentBefore_ = persistentIndexList();
    sourceBefore_.clear();
    sourceBefore_.reserve(persistentBefore_.size());
    for (const QModelIndex& index : persistentBefore_)
        sourceBefore_.append(QPersistentModelIndex(mapToSource(index)));
    orderBefore_.resize(catalogue_.size());
    for (std::size_t i = 0; i < orderBefore_.size(); ++i) orderBefore_[i] = catalogue_.Id(i);
}

void ListFilterModel::FollowRecords() {
    recent_.clear();
    // A size mismatch means rows came or went around the reorder; the per-row vectors cannot be
    // permuted, so everything is rebuilt.
    if (orderBefore_.size() != records_.size() || orderBefore_.size() != catalogue_.size()) {
        RebuildAll();
        return;
    }
    // Each row's texts and flags move with its entry; nothing is folded again.
    std::vector<std::size_t> positions(orderBefore_.size());
    std::vector<std::uint8_t> taken(orderBefore_.size(), 0);
    // positions maps each old position to the new one by id. Example: ids [A,B,C] reordered to
    // [C,A,B] give positions [1,2,0]. A missing id or two ids landing on one row fall back to a
    // rebuild.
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
    std::vector<std::uint8_t> prepared(prepared_.size());
    for (std::size_t old = 0; old < positions.size(); ++old) {
        shown[positions[old]] = shown_[old];
        prepared[positions[old]] = prepared_[old];
        if (missingKnown_) missing[positions[old]] = missing_[old];
    }
    records_.Reorder(positions);
    shown_ = std::move(shown);
    missing_ = std::move(missing);
    prepared_ = std::move(prepared);
    prepareFrom_ = 0;
    orderBefore_.clear();
}

void ListFilterModel::FollowOrder() {
    FollowRecords();
    MapRows();
    // The catalogue moved its persistent indexes with their rows; the list's follow them.
    QModelIndexList to;
    to.reserve(persistentBefore_.size());
    for (qsizetype i = 0; i < persistentBefore_.size(); ++i) {
        // The persistent source index has already been moved by the catalogue, so mapping it
        // through the new places_ gives the row's new list position, or invalid if it is hidden.
        const QModelIndex source = sourceBefore_[i];
        const QModelIndex now = mapFromSource(source);
        to.append(now.isValid() ? index(now.row(), persistentBefore_[i].column()) : QModelIndex());
    }
    changePersistentIndexList(persistentBefore_, to);
    persistentBefore_.clear();
    sourceBefore_.clear();
    emit layoutChanged();
}

}  // namespace tallowin
