#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "editing/EntryCommands.h"

namespace tallowin {

// Read game facts again: reads the replays of the selected entries (with a progress window that
// can stop it) and, after a question that counts the entries whose facts would change, writes
// into them the facts a replay gives (game type, players and races, winners and losers, map,
// length, StarCraft or Brood War). Ratings, comments and every other field stay. Replays that
// cannot be read are listed as adding lists them, and their entries stay as they are. Returns
// what it did, for the status bar; empty when stopped or answered No.
QString ReadGameFactsAgain(const EditingContext& context, const std::vector<std::size_t>& selected);

}  // namespace tallowin
