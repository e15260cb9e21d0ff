#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/ReplayEntry.h"

namespace tallowin {

enum class SortDirection { Ascending, Descending };

// Negative when a sorts before b by the column, 0 when they sort alike, positive after.
// Date is not transitive: entries at most half a day apart compare equal.
int Compare(const TReplayEntry& a, const TReplayEntry& b, int column);

// Compare over a fixed set of entries by position, with the Length texts made once rather than
// twice per comparison.
class EntryComparer final {
public:
    EntryComparer(std::span<const TReplayEntry* const> entries, int column);

    int operator()(std::size_t a, std::size_t b) const;

private:
    std::span<const TReplayEntry* const> entries_;
    int column_;
    std::vector<std::string> lengthTexts_;
};

// The merge sort of the list: halves of n div 2 and the rest, merged by the take rules of each
// direction. Ascending is stable; descending reverses equal runs. Since Date is not transitive
// the exact steps decide its outcome, so no other stable sort may stand in for this one.
// Returns the new order: element i is the current position of the row that goes to i.
std::vector<std::size_t> MergeSortOrder(const EntryComparer& compare, std::size_t count,
                                        SortDirection direction);

std::vector<std::size_t> SortOrder(const Catalogue& catalogue, int column, SortDirection direction);

// Sorts the catalogue's rows in place (a header click).
void SortCatalogue(Catalogue& catalogue, int column, SortDirection direction);

}  // namespace tallowin
