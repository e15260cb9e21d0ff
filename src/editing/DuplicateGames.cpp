/*
 * Finds surplus rows among entries that share a game identity. One pass keeps, for each identity,
 * the row with the most notes; each row it passes over or displaces is recorded as a duplicate,
 * and the list is sorted at the end.
 */
#include "editing/DuplicateGames.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace tallowin {
namespace {

// Whether row a keeps more notes than row b.
bool KeepsMore(const TReplayEntry& a, std::size_t rowA, const TReplayEntry& b, std::size_t rowB) {
    // Tuples compare left to right; the negated date and row make older dates and earlier rows
    // win: with equal ratings and comments, dates 10 and 12 keep the row dated 10.
    return std::make_tuple(a.Rating, a.Comments.size(), -a.FileDate, -static_cast<double>(rowA)) >
           std::make_tuple(b.Rating, b.Comments.size(), -b.FileDate, -static_cast<double>(rowB));
}

}  // namespace

DuplicateGames FindDuplicateGames(const Catalogue& catalogue,
                                  const std::vector<std::optional<std::string>>& identities) {
    DuplicateGames result;
    // Identity -> the row kept so far; the rows it displaces become duplicates.
    std::unordered_map<std::string_view, std::size_t> kept;
    // Keys are views into the strings of identities, which outlive the map.
    kept.reserve(identities.size());
    // Rows beyond the shorter of the two lengths are ignored.
    const std::size_t rows = std::min(identities.size(), catalogue.size());
    for (std::size_t row = 0; row < rows; ++row) {
        if (!identities[row]) {
            ++result.Unreadable;
            continue;
        }
        auto [slot, fresh] = kept.try_emplace(*identities[row], row);
        if (fresh) continue;
        const std::size_t other = slot->second;
        if (KeepsMore(catalogue.Entry(row), row, catalogue.Entry(other), other)) {
            result.Duplicates.push_back(other);
            slot->second = row;
        } else {
            result.Duplicates.push_back(row);
        }
    }
    result.Games = kept.size();
    // Displaced rows are recorded out of order, so sorting restores ascending positions.
    std::sort(result.Duplicates.begin(), result.Duplicates.end());
    return result;
}

}  // namespace tallowin
