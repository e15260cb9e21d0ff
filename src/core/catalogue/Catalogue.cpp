/*
 * Holds the catalogue's rows in a vector and brackets every change for the listeners: an insert,
 * removal, reorder or reset is announced before it happens and reported after. Each row takes its
 * id from nextId_, which only grows, and PositionOf maps ids to positions through a hash index
 * rebuilt lazily: a change that shifts positions only marks the index invalid, while appends
 * extend a valid index in place. Appends go through AppendRows except when AppendNew hands its
 * rows over to an empty catalogue.
 */
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tallowin {

void Catalogue::Clear() {
    for (auto* l : listeners_) l->AboutToReset();
    rows_.clear();
    InvalidateIndex();
    for (auto* l : listeners_) l->Reset();
}

std::size_t Catalogue::Append() { return AppendMany(1); }

template <typename MakeEntry>
std::size_t Catalogue::AppendRows(std::size_t count, MakeEntry&& make) {
    const std::size_t first = rows_.size();
    if (count == 0) return first;
    // Listeners get an inclusive range, which is why a count of 0 returned above.
    for (auto* l : listeners_) l->RowsAboutToBeInserted(first, first + count - 1);
    // Grow geometrically: appending one row at a time must stay linear overall.
    if (rows_.capacity() < first + count) rows_.reserve(std::max(first + count, 2 * rows_.capacity()));
    // Each row is made in place and then filled: a load appends a row for every entry.
    for (std::size_t i = 0; i < count; ++i) {
        Row& row = rows_.emplace_back();
        row.id = nextId_++;
        make(row.entry, i);
    }
    if (indexValid_) {
        // Appends shift no existing position, so a valid index stays valid once the new ids are
        // added.
        for (std::size_t i = first; i < rows_.size(); ++i) index_.emplace(rows_[i].id, i);
    }
    for (auto* l : listeners_) l->RowsInserted();
    return first;
}

std::size_t Catalogue::AppendMany(std::size_t count) {
    return AppendRows(count, [](TReplayEntry&, std::size_t) {});
}

std::size_t Catalogue::AppendEntries(std::vector<TReplayEntry>&& entries) {
    return AppendRows(entries.size(), [&entries](TReplayEntry& entry, std::size_t i) {
        entry = std::move(entries[i]);
    });
}

std::size_t Catalogue::AppendNew(NewRows&& rows) {
    std::vector<Row>& added = rows.rows_;
    // The storage is only taken over when the catalogue is empty and there is something to add;
    // otherwise each entry is moved into a new row, and an empty `rows` returns size() with no
    // notification.
    if (!rows_.empty() || added.empty()) {
        const std::size_t first = AppendRows(
            added.size(),
            [&added](TReplayEntry& entry, std::size_t i) { entry = std::move(added[i].entry); });
        added.clear();
        return first;
    }
    for (auto* l : listeners_) l->RowsAboutToBeInserted(0, added.size() - 1);
    // Ids come from nextId_ here, as for every other appended row.
    for (Row& row : added) row.id = nextId_++;
    rows_.swap(added);
    added.clear();
    InvalidateIndex();
    for (auto* l : listeners_) l->RowsInserted();
    return 0;
}

std::optional<std::size_t> Catalogue::PositionOf(RowId id) const {
    if (!indexValid_) {
        index_.clear();
        index_.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].id, i);
        indexValid_ = true;
    }
    const auto it = index_.find(id);
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

void Catalogue::RemoveRange(std::size_t first, std::size_t last) {
    for (auto* l : listeners_) l->RowsAboutToBeRemoved(first, last);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first),
                rows_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    InvalidateIndex();
    for (auto* l : listeners_) l->RowsRemoved();
}

void Catalogue::Delete(std::size_t position) {
    assert(position < rows_.size());
    RemoveRange(position, position);
}

void Catalogue::DeleteRows(std::vector<std::size_t> positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    while (!positions.empty() && positions.back() >= rows_.size()) positions.pop_back();
    if (positions.empty()) return;

    std::size_t runs = 1;
    // A position that does not follow its predecessor starts a new run: {2, 3, 4, 9, 10} gives two
    // runs.
    for (std::size_t i = 1; i < positions.size(); ++i) runs += positions[i - 1] + 1 != positions[i];
    if (runs > kMaxRemovalRuns) {
        // Many scattered rows: one pass that keeps the others, told to views as a reset,
        // instead of one erase (and one view update) per run.
        for (auto* l : listeners_) l->AboutToReset();
        std::size_t next = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (next < positions.size() && positions[next] == i) {
                ++next;
                continue;
            }
            // Kept rows move forward in their order; the deleted ones are overwritten or erased
            // below.
            if (kept != i) rows_[kept] = std::move(rows_[i]);
            ++kept;
        }
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
        InvalidateIndex();
        for (auto* l : listeners_) l->Reset();
        return;
    }
    // Remove contiguous runs from the back so that earlier positions stay valid.
    std::size_t end = positions.size();
    while (end > 0) {
        std::size_t begin = end - 1;
        while (begin > 0 && positions[begin - 1] + 1 == positions[begin]) --begin;
        // Positions {2, 3, 7} remove 7..7 first, then 2..3, so 2 and 3 are still right when their
        // turn comes.
        RemoveRange(positions[begin], positions[end - 1]);
        end = begin;
    }
}

void Catalogue::Reorder(const std::vector<std::size_t>& newOrder) {
    assert(newOrder.size() == rows_.size());
    for (auto* l : listeners_) l->AboutToReorder();
    std::vector<Row> reordered;
    reordered.reserve(rows_.size());
    // Each old row is moved once into its new place; the moved-from rows go with the old vector.
    for (std::size_t from : newOrder) reordered.push_back(std::move(rows_[from]));
    rows_ = std::move(reordered);
    InvalidateIndex();
    for (auto* l : listeners_) l->Reordered(newOrder);
}

void Catalogue::NotifyChanged(std::size_t position) {
    for (auto* l : listeners_) l->EntryChanged(position);
}

void Catalogue::NotifyAllChanged() {
    for (auto* l : listeners_) l->EntryChanged(std::nullopt);
}

void Catalogue::AddListener(CatalogueListener* listener) { listeners_.push_back(listener); }

void Catalogue::RemoveListener(CatalogueListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace tallowin
