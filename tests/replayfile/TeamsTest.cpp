/*
 * Tests how replay players are grouped into teams and how a winner is estimated from the command
 * stream. Player builds a ReplayPlayer named after its slot. Leaves builds one frame block per
 * leaving player. Each winner case sets GameType and Players on a ReplayFacts, fills Teams with
 * BuildTeams, and only then calls EstimateWinner. EstimateWinner reads the commands and writes
 * Winner, CommandCount, the players' Left flags and each team's Leavers back into the same facts.
 */
#include "replayfile/Teams.h"

#include <gtest/gtest.h>

#include "ReplayBuilder.h"

namespace tallowin::replay {
namespace {

using namespace testing;

// Name is "p" followed by the slot, so slot 2 gives "p2". The callers below give a computer player
// the network id -1.
ReplayPlayer Player(int slot, std::int32_t networkId, std::uint8_t team, bool computer = false) {
    ReplayPlayer p;
    p.Slot = slot;
    p.NetworkId = networkId;
    p.TeamByte = team;
    p.Computer = computer;
    p.Name = "p" + std::to_string(slot);
    return p;
}

TEST(BuildTeams, TeamByteOnlyWhereTheGameTypeUsesIt) {
    const std::vector<ReplayPlayer> players = {Player(0, 0, 2), Player(1, 1, 1), Player(2, 2, 2)};
    // For these four types the team byte is ignored: each player forms a team of its own, numbered
    // from 1 in player order and listing only that player's index.
    for (std::uint16_t type : {kMelee, kFreeForAll, kOneOnOne, kLadder}) {
        const auto teams = BuildTeams(type, players);
        ASSERT_EQ(teams.size(), 3u) << type;
        for (std::size_t t = 0; t < 3; ++t) {
            EXPECT_EQ(teams[t].Number, static_cast<int>(t) + 1);
            EXPECT_EQ(teams[t].Players, std::vector<std::size_t>{t});
        }
    }
    // For these types, players with equal team bytes share a team, and teams are ordered by byte.
    // Byte 1 (player 1) becomes team 1, and byte 2 (players 0 and 2) becomes team 2, with indices
    // kept in player order.
    for (std::uint16_t type : {kUseMapSettings, kTeamMelee, kTeamFreeForAll, kTopVsBottom}) {
        const auto teams = BuildTeams(type, players);
        ASSERT_EQ(teams.size(), 2u) << type;
        EXPECT_EQ(teams[0].Number, 1);
        EXPECT_EQ(teams[0].Players, std::vector<std::size_t>{1});
        EXPECT_EQ(teams[1].Number, 2);
        EXPECT_EQ(teams[1].Players, (std::vector<std::size_t>{0, 2}));
    }
}

// Frames run 100, 101 and on, one block per listed player. Each block holds a single 0x57 command
// with argument byte 1, which EstimateWinner counts as that player leaving, as the Left flag
// checked in the second test shows.
Bytes Leaves(const std::vector<std::uint8_t>& players) {
    Bytes out;
    std::uint32_t frame = 100;
    for (std::uint8_t p : players) {
        const Bytes b = Block(frame++, {CommandBytes(p, 0x57, {1})});
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

TEST(EstimateWinner, SingleLargestRemainingTeamWins) {
    const auto oneOnOne = std::vector{Player(0, 0, 1), Player(1, 1, 1)};
    const auto twoOnTwo =
        std::vector{Player(0, 0, 1), Player(1, 1, 1), Player(2, 2, 2), Player(3, 3, 2)};
    const auto freeForAll = std::vector{Player(0, 0, 0), Player(1, 1, 0), Player(2, 2, 0)};
    // The computer is on team byte 2 and never leaves, so its team is the one left standing.
    const auto withComputer = std::vector{Player(0, 0, 1), Player(1, -1, 2, true)};
    // The 0x99 command at frame 50 has no known length, so reading stops there and the leave after
    // it is never seen.
    Bytes unknownFirst = Block(50, {CommandBytes(0, 0x99)});
    const Bytes leave = Leaves({1});
    unknownFirst.insert(unknownFirst.end(), leave.begin(), leave.end());
    // Tracing two cases: in "one of two leaves", team 2 loses one of its two players, so team 1
    // has the most left. In "a player leaving twice counts once", team 2 loses one and team 1
    // loses one, a tie, so the result is Unknown.
    struct Case {
        const char* name;
        std::uint16_t gameType;
        std::vector<ReplayPlayer> players;
        Bytes commands;
        WinnerEstimate::State state;
        int winningTeam;  // team number when known
    } cases[] = {
        {"one leaves a duel", kMelee, oneOnOne, Leaves({1}), WinnerEstimate::State::Known, 1},
        {"nobody leaves", kOneOnOne, oneOnOne, {}, WinnerEstimate::State::Unknown, 0},
        {"one of two leaves", kTopVsBottom, twoOnTwo, Leaves({3}), WinnerEstimate::State::Known, 1},
        {"one each leaves", kTopVsBottom, twoOnTwo, Leaves({0, 3}), WinnerEstimate::State::Unknown,
         0},
        {"a player leaving twice counts once", kTopVsBottom, twoOnTwo, Leaves({2, 2, 0}),
         WinnerEstimate::State::Unknown, 0},
        {"a leave of someone not playing", kMelee, oneOnOne, Leaves({7}),
         WinnerEstimate::State::Unknown, 0},
        {"last one standing", kFreeForAll, freeForAll, Leaves({0, 2}), WinnerEstimate::State::Known,
         2},
        {"the computer stays", kTopVsBottom, withComputer, Leaves({0}),
         WinnerEstimate::State::Known, 2},
        {"unreadable before the leave", kMelee, oneOnOne, unknownFirst,
         WinnerEstimate::State::Unknown, 0},
        {"no players", kMelee, {}, {}, WinnerEstimate::State::Unknown, 0},
    };
    // Facts are filled in the order EstimateWinner needs: game type and players first, then the
    // teams built from them.
    for (const Case& c : cases) {
        ReplayFacts facts;
        facts.GameType = c.gameType;
        facts.Players = c.players;
        facts.Teams = BuildTeams(c.gameType, facts.Players);
        EstimateWinner(c.commands, facts);
        EXPECT_EQ(facts.Winner.state, c.state) << c.name;
        if (c.state == WinnerEstimate::State::Known) {
            ASSERT_TRUE(facts.Winner.Team) << c.name;
            // Winner.Team is an index into Teams, not a team number, so the number is looked up
            // through it.
            EXPECT_EQ(facts.Teams[*facts.Winner.Team].Number, c.winningTeam) << c.name;
            EXPECT_TRUE(facts.Winner.Reason.empty()) << c.name;
        } else {
            // An unknown result never names a team and always gives a reason.
            EXPECT_FALSE(facts.Winner.Team) << c.name;
            EXPECT_FALSE(facts.Winner.Reason.empty()) << c.name;
        }
    }
}

TEST(EstimateWinner, SaysWhereTheCommandsStoppedBeingReadable) {
    ReplayFacts facts;
    facts.GameType = kMelee;
    facts.Players = {Player(0, 0, 1), Player(1, 1, 1)};
    facts.Teams = BuildTeams(facts.GameType, facts.Players);
    // Player 0 leaves at frame 100, which alone would decide the duel, but the unreadable command
    // at frame 777 still makes the result Unknown.
    Bytes commands = Leaves({0});
    const Bytes unknown = Block(777, {CommandBytes(1, 0x99)});
    commands.insert(commands.end(), unknown.begin(), unknown.end());
    EstimateWinner(commands, facts);
    EXPECT_EQ(facts.Winner.state, WinnerEstimate::State::Unknown);
    EXPECT_EQ(facts.Winner.Reason,
              "the commands stop being readable at frame 777 (a command of type 0x99, whose "
              "length is not known)");
    // Only the leave is counted; the command that could not be read is not.
    EXPECT_EQ(facts.CommandCount, 1u);
    EXPECT_TRUE(facts.Players[0].Left);  // what was read before the stop is kept
    EXPECT_EQ(facts.Teams[0].Leavers, 1);
}

}  // namespace
}  // namespace tallowin::replay
