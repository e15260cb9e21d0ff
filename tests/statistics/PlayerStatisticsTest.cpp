/*
 * Exercises PlayerStatistics::Count and Page on hand-built replay entries: how a game adds to each
 * player's games, wins and losses, which names count as one player, how a page breaks the games
 * down, and how alias groups merge names. ExpectFiltersShowTheRowsGames ties each breakdown row to
 * search, so a row's filter must select exactly the games the row counts. AliasGroupsProblem,
 * TidyAliasGroups and FilterValue are checked on their own.
 */
#include "statistics/PlayerStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CodePage.h"
#include "platform/CodePages.h"
#include "search/FilterQuery.h"
#include "statistics/AliasRules.h"
#include "support/TestDates.h"

namespace tallowin {
namespace {

using test::Date;
using test::Time;

constexpr std::uint8_t kRandom = 6;  // a code other programs write for Random

struct Side {
    std::vector<TTeamPlayer> players;
};

// Fills Winners and Losers from slot 0 on and leaves the later slots at their default TTeamPlayer.
// Map and date have defaults, so most cases give only the type and the players.
TReplayEntry Game(int type, Side winners, Side losers, std::string map = "Python",
                  TDateTime date = Date(2024, 5, 17)) {
    TReplayEntry e;
    e.FileName = "game.rep";
    e.GameType = type;
    for (std::size_t s = 0; s < winners.players.size(); ++s) e.Winners[s] = winners.players[s];
    for (std::size_t s = 0; s < losers.players.size(); ++s) e.Losers[s] = losers.players[s];
    e.Map = std::move(map);
    e.FileDate = date;
    return e;
}

// An unknown name gives a default GameRecord, so a case expects {} for a player who must not be
// counted at all.
GameRecord RecordOf(const PlayerStatistics& st, std::string_view name) {
    const auto player = st.Find(name);
    if (!player) return {};
    return st.Players()[*player].record;
}

// The counting rules, one catalogue each, and the records they give three players.
struct CountingCase {
    const char* rule;
    std::vector<TReplayEntry> games;
    GameRecord bob;
    GameRecord al;
    GameRecord cy;
};

class CountingRules : public ::testing::TestWithParam<CountingCase> {};

TEST_P(CountingRules, GiveTheRecords) {
    const CountingCase& c = GetParam();
    // No decoder is given, so names are compared as the raw strings written here.
    const auto st = PlayerStatistics::Count(c.games, nullptr);
    EXPECT_EQ(RecordOf(st, "bob"), c.bob) << c.rule;
    EXPECT_EQ(RecordOf(st, "al"), c.al) << c.rule;
    EXPECT_EQ(RecordOf(st, "cy"), c.cy) << c.rule;
}

// Records read {games, wins, losses}. BOB on the losing side is the same player as bob, so bob
// played once and neither won nor lost. "Bob " with its trailing blank joins "bob", and a type 0
// game counts only slot 0 of each side.
INSTANTIATE_TEST_SUITE_P(
    Table, CountingRules,
    ::testing::Values(
        CountingCase{"a 1x1 game: a win and a loss",
                     {Game(0, {{{"bob", kZerg}}}, {{{"al", kTerran}}})},
                     {1, 1, 0},
                     {1, 0, 1},
                     {}},
        CountingCase{"a team game: a win for each winner, a loss for each loser",
                     {Game(1, {{{"bob", kZerg}, {"cy", kZerg}}}, {{{"al", kTerran}, {"dee", 0}}})},
                     {1, 1, 0},
                     {1, 0, 1},
                     {1, 1, 0}},
        CountingCase{"no winner recorded: played, neither won nor lost",
                     {Game(0, {}, {{{"bob", kZerg}}}), Game(1, {}, {{{"al", 0}, {"cy", 0}}})},
                     {1, 0, 0},
                     {1, 0, 0},
                     {1, 0, 0}},
        CountingCase{"winners but no losers: the winners won",
                     {Game(1, {{{"bob", kZerg}, {"cy", 0}}}, {})},
                     {1, 1, 0},
                     {},
                     {1, 1, 0}},
        CountingCase{"among both winners and losers: played once",
                     {Game(1, {{{"bob", kZerg}, {"cy", 0}}}, {{{"BOB", kTerran}, {"al", 0}}})},
                     {1, 0, 0},
                     {1, 0, 1},
                     {1, 1, 0}},
        CountingCase{"twice on one team: counted once",
                     {Game(1, {{{"bob", 0}, {"Bob ", 0}}}, {{{"al", 0}, {"cy", 0}}})},
                     {1, 1, 0},
                     {1, 0, 1},
                     {1, 0, 1}},
        CountingCase{"only the slots the game type uses",
                     {[] {
                         // Type 0 is 1x1 here, so cy in the second winner slot is expected to stay
                         // uncounted.
                         TReplayEntry e = Game(0, {{{"bob", 0}, {"cy", 0}}}, {{{"al", 0}}});
                         return e;
                     }()},
                     {1, 1, 0},
                     {1, 0, 1},
                     {}},
        CountingCase{"empty and blank names are nobody",
                     {Game(1, {{{"", 0}, {" \t ", 0}}}, {{{"al", 0}, {"cy", 0}}})},
                     {},
                     {1, 0, 0},
                     {1, 0, 0}}));

TEST(PlayerStatistics, TellsNamesApartAsTheFilterDoes) {
    // The decoder handed to Count turns a name's raw bytes into display text through code page
    // 949.
    const auto korean = platform::OpenCodePage(949);
    ASSERT_NE(korean, nullptr);
    const TextDecoder decode = [&](std::string_view bytes) { return DisplayText(bytes, *korean); };
    const std::string lee = "이영호";
    const std::string leeCp949 = "\xC0\xCC\xBF\xB5\xC8\xA3";
    const std::string longName(40, 'x');
    // The literal is split in two because a hex escape takes every hex digit after it. "\x01ed"
    // would be one escape, not \x01 followed by "ed".
    const std::string control =
        "ja\x01"
        "ed";
    const std::vector<TReplayEntry> games = {
        Game(0, {{{lee, kTerran}}}, {{{"Ren\xC3\xA9", kZerg}}}),
        Game(0, {{{"RENÉ", kZerg}}}, {{{leeCp949, kTerran}}}),
        Game(0, {{{longName, kZerg}}}, {{{control, kZerg}}}),
        Game(0, {{{"  " + longName, kZerg}}}, {{{"jaed", kZerg}}}),
    };
    const auto st = PlayerStatistics::Count(games, decode);
    // Five rows are expected. "RENÉ" joins "René" by case, and longName with two leading blanks
    // joins longName, giving that row 2 games and 2 wins. The control-character name and "jaed"
    // stay apart.
    ASSERT_EQ(st.Players().size(), 5u);
    EXPECT_EQ(st.Players()[0].name, lee);
    EXPECT_EQ(st.Players()[0].record, (GameRecord{2, 1, 1}));
    EXPECT_EQ(st.Players()[1].name, "René");  // the spelling met first
    EXPECT_EQ(st.Players()[1].record, (GameRecord{2, 1, 1}));
    EXPECT_EQ(st.Players()[2].name, longName);  // long names are kept whole
    EXPECT_EQ(st.Players()[2].record, (GameRecord{2, 2, 0}));
    EXPECT_EQ(st.Players()[3].name, control);  // a control character is part of the name
    EXPECT_EQ(st.Players()[4].name, "jaed");
}

// Every breakdown row's filter shows exactly the games the row counts.
void ExpectFiltersShowTheRowsGames(const std::vector<TReplayEntry>& games,
                                   const std::vector<BreakdownRow>& rows, const char* what) {
    // Each row's filter must parse without errors and match, over MakeFilterRecord of every game,
    // as many games as the row counts. Wins and losses are not compared.
    for (const BreakdownRow& row : rows) {
        const FilterQuery query = FilterQuery::Parse(row.filter);
        EXPECT_TRUE(query.Errors().empty()) << what << ": " << row.filter;
        int shown = 0;
        for (const TReplayEntry& e : games) shown += query.Matches(MakeFilterRecord(e)) ? 1 : 0;
        EXPECT_EQ(shown, row.record.games) << what << " " << row.label << ": " << row.filter;
    }
}

// Bob plays all eight games and wins six; he loses the second, as "Bob", and the team game. The
// games cover map names that differ in case or version, a Random race, an empty map with date 0, a
// nameless opponent, and dates in 1899 and 9999.
std::vector<TReplayEntry> Season() {
    return {
        Game(0, {{{"bob", kZerg}}}, {{{"al", kTerran}}}, "Fighting Spirit", Date(2024, 5, 2)),
        Game(0, {{{"al", kTerran}}}, {{{"Bob", kZerg}}}, "Fighting Spirit 1.3", Date(2024, 5, 30)),
        Game(0, {{{"bob", kProtoss}}}, {{{"cy", kTerran}}}, "fighting spirit", Date(2024, 6, 1)),
        // A matchup only from 1x1: here bob plays Zerg against Terrans, no matchup.
        Game(1, {{{"al", kTerran}, {"cy", kTerran}}}, {{{"bob", kZerg}, {"dee", kZerg}}}, "Python",
             Date(2023, 12, 31)),
        // Random is a race of its own; the opponent named "vs:x|y/z" needs quoting.
        Game(0, {{{"bob", kRandom}}}, {{{"vs:x|y/z \"q\"", kZerg}}}, "", 0),
        Game(0, {{{"bob", kZerg}}}, {{{"", kTerran}}}, "Python", Date(9999, 12, 31)),
        Game(0, {{{"bob", kZerg}}}, {{{"al", kTerran}}}, "Python", Date(1899, 12, 31)),
        Game(0, {{{"bob", kZerg}}}, {{{"al", kTerran}}}, "Python", Date(1899, 1, 1)),
    };
}

TEST(PlayerStatistics, PageBreaksThePlayersGamesDown) {
    const auto games = Season();
    const auto st = PlayerStatistics::Count(games, nullptr);
    // The player is written "bob" but looked up as "BOB", so Find ignores case.
    const PlayerPage page = st.Page(*st.Find("BOB"));
    EXPECT_EQ(page.summary.record, (GameRecord{8, 6, 2}));
    // Bob is Zerg in six of his eight games, against one Protoss game and one Random game.
    EXPECT_EQ(page.summary.mostPlayedRace, kZerg);
    ASSERT_TRUE(page.summary.firstGame && page.summary.lastGame);
    // The fifth game's zero date is not taken as the earliest; it goes to the "No date" month row
    // instead.
    EXPECT_EQ(*page.summary.firstGame, Date(1899, 1, 1));
    EXPECT_EQ(*page.summary.lastGame, Date(9999, 12, 31));

    const auto labels = [](const std::vector<BreakdownRow>& rows) {
        std::string out;
        for (const auto& row : rows)
            out += row.label + " " + std::to_string(row.record.games) + "/" +
                   std::to_string(row.record.wins) + "/" + std::to_string(row.record.losses) + "; ";
        return out;
    };
    EXPECT_EQ(labels(page.byRace), "Protoss 1/1/0; Zerg 6/4/2; Random or other 1/1/0; ");
    // The game against a nameless loser has no matchup; the team game none either.
    EXPECT_EQ(labels(page.byMatchup), "PvT 1/1/0; ZvT 4/3/1; RvZ 1/1/0; ");
    // Maps by games, then name; a map's spellings in any case are one map.
    EXPECT_EQ(labels(page.byMap),
              "Python 4/3/1; Fighting Spirit 2/2/0; (no map) 1/1/0; Fighting Spirit 1.3 1/0/1; ");
    // Type 0 is labelled 1X1 and type 1 2X2: seven 1x1 games with six wins, and the lost team
    // game.
    EXPECT_EQ(labels(page.byGameType), "1X1 7/6/1; 2X2 1/0/1; ");
    // Months run oldest first, with the zero-dated game last as "No date". 2024-05 holds the first
    // two games, one win and one loss.
    EXPECT_EQ(labels(page.byMonth),
              "1899-01 1/1/0; 1899-12 1/1/0; 2023-12 1/0/1; 2024-05 2/1/1; 2024-06 1/1/0; "
              "9999-12 1/1/0; No date 1/1/0; ");
    // A teammate (dee) is no opponent.
    EXPECT_EQ(labels(page.opponents), "al 5/3/2; cy 2/1/1; vs:x|y/z \"q\" 1/1/0; ");

    // The opponent row of al counts 5 games, 3 won and 2 lost: the team game where al beat bob and
    // both 1899 games are in it. Its filter must match all five.
    ExpectFiltersShowTheRowsGames(games, page.byRace, "race");
    ExpectFiltersShowTheRowsGames(games, page.byMatchup, "matchup");
    ExpectFiltersShowTheRowsGames(games, page.byMap, "map");
    ExpectFiltersShowTheRowsGames(games, page.byGameType, "type");
    ExpectFiltersShowTheRowsGames(games, page.byMonth, "month");
    ExpectFiltersShowTheRowsGames(games, page.opponents, "opponent");
}

TEST(PlayerStatistics, AveragesLengthOverTimedGamesAndRatingOverRatedOnes) {
    std::vector<TReplayEntry> games(3, Game(0, {{{"bob", 0}}}, {{{"al", 0}}}));
    // Ten and twenty minutes average to 900 seconds. The third game has no length set and is left
    // out, so it does not pull the mean to 600.
    games[0].Length = Time(0, 10, 0);
    games[1].Length = Time(0, 20, 0);
    // Only the first game is rated, so the mean over rated games is 4, not 4/3.
    games[0].Rating = 4;
    const auto st = PlayerStatistics::Count(games, nullptr);
    const PlayerPage page = st.Page(*st.Find("bob"));
    ASSERT_TRUE(page.averageLengthSeconds && page.averageRating);
    EXPECT_DOUBLE_EQ(*page.averageLengthSeconds, 900.0);
    EXPECT_DOUBLE_EQ(*page.averageRating, 4.0);
    // With no rated game at all, the average rating is absent, not zero.
    EXPECT_FALSE(
        PlayerStatistics::Count(std::vector<TReplayEntry>(1, Game(0, {{{"x", 0}}}, {})), nullptr)
            .Page(0)
            .averageRating);
}

TEST(PlayerStatistics, CountsAnAliasGroupAsOnePlayer) {
    const std::vector<TReplayEntry> games = {
        Game(0, {{{"Smurf", kZerg}}}, {{{"al", kTerran}}}),
        Game(0, {{{"al", kTerran}}}, {{{"bob", kZerg}}}),
        // Both names in one game: one player, on both sides, so played.
        Game(0, {{{"bob", kZerg}}}, {{{"smurf", kTerran}}}),
    };
    // " SMURF " is trimmed, and the group's names match in any case.
    const AliasGroups groups = {{"bob", " SMURF "}};
    const auto st = PlayerStatistics::Count(games, nullptr, groups);
    ASSERT_EQ(st.Players().size(), 2u);
    const auto bob = st.Find("smurf");
    ASSERT_TRUE(bob);
    EXPECT_EQ(st.Find("Bob"), bob);
    EXPECT_EQ(st.Players()[*bob].name, "bob");  // the group's first name
    // One win as Smurf, one loss as bob, and a third game with the player on both sides: 3 games,
    // 1 won, 1 lost.
    EXPECT_EQ(st.Players()[*bob].record, (GameRecord{3, 1, 1}));
    const PlayerPage page = st.Page(*bob);
    ASSERT_EQ(page.opponents.size(), 1u);
    // Only al is an opponent: the first two games are a win and a loss against him, and the game
    // against himself adds nothing.
    EXPECT_EQ(page.opponents[0].record, (GameRecord{2, 1, 1}));
    // The player term lists every name of the group, trimmed, joined by |.
    EXPECT_EQ(page.opponents[0].filter, "p=bob|SMURF/vs:al");
    ExpectFiltersShowTheRowsGames(games, page.byRace, "race");
    ExpectFiltersShowTheRowsGames(games, page.byMatchup, "matchup");
    ExpectFiltersShowTheRowsGames(games, page.opponents, "opponent");
}

TEST(AliasRules, RefuseANameTwiceOrInTwoGroups) {
    struct Case {
        AliasGroups groups;
        const char* problem;  // nullptr: accepted
    };
    // Duplicates are found after trimming and ignoring case, non-ASCII letters included, and the
    // message quotes the later spelling, trimmed. A blank name or an empty group is accepted; a
    // group with one name is not.
    const std::vector<Case> cases = {
        {{{"bob", "smurf"}, {"al", "alf"}}, nullptr},
        {{{"bob", " ", "smurf"}, {}}, nullptr},
        {{{"bob", "BOB "}}, "\"BOB\" is named twice in one group."},
        {{{"bob", "smurf"}, {"al", "Smurf"}}, "\"Smurf\" is in two groups."},
        {{{"René", "RENÉ"}}, "\"RENÉ\" is named twice in one group."},
        {{{"bob"}}, "The group of \"bob\" needs a second name."},
    };
    for (const Case& c : cases) {
        const auto problem = AliasGroupsProblem(c.groups);
        if (c.problem == nullptr) {
            // gtest evaluates the streamed message only when the expectation fails, that is when
            // problem holds a value, so *problem is read only then.
            EXPECT_FALSE(problem) << *problem;
        } else {
            EXPECT_EQ(problem.value_or("accepted"), c.problem);
        }
    }
    // Tidying trims names, drops the empty ones, and drops a group that is left with none.
    EXPECT_EQ(TidyAliasGroups({{" bob ", "", "smurf"}, {"  "}}), (AliasGroups{{"bob", "smurf"}}));
}

// Plain names, non-ASCII ones too, pass as they are. A blank, a quote, a |, a leading vs: in any
// case, or an empty value gets wrapped in quotes, with inner quotes doubled.
TEST(FilterValue, QuotesWhatTheFilterWouldSplit) {
    EXPECT_EQ(FilterValue("bob"), "bob");
    EXPECT_EQ(FilterValue("이영호"), "이영호");
    EXPECT_EQ(FilterValue("lee jae"), "\"lee jae\"");
    EXPECT_EQ(FilterValue("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(FilterValue("a|b"), "\"a|b\"");
    EXPECT_EQ(FilterValue("VS:x"), "\"VS:x\"");
    EXPECT_EQ(FilterValue(""), "\"\"");
}

}  // namespace
}  // namespace tallowin
