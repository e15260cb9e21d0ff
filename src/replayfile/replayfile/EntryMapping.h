#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/ReplayEntry.h"
#include "replayfile/ReplayFacts.h"

namespace tallowin::replay {

// The facts of a catalogue entry that a replay file can give. The file records no patch, so
// the version is not among them; file name, date, size, rating and comments are not either.
struct GameFacts {
    std::int32_t GameType = 0;
    std::array<TTeamPlayer, kTeamSlots> Winners;
    std::array<TTeamPlayer, kTeamSlots> Losers;
    TDateTime Length = 0;
    std::string Map;
    bool Broodwar = false;
    // What the user should know: an estimate that failed, players that did not fit, races the
    // catalogue cannot show. Plain words, one sentence each.
    std::vector<std::string> Notes;
};

// Replay 0 Zerg, 1 Terran, 2 Protoss become catalogue 2, 1, 0; nothing for any other code.
std::optional<std::uint8_t> CatalogueRace(std::uint8_t replayRace);

// Frames of 42 ms as a time of day, rounded to whole seconds and held below one day.
TDateTime GameLength(std::uint32_t frames);

// Victorious team: the estimated winner, else the first team. Defeated team: the first other
// team. The game type is the size of the larger of the two, at most 4 players a side.
GameFacts MapToGameFacts(const ReplayFacts& facts);

// Writes the game facts into an entry and leaves every other field as it is.
void ApplyGameFacts(const GameFacts& game, TReplayEntry& entry);

}  // namespace tallowin::replay
