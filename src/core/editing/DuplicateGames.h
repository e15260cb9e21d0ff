#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

namespace tallowin {

struct DuplicateGames {
    std::vector<std::size_t> Duplicates;  // rows to select, ascending
    std::size_t Games = 0;                // different games among the readable entries
    std::size_t Unreadable = 0;           // entries whose file gave no identity, left out
    // Entries naming the very file of the entry kept for their game: not a copy of the game,
    // so never selected (deleting that file would leave no copy at all).
    std::size_t SameFile = 0;
};

// Groups the rows by the identity of their file's game (`identities[row]`, none when the file
// could not be read) and picks all but one row of each group. The one kept has the most notes:
// the highest rating, then the longest comments, then the oldest file date, then the first row.
// `files[row]` tells which file a row names (equal keys: one file); a row naming the kept row's
// file is never picked.
DuplicateGames FindDuplicateGames(const Catalogue& catalogue,
                                  const std::vector<std::optional<std::string>>& identities,
                                  const std::vector<std::string>& files);

}  // namespace tallowin
