#pragma once

#include "catalogue/DecodedTexts.h"
#include "catalogue/ReplayEntry.h"
#include "search/SearchRec.h"

namespace tallowin {

// Whether the entry meets every active criterion, tested in the order game type, map, platform,
// comments, rating, length, player and stopping at the first that fails. Texts are compared
// with every letter folded as the filter folds them ("é" and "É", "д" and "Д" alike): map,
// version and player by containment, comments as whole texts. The player criterion looks at
// all four slots of the chosen team(s), whatever the game type.
bool MatchesSearch(const TReplayEntry& entry, const TReplaySearchRec& rec);

// The same test on the texts as the user reads them (DecodedTexts), so that a name is found
// whether the file holds it in UTF-8 or in the legacy code page; the criteria texts are UTF-8.
// The folding is the same, on the characters read rather than on the bytes stored.
bool MatchesSearch(const TReplayEntry& entry, const EntryTexts& texts, const TReplaySearchRec& rec);

}  // namespace tallowin
