#pragma once

#include "catalogue/ReplayEntry.h"
#include "search/SearchRec.h"

namespace tallowin {

// Whether the entry meets every active criterion, tested in the order game type, map, platform,
// comments, rating, length, player and stopping at the first that fails. Texts are compared
// with a to z folded: map, version and player by containment, comments as whole texts. The
// player criterion looks at all four slots of the chosen team(s), whatever the game type.
bool MatchesSearch(const TReplayEntry& entry, const TReplaySearchRec& rec);

}  // namespace tallowin
