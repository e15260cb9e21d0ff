/*
 * Checks how replay facts become catalogue entry facts. Race codes are renumbered, frame counts
 * become fractions of a day, and MapToGameFacts fits teams into fixed winner and loser slots,
 * adding a note for each compromise. The Game helper builds ReplayFacts from team drafts, and
 * Names flattens a slot array so it can be compared. The last test runs MapToGameFacts and then
 * ApplyGameFacts on an entry, and checks that only the game facts are replaced.
 */
#include "replayfile/EntryMapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/DateTime.h"
#include "replayfile/Teams.h"

namespace tallowin::replay {
namespace {

TEST(CatalogueRace, RenumbersTheThreeRaces) {
    EXPECT_EQ(CatalogueRace(kReplayZerg), kZerg);
    EXPECT_EQ(CatalogueRace(kReplayTerran), kTerran);
    EXPECT_EQ(CatalogueRace(kReplayProtoss), kProtoss);
    // Race 6, random, has no catalogue race, and neither has any other code outside the three
    // races, so both give an empty result.
    EXPECT_EQ(CatalogueRace(6), std::nullopt);  // random
    EXPECT_EQ(CatalogueRace(255), std::nullopt);
}

TEST(GameLength, FramesOf42MillisecondsRoundedToSeconds) {
    // GameLength returns a fraction of a day, so multiplying by 86400 gives seconds. For example,
    // 30979 frames of 42 ms are 1,301,118 ms, which rounds to 1301 s, or 21:41.
    const auto seconds = [](std::uint32_t frames) {
        return std::lround(GameLength(frames) * 86400.0);
    };
    EXPECT_EQ(seconds(0), 0);
    EXPECT_EQ(seconds(11), 0);              // 462 ms
    EXPECT_EQ(seconds(12), 1);              // 504 ms
    EXPECT_EQ(seconds(30979), 1301);        // 21:41
    EXPECT_EQ(seconds(2'057'130), 86399);   // 86,399.46 s
    EXPECT_EQ(seconds(0xFFFFFFFF), 86399);  // held below a day
    // Encoding 0:21:41 with TryEncodeTime must give exactly the computed value, so a computed
    // length compares equal to one entered by hand.
    TDateTime typed = 0;  // the same length typed into the program
    ASSERT_TRUE(TryEncodeTime(0, 21, 41, 0, typed));
    EXPECT_EQ(GameLength(30979), typed);
}

struct TeamDraft {
    int number;
    std::vector<std::pair<std::string, std::uint8_t>> players;  // name, replay race
};

// Builds facts with engine 1 and a fixed map name. Each player's Slot is its position in
// facts.Players, and team.Players stores those positions, so teams refer to players by index. The
// winner is a team index. When there is none, the estimate is Unknown with a reason, which
// MapToGameFacts passes on as a note.
ReplayFacts Game(const std::vector<TeamDraft>& teams, std::optional<std::size_t> winner) {
    ReplayFacts facts;
    facts.Engine = 1;
    facts.MapName = "Lost Temple";
    for (const TeamDraft& t : teams) {
        ReplayTeam team;
        team.Number = t.number;
        for (const auto& [name, race] : t.players) {
            ReplayPlayer p;
            p.Slot = static_cast<int>(facts.Players.size());
            p.Name = name;
            p.Race = race;
            // The index is taken before the player is appended, so it equals the new player's
            // position.
            team.Players.push_back(facts.Players.size());
            facts.Players.push_back(p);
        }
        facts.Teams.push_back(team);
    }
    if (winner) {
        facts.Winner = {WinnerEstimate::State::Known, winner, {}};
    } else {
        facts.Winner = {WinnerEstimate::State::Unknown, std::nullopt,
                        "no single team has the most"};
    }
    return facts;
}

// Lists all kTeamSlots names, empty ones included, so a comparison also checks which slots stay
// blank.
std::vector<std::string> Names(const std::array<TTeamPlayer, kTeamSlots>& slots) {
    std::vector<std::string> names;
    for (const TTeamPlayer& p : slots) names.push_back(p.Name);
    return names;
}

TEST(MapToGameFacts, FillsTheTeamsThatFit) {
    // Races are given as replay codes, which MapToGameFacts renumbers to catalogue codes.
    const std::uint8_t Z = kReplayZerg, T = kReplayTerran, P = kReplayProtoss;
    using Strings = std::vector<std::string>;
    // Each case holds the expected game type, the names in the four winner and four loser slots,
    // and the notes in their order.
    struct Case {
        const char* name;
        ReplayFacts facts;
        std::int32_t gameType;
        Strings winners;
        Strings losers;
        Strings notes;
    } cases[] = {
        {"duel, second player wins",
         Game({{1, {{"A", Z}}}, {2, {{"B", T}}}}, 1),
         0,
         {"B", "", "", ""},
         {"A", "", "", ""},
         {}},
        {"two on two, winner unknown",
         Game({{1, {{"A", Z}, {"B", T}}}, {2, {{"C", P}, {"D", Z}}}}, std::nullopt),
         1,
         {"A", "B", "", ""},
         {"C", "D", "", ""},
         {"winner unknown: the first team is shown as Victory", "no single team has the most"}},
        {"free-for-all of three, unknown",
         Game({{1, {{"A", Z}}}, {2, {{"B", T}}}, {3, {{"C", P}}}}, std::nullopt),
         0,
         {"A", "", "", ""},
         {"B", "", "", ""},
         {"winner unknown: the first team is shown as Victory", "no single team has the most",
          "3 players in a free-for-all: only the first two fit", "left out: C"}},
        {"free-for-all of three, third wins",
         Game({{1, {{"A", Z}}}, {2, {{"B", T}}}, {3, {{"C", P}}}}, 2),
         0,
         {"C", "", "", ""},
         {"A", "", "", ""},
         {"3 players in a free-for-all: only the winner and the first other fit", "left out: B"}},
        {"uneven teams",
         Game({{1, {{"A", Z}, {"B", T}}}, {2, {{"C", P}}}}, 0),
         1,
         {"A", "B", "", ""},
         {"C", "", "", ""},
         {"uneven teams (2 against 1): the smaller team leaves slots empty"}},
        {"three teams of two",
         Game({{1, {{"A", Z}, {"B", Z}}}, {2, {{"C", Z}, {"D", Z}}}, {3, {{"E", Z}, {"F", Z}}}}, 0),
         1,
         {"A", "B", "", ""},
         {"C", "D", "", ""},
         {"3 teams: only the first two fit", "left out: E, F"}},
        {"five on five",
         Game({{1, {{"A", Z}, {"B", Z}, {"C", Z}, {"D", Z}, {"E", Z}}},
               {2, {{"F", T}, {"G", T}, {"H", T}, {"I", T}, {"J", T}}}},
              1),
         3,
         {"F", "G", "H", "I"},
         {"A", "B", "C", "D"},
         {"a team of more than four players: only the first four fit", "left out: E, J"}},
        {"one team only",
         Game({{1, {{"A", Z}, {"B", T}}}}, 0),
         1,
         {"A", "B", "", ""},
         {"", "", "", ""},
         {"only one team: nobody is shown as defeated"}},
        {"no players",
         Game({}, std::nullopt),
         0,
         {"", "", "", ""},
         {"", "", "", ""},
         {"the replay names no players"}},
        {"random race",
         Game({{1, {{"A", 6}}}, {2, {{"B", T}}}}, 0),
         0,
         {"A", "", "", ""},
         {"B", "", "", ""},
         {"the race of A is not recorded as Protoss, Terran or Zerg: shown as Protoss"}},
    };
    // With an unknown winner the first team is shown as Victory. In a free-for-all of three the
    // known winner keeps its place and the first other player takes the losing side, so B is left
    // out when C wins.
    for (const Case& c : cases) {
        const GameFacts game = MapToGameFacts(c.facts);
        // In these cases the game type is 0 for one player a side, 1 for teams of two, and 3 when
        // teams of five are cut to four.
        EXPECT_EQ(game.GameType, c.gameType) << c.name;
        EXPECT_EQ(Names(game.Winners), c.winners) << c.name;
        EXPECT_EQ(Names(game.Losers), c.losers) << c.name;
        EXPECT_EQ(game.Notes, c.notes) << c.name;
        // The map name and the Brood War flag pass through whatever the team layout, since Game
        // sets engine 1.
        EXPECT_EQ(game.Map, "Lost Temple") << c.name;
        EXPECT_TRUE(game.Broodwar) << c.name;
    }
}

TEST(MapToGameFacts, RacesBecomeCatalogueCodes) {
    const ReplayFacts facts = Game(
        {{1, {{"Z", kReplayZerg}, {"T", kReplayTerran}}}, {2, {{"P", kReplayProtoss}, {"R", 6}}}},
        0);
    const GameFacts game = MapToGameFacts(facts);
    // Team index 0 wins, so Z and T fill the winner slots in team order, and P and R fill the
    // loser slots.
    EXPECT_EQ(game.Winners[0].Race, kZerg);
    EXPECT_EQ(game.Winners[1].Race, kTerran);
    EXPECT_EQ(game.Losers[0].Race, kProtoss);
    EXPECT_EQ(game.Losers[1].Race, kProtoss);  // not recorded: the catalogue's default
}

TEST(MapToGameFacts, LengthPlatformAndALengthBeyondADay) {
    ReplayFacts facts = Game({{1, {{"A", kReplayZerg}}}, {2, {{"B", kReplayZerg}}}}, 0);
    // Engine 0 gives Broodwar false, unlike the engine 1 that Game sets.
    facts.Engine = 0;
    facts.Frames = 30979;
    GameFacts game = MapToGameFacts(facts);
    EXPECT_FALSE(game.Broodwar);
    // 30979 frames round to 1301 s, stored as 1301/86400 of a day, and a length under a day adds
    // no note.
    EXPECT_DOUBLE_EQ(game.Length, 1301.0 / 86400.0);
    EXPECT_TRUE(game.Notes.empty());

    // 3,000,000 frames of 42 ms are 126,000 s, more than a day, so the length is clamped to 86399
    // s and a note says so.
    facts.Frames = 3'000'000;  // 35 hours
    game = MapToGameFacts(facts);
    EXPECT_DOUBLE_EQ(game.Length, 86399.0 / 86400.0);
    EXPECT_EQ(game.Notes, std::vector<std::string>{
                              "the game lasts a day or more: its length is shown as 23:59:59"});
}

TEST(ApplyGameFacts, ChangesOnlyTheGameFacts) {
    TReplayEntry entry;
    entry.FileName = "/replays/a.rep";
    entry.Comments = "good game";
    entry.FileDate = 45000.5;
    entry.FileSize = 1234;
    entry.Rating = 7;
    entry.Platform.Version = "1.16.1";
    entry.Winners[3] = {"old name", kZerg};
    // Team index 1, the second team, wins, so B fills the first winner slot and A the first loser
    // slot.
    const ReplayFacts facts = Game({{1, {{"A", kReplayTerran}}}, {2, {{"B", kReplayZerg}}}}, 1);

    const GameFacts game = MapToGameFacts(facts);
    // Fields from the file system, the user and the platform version must survive. Only Broodwar,
    // game type, slots, map and length come from the game.
    ApplyGameFacts(game, entry);

    EXPECT_EQ(entry.FileName, "/replays/a.rep");
    EXPECT_EQ(entry.Comments, "good game");
    EXPECT_EQ(entry.FileDate, 45000.5);
    EXPECT_EQ(entry.FileSize, 1234);
    EXPECT_EQ(entry.Rating, 7);
    EXPECT_EQ(entry.Platform.Version, "1.16.1");
    EXPECT_TRUE(entry.Platform.Broodwar);
    EXPECT_EQ(entry.GameType, 0);
    EXPECT_EQ(entry.Winners[0], (TTeamPlayer{"B", kZerg}));
    EXPECT_EQ(entry.Losers[0], (TTeamPlayer{"A", kTerran}));
    EXPECT_EQ(entry.Winners[3], TTeamPlayer{});  // every slot comes from the replay
    EXPECT_EQ(entry.Map, "Lost Temple");
    EXPECT_EQ(entry.Length, game.Length);
}

}  // namespace
}  // namespace tallowin::replay
