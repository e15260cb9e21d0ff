#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "replayfile/Commands.h"
#include "replayfile/ReplayFacts.h"

namespace tallowin::replay {

// Whether the game type forms teams by the header's team byte; in the others every player
// plays for himself.
bool UsesTeamByte(std::uint16_t gameType);

// The teams of the game: by team byte (ascending) where the game type uses it, otherwise one
// team per player in slot order.
std::vector<ReplayTeam> BuildTeams(std::uint16_t gameType,
                                   const std::vector<ReplayPlayer>& players);

// The usual estimate, a hint and no more: count the players of each team who leave the game
// (the player who saved the replay never does) and name the single team with the most players
// left. Sets Teams[].Leavers, CommandCount and Winner of `facts`.
void EstimateWinner(std::span<const std::uint8_t> commands, ReplayFacts& facts);

// The same estimate fed one command at a time, so that a caller walking the commands for its
// own ends needs no second walk: Visit each command, then Finish with the walk's result.
class WinnerEstimator final {
public:
    explicit WinnerEstimator(ReplayFacts& facts);
    void Visit(const Command& command);
    void Finish(const CommandWalk& walk);

private:
    ReplayFacts& facts_;
    std::vector<std::size_t> teamOfPlayer_;
};

}  // namespace tallowin::replay
