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
};

// Groups the rows by the identity of their file's game (`identities[row]`, none when the file
// could not be read) and picks all but one row of each group. The one kept has the most notes:
// the highest rating, then the longest comments, then the oldest file date, then the first row.
DuplicateGames FindDuplicateGames(const Catalogue& catalogue,
                                  const std::vector<std::optional<std::string>>& identities);

}  // namespace tallowin
