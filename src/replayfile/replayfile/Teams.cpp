/*
 * Groups a replay's players into teams by game type and estimates the winner from Leave Game
 * commands. BuildTeams must run first, because WinnerEstimator's constructor maps each player
 * index to its team and clears earlier leaver counts. Each command then goes to Visit, which marks
 * the leaving player and counts them against their team. Finish records the command count and
 * either names the team with the most players still in or gives a reason why no winner can be
 * named.
 */
#include "replayfile/Teams.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "replayfile/Commands.h"

namespace tallowin::replay {

bool UsesTeamByte(std::uint16_t gameType) {
    switch (gameType) {
        case kUseMapSettings:
        case kTeamMelee:
        case kTeamFreeForAll:
        case kTeamCaptureTheFlag:
        case kTopVsBottom:
            return true;
        default:
            return false;
    }
}

std::vector<ReplayTeam> BuildTeams(std::uint16_t gameType,
                                   const std::vector<ReplayPlayer>& players) {
    std::vector<ReplayTeam> teams;
    if (UsesTeamByte(gameType)) {
        std::map<int, std::vector<std::size_t>> byNumber;
        // std::map keeps team numbers ascending, and players are appended in list order. For
        // example, team melee with team bytes 2, 1, 2 gives team 1 = [1] and team 2 = [0, 2].
        for (std::size_t i = 0; i < players.size(); ++i) byNumber[players[i].TeamByte].push_back(i);
        for (auto& [number, members] : byNumber) teams.push_back({number, std::move(members), 0});
    } else {
        for (std::size_t i = 0; i < players.size(); ++i) {
            // Without team bytes, teams are numbered 1, 2, 3, … in player order, one player each.
            teams.push_back({static_cast<int>(i) + 1, {i}, 0});
        }
    }
    return teams;
}

namespace {

std::string Hex(std::uint8_t value) {
    char text[8];
    // Formats as two upper-case hex digits, e.g. 10 → "0x0A"; eight bytes hold the longest result,
    // "0xFF", and its NUL.
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

WinnerEstimate Unknown(std::string reason) {
    return {WinnerEstimate::State::Unknown, std::nullopt, std::move(reason)};
}

}  // namespace

WinnerEstimator::WinnerEstimator(ReplayFacts& facts)
    : facts_(facts), teamOfPlayer_(facts.Players.size()) {
    for (std::size_t t = 0; t < facts.Teams.size(); ++t) {
        // Counts and flags are cleared so that estimating twice on the same facts does not count
        // leaves twice.
        facts.Teams[t].Leavers = 0;
        for (std::size_t p : facts.Teams[t].Players) teamOfPlayer_[p] = t;
    }
    for (ReplayPlayer& player : facts.Players) player.Left = false;
}

void WinnerEstimator::Visit(const Command& command) {
    if (command.Type != kLeaveGameCommand) return;
    for (std::size_t p = 0; p < facts_.Players.size(); ++p) {
        ReplayPlayer& player = facts_.Players[p];
        // Computers are never marked. A player already marked is passed over, so a second Leave
        // Game with the same network id goes to another human with that id, if there is one.
        if (player.Computer || player.Left || player.NetworkId != command.Player) continue;
        player.Left = true;
        ++facts_.Teams[teamOfPlayer_[p]].Leavers;
        // One command marks at most one player.
        break;
    }
}

void EstimateWinner(std::span<const std::uint8_t> commands, ReplayFacts& facts) {
    WinnerEstimator estimator(facts);
    const CommandWalk walk =
        WalkCommands(commands, [&](const Command& command) { estimator.Visit(command); });
    estimator.Finish(walk);
}

void WinnerEstimator::Finish(const CommandWalk& walk) {
    ReplayFacts& facts = facts_;
    // Recorded even when the estimate ends up Unknown.
    facts.CommandCount = walk.Commands;

    // A walk that stops early may have missed later leaves, so no team is named.
    if (walk.end == CommandWalk::End::UnknownCommand) {
        facts.Winner =
            Unknown("the commands stop being readable at frame " + std::to_string(walk.Frame) +
                    " (a command of type " + Hex(walk.Type) + ", whose length is not known)");
        return;
    }
    if (walk.end == CommandWalk::End::Broken) {
        facts.Winner =
            Unknown("the commands stop making sense at frame " + std::to_string(walk.Frame));
        return;
    }
    if (facts.Teams.empty()) {
        facts.Winner = Unknown("the replay names no players");
        return;
    }
    const auto remaining = [&](const ReplayTeam& team) {
        // Players still in at the end, e.g. a 2-player team with 1 leaver → 1.
        return static_cast<int>(team.Players.size()) - team.Leavers;
    };
    const auto best = std::max_element(
        facts.Teams.begin(), facts.Teams.end(),
        [&](const ReplayTeam& a, const ReplayTeam& b) { return remaining(a) < remaining(b); });
    // max_element returns the first of equal teams, so ties are counted separately. Teams at 1, 1
    // and 0 remaining give ties = 2, and the winner is Unknown.
    const auto ties =
        std::count_if(facts.Teams.begin(), facts.Teams.end(),
                      [&](const ReplayTeam& t) { return remaining(t) == remaining(*best); });
    if (ties > 1) {
        facts.Winner = Unknown("no single team has the most players left at the end");
        return;
    }
    facts.Winner = {
        WinnerEstimate::State::Known, static_cast<std::size_t>(best - facts.Teams.begin()), {}};
}

}  // namespace tallowin::replay
