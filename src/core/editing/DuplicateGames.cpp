#include "editing/DuplicateGames.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace tallowin {
namespace {

// Whether row a keeps more notes than row b.
bool KeepsMore(const TReplayEntry& a, std::size_t rowA, const TReplayEntry& b, std::size_t rowB) {
    return std::make_tuple(a.Rating, a.Comments.size(), -a.FileDate, -static_cast<double>(rowA)) >
           std::make_tuple(b.Rating, b.Comments.size(), -b.FileDate, -static_cast<double>(rowB));
}

}  // namespace

DuplicateGames FindDuplicateGames(const Catalogue& catalogue,
                                  const std::vector<std::optional<std::string>>& identities,
                                  const std::vector<std::string>& files) {
    DuplicateGames result;
    // Identity -> the row with the most notes.
    std::unordered_map<std::string_view, std::size_t> kept;
    kept.reserve(identities.size());
    const std::size_t rows = std::min({identities.size(), files.size(), catalogue.size()});
    for (std::size_t row = 0; row < rows; ++row) {
        if (!identities[row]) {
            ++result.Unreadable;
            continue;
        }
        auto [slot, fresh] = kept.try_emplace(*identities[row], row);
        if (!fresh &&
            KeepsMore(catalogue.Entry(row), row, catalogue.Entry(slot->second), slot->second))
            slot->second = row;
    }
    // Only then is the kept file known: every other row of the game is a copy unless it names
    // that same file.
    for (std::size_t row = 0; row < rows; ++row) {
        if (!identities[row]) continue;
        const std::size_t keeper = kept.find(*identities[row])->second;
        if (row == keeper) continue;
        if (files[row] == files[keeper]) {
            ++result.SameFile;
        } else {
            result.Duplicates.push_back(row);
        }
    }
    result.Games = kept.size();
    return result;
}

}  // namespace tallowin
