#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/ReplayEntry.h"

namespace tallowin {

// Identity of a row. It stays with the row through sorting and the deletion of other rows and
// is never given to another row, so a stale reference (the last search match, say) can be
// recognised as gone.
using RowId = std::uint64_t;

// Told about every change of the rows, so that a view can follow without copying the data.
class CatalogueListener {
public:
    virtual ~CatalogueListener() = default;
    virtual void RowsAboutToBeInserted(std::size_t first, std::size_t last) = 0;
    virtual void RowsInserted() = 0;
    virtual void RowsAboutToBeRemoved(std::size_t first, std::size_t last) = 0;
    virtual void RowsRemoved() = 0;
    virtual void AboutToReorder() = 0;
    // newOrder[i] is the old position of the row now at position i.
    virtual void Reordered(const std::vector<std::size_t>& newOrder) = 0;
    virtual void AboutToReset() = 0;
    virtual void Reset() = 0;
    // An entry was changed in place; std::nullopt means any entry may have changed.
    virtual void EntryChanged(std::optional<std::size_t> position) = 0;
};

// The ordered rows of the catalogue, each owning one entry. The order is the one shown, saved,
// searched and sorted.
class Catalogue {
    struct Row {
        RowId id;
        TReplayEntry entry;
    };

public:
    // Rows made and filled out of sight of the catalogue and its views, then appended in one
    // step by AppendNew. An empty catalogue takes their storage over instead of moving each
    // row into its own: a bulk add of a whole collection is spared a second copy of it.
    class NewRows {
    public:
        TReplayEntry& Add() { return rows_.emplace_back().entry; }
        void DropLast() { rows_.pop_back(); }
        std::size_t size() const { return rows_.size(); }
        void Reserve(std::size_t count) { rows_.reserve(count); }

    private:
        friend class Catalogue;
        std::vector<Row> rows_;
    };

    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    void Clear();

    // Appends a row holding a new entry with every field empty or zero; returns its position.
    std::size_t Append();
    // Appends many rows at once (one notification); returns the position of the first.
    std::size_t AppendMany(std::size_t count);
    // Appends one row per entry, taking the entries over (one notification); returns the
    // position of the first.
    std::size_t AppendEntries(std::vector<TReplayEntry>&& entries);
    // Appends the new rows after the others (one notification) and leaves `rows` empty;
    // returns the position of the first.
    std::size_t AppendNew(NewRows&& rows);
    TReplayEntry& AppendEntry() { return Entry(Append()); }
    // Room for `count` rows in all, so that appending up to that many never moves the rows.
    void Reserve(std::size_t count) { rows_.reserve(count); }

    TReplayEntry& Entry(std::size_t position) { return rows_[position].entry; }
    const TReplayEntry& Entry(std::size_t position) const { return rows_[position].entry; }
    RowId Id(std::size_t position) const { return rows_[position].id; }

    // Position of a row, or nothing when the row has been removed.
    std::optional<std::size_t> PositionOf(RowId id) const;

    void Delete(std::size_t position);
    // Removes the rows at the given positions (any order, duplicates allowed), in linear time.
    // Up to kMaxRemovalRuns separate runs are told to listeners as removals, more as a reset.
    void DeleteRows(std::vector<std::size_t> positions);
    static constexpr std::size_t kMaxRemovalRuns = 32;

    // Puts the rows in a new order: newOrder[i] is the current position of the row that is to
    // stand at position i. newOrder must be a permutation of 0..size()-1.
    void Reorder(const std::vector<std::size_t>& newOrder);

    // Tell listeners that entries were changed in place (a repaint of a row, or of all).
    void NotifyChanged(std::size_t position);
    void NotifyAllChanged();

    void AddListener(CatalogueListener* listener);
    void RemoveListener(CatalogueListener* listener);

    // Direct access to the rows for bulk loading without per-row notifications: the callback
    // is bracketed by a reset notification.
    // A fill that throws still ends the reset, so views never stay inside one; the rows it
    // made so far stay.
    template <typename Fn>
    void Rebuild(Fn&& fill) {
        for (auto* l : listeners_) l->AboutToReset();
        std::vector<CatalogueListener*> listeners;
        listeners.swap(listeners_);
        const ScopeExit endReset([this, &listeners] {
            listeners_.swap(listeners);
            InvalidateIndex();
            for (auto* l : listeners_) l->Reset();
        });
        fill(*this);
    }

private:
    // Runs its action when the scope is left, also by an exception.
    template <typename Action>
    class ScopeExit final {
    public:
        explicit ScopeExit(Action action) : action_(std::move(action)) {}
        ~ScopeExit() { action_(); }
        ScopeExit(const ScopeExit&) = delete;
        ScopeExit& operator=(const ScopeExit&) = delete;

    private:
        Action action_;
    };

    // make(entry, i) fills the new, empty entry of the i-th row appended.
    template <typename MakeEntry>
    std::size_t AppendRows(std::size_t count, MakeEntry&& make);
    void RemoveRange(std::size_t first, std::size_t last);
    void InvalidateIndex() { indexValid_ = false; }

    std::vector<Row> rows_;
    RowId nextId_ = 1;
    std::vector<CatalogueListener*> listeners_;
    mutable std::unordered_map<RowId, std::size_t> index_;
    mutable bool indexValid_ = false;
};

}  // namespace tallowin
