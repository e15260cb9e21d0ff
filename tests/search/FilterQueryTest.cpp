/*
 * Checks the replay list's filter language from query text to visible rows. Each query goes
 * through FilterQuery::Parse, and the result is run against five fixed rows built from
 * TReplayEntry values through MakeFilterRecord. Visible reports the rows a query lets through by
 * their letters, and checks on the way that matching one row at a time agrees with matching the
 * whole list at once. Parameterised suites cover plain words, field terms, whole names, game facts
 * and comparisons. Further tests cover bad terms and their spans, dates in the list's own form,
 * narrowing from an earlier query, matching only rows shown before, and a long list.
 */
#include "search/FilterQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestDates.h"

namespace tallowin {
namespace {

using test::Date;
using test::Time;

// Builds a 1x1 entry (game type 0) with the winner and the loser in slot 0 of each side. The
// platform is flagged true with version 1.08b, which the "bw" term matches and "sc" does not; rows
// A, C and D start from here and change fields afterwards.
TReplayEntry OneVsOne(std::string file, TTeamPlayer winner, TTeamPlayer loser) {
    TReplayEntry e;
    e.FileName = std::move(file);
    e.GameType = 0;
    e.Winners[0] = std::move(winner);
    e.Losers[0] = std::move(loser);
    e.Platform = {true, "1.08b"};
    return e;
}

// Five rows, each labelled by a letter; every kind of term tells some of them apart.
struct Row {
    // Letter that Visible appends when the row passes; rows are labelled A to E in the order Rows
    // builds them.
    char label;
    TReplayEntry entry;
    // Passed to the query as the file state; only D sets it, so only D matches "dead".
    bool fileMissing = false;
};

// Builds the rows afresh on each call, always in the order A to E, so index i of a MatchAll result
// belongs to Rows()[i].
std::vector<Row> Rows() {
    std::vector<Row> rows;

    TReplayEntry a =
        OneVsOne("D:\\Replays\\Pro Games\\final.rep", {"Boxer", kTerran}, {"YellOw", kZerg});
    a.Winners[1].Name = "Hidden";  // left by an edit in a slot a 1x1 game does not use
    a.Map = "The Lost Temple";
    a.Comments = "gg, great early pressure";
    a.Rating = 9;
    a.Length = Time(0, 25, 30);
    a.FileDate = Date(2004, 5, 17);
    rows.push_back({'A', a});

    TReplayEntry b;
    b.FileName = "C:\\Games\\Replays\\team\\luna2v2.rep";
    b.GameType = 1;
    b.Winners = {{{"이윤열", kTerran}, {"Nada", kTerran}, {}, {}}};
    b.Losers = {{{"홍진호", kZerg}, {"July", kZerg}, {}, {}}};
    b.Map = "Luna";
    b.Comments = "Éclair de génie";
    b.Platform = {true, "1.16.1"};
    b.Rating = 7;
    b.Length = Time(0, 12, 30);
    // Adding 0.75 of a day puts B at 18:00, yet day-based terms such as "date:2024-01-01" still
    // find it.
    b.FileDate = Date(2024, 1, 1) + 0.75;
    rows.push_back({'B', b});

    TReplayEntry c =
        OneVsOne("/home/me/replays/bisu vs jaedong.rep", {"Bisu", kProtoss}, {"Jaedong", kZerg});
    c.Map = "Fighting Spirit";
    // C keeps the platform flag from OneVsOne but takes B's version, so the word "1.16" finds
    // exactly B and C.
    c.Platform.Version = "1.16.1";
    c.Rating = 10;
    // 1:02:03 is the only length over an hour, so "length>1h" gives C alone.
    c.Length = Time(1, 2, 3);
    c.FileDate = Date(2024, 5, 31);
    rows.push_back({'C', c});

    // Windows-1252 texts from an old catalogue: "café.rep" and "RenÉ".
    TReplayEntry d =
        OneVsOne("C:\\Replays\\caf\xE9.rep", {"Zergling", kZerg}, {"Ren\xC9", kTerran});
    d.Map = "Temple of Doom";
    d.Comments = "lame";
    d.Platform = {false, "1.04"};
    // The only rating below 5, which is why "rating<5" and "-rating>0" both give D alone.
    d.Rating = 0;
    d.Length = Time(0, 20, 0);
    d.FileDate = Date(1999, 12, 31);
    // The third member marks D's file as missing.
    rows.push_back({'D', d, true});

    TReplayEntry e;
    e.FileName = "E:\\r\\bgh.rep";
    // Game type 2 is the 3x3 case ("type:3X3" finds E); slot 3 on each side stays empty.
    e.GameType = 2;
    // Luna is a loser's name here while it is B's map, so "p:luna" finds E and "map:luna" finds B.
    e.Winners = {{{"Stork", kProtoss}, {"Kal", kProtoss}, {"Flash", kTerran}, {}}};
    e.Losers = {{{"Effort", kZerg}, {"Hydra", kZerg}, {"Luna", kZerg}, {}}};
    e.Map = "Big Game Hunters";
    // Holds the letters "zvt" as text, so the quoted "\"zvt\"" finds E even though E is not a 1x1
    // game.
    e.Comments = "GG WP zvt";
    e.Platform = {true, "1.08b"};
    e.Rating = 5;
    e.Length = Time(0, 45, 0);
    e.FileDate = Date(2024, 12, 31);
    rows.push_back({'E', e});
    return rows;
}

// The labels of the rows the query lets through, in order. Both ways of matching must agree.
std::string Visible(const FilterQuery& query, std::string_view text) {
    std::vector<FilterRecord> records;
    // One flag per record, 1 where the file is missing, in the layout MatchAll takes.
    std::vector<std::uint8_t> missing;
    std::string labels;
    for (const Row& row : Rows()) {
        records.push_back(MakeFilterRecord(row.entry));
        missing.push_back(row.fileMissing ? 1 : 0);
        // Matches tests one record at a time, giving the expected labels.
        if (query.Matches(records.back(), row.fileMissing)) labels += row.label;
    }
    std::vector<std::uint8_t> visible;
    // MatchAll writes a 0 or 1 flag for each record into visible and returns how many are 1.
    const std::size_t count = query.MatchAll(records, missing, visible);
    std::string all;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (visible[i] != 0) all += Rows()[i].label;
    }
    EXPECT_EQ(all, labels) << "MatchAll differs from Matches for " << text;
    // The returned count must equal the number of set flags.
    EXPECT_EQ(count, all.size());
    return labels;
}

// Parses with default settings, which read only ISO dates.
std::string Visible(std::string_view text) { return Visible(FilterQuery::Parse(text), text); }

// The query text, and the labels of the rows it must let through, in row order.
struct LanguageCase {
    const char* query;
    const char* visible;
};

class FilterLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(FilterLanguage, ShowsTheMatchingRows) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(Visible(c.query), c.visible) << "query: " << c.query;
    // Every case in these suites must parse without errors, so the expected rows come from valid
    // terms only.
    EXPECT_TRUE(FilterQuery::Parse(c.query).Errors().empty()) << "query: " << c.query;
}

// "temple" finds A's map "The Lost Temple" and D's "Temple of Doom". The words of a quoted phrase
// must stand in order, so "\"temple lost\"" finds nothing. "é" finds B's comment and D's file name
// café, which is read as Windows-1252. A leading minus leaves matching rows out. A quote left open
// still makes a phrase.
INSTANTIATE_TEST_SUITE_P(
    Words, FilterLanguage,
    ::testing::Values(
        LanguageCase{"", "ABCDE"}, LanguageCase{"temple", "AD"}, LanguageCase{"TEMPLE lost", "A"},
        LanguageCase{"\"lost temple\"", "A"}, LanguageCase{"\"temple lost\"", ""},
        // A phrase never runs from one text into the next (map "Luna", then version).
        LanguageCase{"\"luna 1.16\"", ""},
        // Plain words look at the file's name, not its folders.
        LanguageCase{"replays", ""}, LanguageCase{"bisu", "C"}, LanguageCase{"1.16", "BC"},
        // Accented letters fold, also from a Windows-1252 text; Korean is found as typed.
        LanguageCase{"é", "BD"}, LanguageCase{"É", "BD"}, LanguageCase{"rené", "D"},
        LanguageCase{"CAFÉ", "D"}, LanguageCase{"진호", "B"},
        LanguageCase{"이윤열\xE3\x80\x80luna", "B"}, LanguageCase{"luna\xC2\xA0nada", "B"},
        LanguageCase{"temple -lost", "D"}, LanguageCase{"-temple", "BCE"},
        LanguageCase{"-\"lost temple\"", "BCDE"},
        // Halfway through typing: nothing to look for yet.
        LanguageCase{"-", "ABCDE"}, LanguageCase{"\"\"", "ABCDE"}, LanguageCase{"-\"\"", "ABCDE"},
        LanguageCase{"\"lost tem", "A"},
        // Letters and a comparison sign that name no field are a plain word.
        LanguageCase{"a=b", ""}));

// p: looks at players on either side, w: at winners and l: at losers. c: looks only at comments,
// so "fighting" in C's map is not found. file: sees the whole path with its folders, unlike plain
// words. A field with an empty value is skipped.
INSTANTIATE_TEST_SUITE_P(
    TextFields, FilterLanguage,
    ::testing::Values(LanguageCase{"p:boxer", "A"}, LanguageCase{"P:BOXER", "A"},
                      LanguageCase{"w:boxer", "A"}, LanguageCase{"l:boxer", ""},
                      LanguageCase{"l:yellow", "A"}, LanguageCase{"p:luna", "E"},
                      LanguageCase{"-p:luna", "ABCD"},
                      // Only the slots the game type uses are players.
                      LanguageCase{"p:hidden", ""}, LanguageCase{"hidden", ""},
                      LanguageCase{"map:luna", "B"}, LanguageCase{"map:\"lost temple\"", "A"},
                      LanguageCase{"c:gg", "AE"}, LanguageCase{"-c:gg", "BCD"},
                      LanguageCase{"c:fighting", ""}, LanguageCase{"file:replays", "ABCD"},
                      LanguageCase{"file:\"pro games\\final\"", "A"}, LanguageCase{"map:", "ABCDE"},
                      LanguageCase{"p:\"\"", "ABCDE"}));

// Whole names: a player (with the race played, a 1x1 matchup from that player's side, an
// opponent) or a map, compared without case and without blanks at the ends.
INSTANTIATE_TEST_SUITE_P(
    WholeNames, FilterLanguage,
    ::testing::Values(
        LanguageCase{"p=boxer", "A"}, LanguageCase{"p=box", ""}, LanguageCase{"P=BOXER", "A"},
        LanguageCase{"p=boxer|bisu", "AC"}, LanguageCase{"w=yellow", ""},
        LanguageCase{"l=yellow", "A"}, LanguageCase{"p=luna", "E"}, LanguageCase{"p=rené", "D"},
        LanguageCase{"p=hidden", ""}, LanguageCase{"-p=boxer", "BCDE"},
        LanguageCase{"p=\"boxer\"", "A"}, LanguageCase{"p=\" boxer \"", "A"},
        LanguageCase{"p=이윤열", "B"}, LanguageCase{"p=boxer/t", "A"},
        LanguageCase{"p=boxer/z", ""}, LanguageCase{"p=boxer/tvz", "A"},
        LanguageCase{"p=yellow/zvt", "A"}, LanguageCase{"p=yellow/tvz", ""},
        LanguageCase{"p=flash/t", "E"}, LanguageCase{"p=flash/tvz", ""},
        LanguageCase{"w=flash/t", "E"}, LanguageCase{"l=flash/t", ""},
        LanguageCase{"p=nada/vs:july", "B"}, LanguageCase{"p=nada/vs:이윤열", ""},
        LanguageCase{"p=july/vs:nada|stork", "B"}, LanguageCase{"p=nada/t/vs:july", "B"},
        LanguageCase{"p=nada/z/vs:july", ""}, LanguageCase{"p=boxer/TvZ/vs:yellow", "A"},
        LanguageCase{"map=\"lost temple\"", ""}, LanguageCase{"map=\"THE LOST TEMPLE\"", "A"},
        LanguageCase{"map=luna", "B"}, LanguageCase{"map=temple", ""}, LanguageCase{"map=\"\"", ""},
        LanguageCase{"-map=luna", "ACDE"},
        // Halfway through typing.
        LanguageCase{"p=", "ABCDE"}, LanguageCase{"p=boxer/", "A"},
        LanguageCase{"p=boxer/vs:", "A"}, LanguageCase{"map=", "ABCDE"}));

// "race:z" finds every row because each has a Zerg on some side, and "-race:t" leaves only C, the
// one row without a Terran. "zvt" finds A, a Terran winning against a Zerg, and D, a Zerg winning
// against a Terran. "type:" takes both the x and v spellings.
INSTANTIATE_TEST_SUITE_P(
    GameFacts, FilterLanguage,
    ::testing::Values(LanguageCase{"type:2x2", "B"}, LanguageCase{"type:2v2", "B"},
                      LanguageCase{"type:3X3", "E"}, LanguageCase{"-type:1x1", "BE"},
                      LanguageCase{"race:z", "ABCDE"}, LanguageCase{"race:p", "CE"},
                      LanguageCase{"race:terran", "ABDE"}, LanguageCase{"-race:t", "C"},
                      // Matchups: 1x1 games only, either player the winner.
                      LanguageCase{"zvt", "AD"}, LanguageCase{"tvz", "AD"},
                      LanguageCase{"ZvT", "AD"}, LanguageCase{"pvz", "C"}, LanguageCase{"pvp", ""},
                      LanguageCase{"-zvt", "BCE"},
                      // Quoted, a keyword is text.
                      LanguageCase{"\"zvt\"", "E"}, LanguageCase{"\"bw\"", ""},
                      LanguageCase{"bw", "ABCE"}, LanguageCase{"sc", "D"}, LanguageCase{"-bw", "D"},
                      LanguageCase{"dead", "D"}, LanguageCase{"-dead", "ABCE"},
                      LanguageCase{"bw race:p c:gg", "E"}));

// "rating:7" reads like "rating=7", and "rating:>=10" shows a comparison sign after the colon. A
// comparison with no value is skipped. "length<=1530s" is 25 minutes 30 seconds, so A at exactly
// 25:30 passes with B and D. A partial date covers its whole year or month: "date<=2004-05" keeps
// A from 17 May, while "date>2024-05" drops all of May and leaves E.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, FilterLanguage,
    ::testing::Values(
        LanguageCase{"rating>=9", "AC"}, LanguageCase{"rating>9", "C"},
        LanguageCase{"rating=7", "B"}, LanguageCase{"rating:7", "B"},
        LanguageCase{"rating<=5", "DE"}, LanguageCase{"rating<5", "D"},
        LanguageCase{"rating:>=10", "C"}, LanguageCase{"-rating>0", "D"},
        LanguageCase{"rating>=", "ABCDE"},
        // Lengths: A 25:30, B 12:30, C 1:02:03, D 20:00, E 45:00.
        LanguageCase{"length>20m", "ACE"}, LanguageCase{"length>=20m", "ACDE"},
        LanguageCase{"length<20m", "B"}, LanguageCase{"length=20", "D"},
        LanguageCase{"length=12:30", "B"}, LanguageCase{"length=1:02:03", "C"},
        LanguageCase{"length<1h", "ABDE"}, LanguageCase{"length>1h1", "C"},
        LanguageCase{"length>=25m30s", "ACE"}, LanguageCase{"length<=1530s", "ABD"},
        LanguageCase{"LENGTH>1H", "C"},
        // Dates: A 2004-05-17, B 2024-01-01 18:00, C 2024-05-31, D 1999-12-31, E 2024-12-31.
        LanguageCase{"date>=2024-01-01", "BCE"}, LanguageCase{"date:2024", "BCE"},
        LanguageCase{"date:2024-05", "C"}, LanguageCase{"date=2024-5-31", "C"},
        LanguageCase{"date<2024", "AD"}, LanguageCase{"date<=2004-05", "AD"},
        LanguageCase{"date>2024-05", "E"}, LanguageCase{"date>=2024-05", "CE"},
        LanguageCase{"date<1999-12-31", ""}, LanguageCase{"date:2024-01-01", "B"},
        LanguageCase{"-date:2024", "AD"}));

// Where the bad term starts in the query and how many bytes it spans, a leading minus or a quoted
// value included.
struct ErrorCase {
    const char* query;
    std::size_t offset;
    std::size_t length;
    const char* visible;  // what the rest of the query lets through
};

class FilterErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FilterErrors, MarkTheBadTermAndIgnoreIt) {
    const ErrorCase& c = GetParam();
    const FilterQuery query = FilterQuery::Parse(c.query);
    // Each case holds exactly one bad term.
    ASSERT_EQ(query.Errors().size(), 1u) << "query: " << c.query;
    const QueryError& error = query.Errors()[0];
    EXPECT_EQ(error.offset, c.offset) << "query: " << c.query;
    EXPECT_EQ(error.length, c.length) << "query: " << c.query;
    EXPECT_FALSE(error.message.empty());
    // The bad term is dropped and the rest of the query still filters.
    EXPECT_EQ(Visible(c.query), c.visible) << "query: " << c.query;
}

// "-foo:bar temple" spans 8 bytes because the minus is part of the term. "c=bob bw" is refused
// because = takes whole names only for players and maps, yet "bw" still applies. Ratings 11 and -1
// are refused, as are "length=1:60:00", where the minute field reaches 60, and "date:2023-02-29",
// since 2023 is not a leap year.
INSTANTIATE_TEST_SUITE_P(
    Terms, FilterErrors,
    ::testing::Values(
        ErrorCase{"foo:bar", 0, 7, "ABCDE"}, ErrorCase{"temple foo:bar", 7, 7, "AD"},
        ErrorCase{"-foo:bar temple", 0, 8, "AD"}, ErrorCase{"http://example", 0, 14, "ABCDE"},
        ErrorCase{"temple foo:\"a b\" lost", 7, 9, "A"}, ErrorCase{"foo:", 0, 4, "ABCDE"},
        ErrorCase{"map>x", 0, 5, "ABCDE"}, ErrorCase{"c=bob bw", 0, 5, "ABCE"},
        ErrorCase{"p=boxer/x bw", 0, 9, "ABCE"}, ErrorCase{"p=boxer/vsx", 0, 11, "ABCDE"},
        ErrorCase{"type:5x5", 0, 8, "ABCDE"}, ErrorCase{"type:1x2", 0, 8, "ABCDE"},
        ErrorCase{"type:2", 0, 6, "ABCDE"}, ErrorCase{"race:x", 0, 6, "ABCDE"},
        ErrorCase{"rating>=11", 0, 10, "ABCDE"}, ErrorCase{"rating>=eleven", 0, 14, "ABCDE"},
        ErrorCase{"rating>=-1", 0, 10, "ABCDE"}, ErrorCase{"rating>>5", 0, 9, "ABCDE"},
        ErrorCase{"length>20x", 0, 10, "ABCDE"}, ErrorCase{"length=12:3", 0, 11, "ABCDE"},
        ErrorCase{"length=1:60:00", 0, 14, "ABCDE"}, ErrorCase{"length>1m1h", 0, 11, "ABCDE"},
        ErrorCase{"length>1.5h", 0, 11, "ABCDE"}, ErrorCase{"length>99999m", 0, 13, "ABCDE"},
        ErrorCase{"date:2024-13", 0, 12, "ABCDE"}, ErrorCase{"date:2023-02-29", 0, 15, "ABCDE"},
        ErrorCase{"date:24", 0, 7, "ABCDE"}, ErrorCase{"date:2024-05-01-02", 0, 18, "ABCDE"},
        ErrorCase{"date>=2024/05", 0, 13, "ABCDE"}));

// Days typed as the list shows them, in the list's order of day, month and year. Rows: A
// 2004-05-17, B 2024-01-01 18:00, C 2024-05-31, D 1999-12-31, E 2024-12-31.
TEST(FilterQuery, ReadsDaysInTheListsDateFormBesidesIso) {
    FormatSettings dayFirst;  // dd/MM/yy, as the list shows dates
    FormatSettings monthFirst;
    monthFirst.ShortDateFormat = "MM/dd/yyyy";
    FormatSettings yearFirst;
    yearFirst.ShortDateFormat = "yy.MM.dd";
    yearFirst.DateSeparator = '.';
    // currentYear fixes the window in which a two-digit year is placed.
    const struct {
        const FormatSettings& list;
        int currentYear;
        const char* query;
        const char* visible;
    } cases[] = {
        {dayFirst, 2026, "date>=13/12/24", "E"},
        {dayFirst, 2026, "date:31/05/24", "C"},
        {dayFirst, 2026, "date=1/1/24", "B"},
        {dayFirst, 2026, "date<=01/01/24", "ABD"},
        {dayFirst, 2026, "date>17/05/04 date<31/12/24", "BC"},
        {dayFirst, 2026, "-date:31/12/99", "ABCE"},
        {dayFirst, 2026, "date:31.12.99", "D"},   // any separator dates are read with
        {dayFirst, 2026, "date>=2024-05", "CE"},  // ISO still
        {dayFirst, 2026, "date:2024", "BCE"},
        // Two-digit years lie from 50 years before this year to 49 after it.
        {dayFirst, 2026, "date<01/01/00", "D"},
        {dayFirst, 2026, "date<01/01/76", ""},       // 1976
        {dayFirst, 2060, "date<01/01/76", "ABCDE"},  // 2076
        {dayFirst, 2060, "date:31/12/99", ""},       // 2099
        {monthFirst, 2026, "date:05/31/2024", "C"},
        {monthFirst, 2026, "date>=12/13/24", "E"},
        {yearFirst, 2026, "date:04.05.17", "A"},
        {yearFirst, 2026, "date<04/05/18", "AD"},
    };
    for (const auto& c : cases) {
        // This overload reads days in the given list's short date form as well as ISO, placing
        // two-digit years around currentYear.
        const FilterQuery query = FilterQuery::Parse(c.query, c.list, c.currentYear);
        EXPECT_TRUE(query.Errors().empty()) << c.query << " in " << c.list.ShortDateFormat;
        EXPECT_EQ(Visible(query, c.query), c.visible)
            << c.query << " in " << c.list.ShortDateFormat << " in " << c.currentYear;
    }
}

TEST(FilterQuery, RefusesDaysNotInTheListsFormAndSaysWhatIs) {
    const FormatSettings dayFirst;
    // Each is refused: a day with no year, day 32, month 31 in a day-first form, one part too
    // many, and trailing letters.
    for (const char* bad :
         {"date:31/12", "date:32/12/24", "date>=12/31/24", "date:31/12/24/1", "date:31-12-2024x"}) {
        const FilterQuery query = FilterQuery::Parse(bad, dayFirst, 2026);
        ASSERT_EQ(query.Errors().size(), 1u) << bad;
        // Every such case gives the same message, which gives the ISO forms and one example in the
        // list's own form.
        EXPECT_EQ(query.Errors()[0].message, "Date is like 2024, 2024-05, 2024-05-17 or 17/05/24")
            << bad;
    }
    // Without the list's form, only ISO dates are read.
    EXPECT_EQ(FilterQuery::Parse("date>=13/12/24").Errors().size(), 1u);
}

// Random is no race this program writes; an entry holds it only as some other code.
TEST(FilterQuery, RaceRandomFindsPlayersOfAnyOtherRaceCode) {
    // Race code 6 stands for none of the named races in this test, so "race:random" is meant to
    // catch it.
    TReplayEntry random = OneVsOne("/r/random.rep", {"Who", 6}, {"Zed", kZerg});
    TReplayEntry unused = OneVsOne("/r/unused.rep", {"Ann", kTerran}, {"Zed", kZerg});
    unused.Winners[1].Race = 6;  // a slot the 1x1 game does not use
    const FilterRecord records[] = {MakeFilterRecord(random), MakeFilterRecord(unused)};
    const struct {
        const char* query;
        bool random;
        bool unused;
    } cases[] = {
        {"race:random", true, false}, {"race:R", true, false}, {"-race:random", false, true},
        {"race:p", false, false},     {"race:z", true, true},  {"zvt", false, true},
        {"zvp", false, false},
    };
    for (const auto& c : cases) {
        const FilterQuery query = FilterQuery::Parse(c.query);
        EXPECT_TRUE(query.Errors().empty()) << c.query;
        EXPECT_EQ(query.Matches(records[0]), c.random) << c.query;
        EXPECT_EQ(query.Matches(records[1]), c.unused) << c.query;
    }
    // No fixed row uses another race code.
    EXPECT_EQ(Visible("race:random"), "");
    EXPECT_EQ(FilterQuery::Parse("race:x").Errors().at(0).message, "Race is z, t, p or random");
}

TEST(FilterQuery, ReportsEveryBadTermInOrder) {
    // Offsets in bytes: "foo:1 " fills 0 to 5 and "gg" 6 to 7; "type:9x9" starts at 9 and spans 8;
    // "bar:\"x y\"" starts at 18 and spans 9, quotes and blank included.
    const FilterQuery query = FilterQuery::Parse("foo:1 gg type:9x9 bar:\"x y\"");
    ASSERT_EQ(query.Errors().size(), 3u);
    EXPECT_EQ(query.Errors()[0].offset, 0u);
    EXPECT_EQ(query.Errors()[1].offset, 9u);
    EXPECT_EQ(query.Errors()[1].length, 8u);
    EXPECT_EQ(query.Errors()[2].offset, 18u);
    EXPECT_EQ(query.Errors()[2].length, 9u);
    EXPECT_NE(query.Errors()[0].message.find("foo"), std::string::npos);
    // With the three bad terms dropped, only "gg" filters, which finds A's and E's comments.
    EXPECT_EQ(Visible("foo:1 gg type:9x9 bar:\"x y\""), "AE");
}

TEST(FilterQuery, SaysWhenItNeedsNoTestAndNoFileState) {
    EXPECT_TRUE(FilterQuery().MatchesEverything());
    // Blanks, a lone minus, empty quotes, a field with no value and a bad term leave nothing to
    // test.
    EXPECT_TRUE(FilterQuery::Parse("  - \"\" map: foo:x").MatchesEverything());
    EXPECT_FALSE(FilterQuery::Parse("gg").MatchesEverything());
    EXPECT_FALSE(FilterQuery::Parse("gg").UsesFileState());
    // Only a "dead" term, here negated, needs the file state.
    EXPECT_TRUE(FilterQuery::Parse("gg -dead").UsesFileState());
}

TEST(FilterQuery, MatchAllTakesRowsWithoutAFlagAsPresent) {
    // Three records but only two missing flags, so the third row counts as present.
    const std::vector<FilterRecord> records(3, MakeFilterRecord(test::ExampleEntry()));
    const std::vector<std::uint8_t> missing = {0, 1};
    // Starts with one stale flag: MatchAll sizes the output to the records and overwrites every
    // flag.
    std::vector<std::uint8_t> visible = {7};
    EXPECT_EQ(FilterQuery::Parse("dead").MatchAll(records, missing, visible), 1u);
    EXPECT_EQ(visible, (std::vector<std::uint8_t>{0, 1, 0}));
    // An empty missing list treats every row as present, so "-dead" shows all three.
    EXPECT_EQ(FilterQuery::Parse("-dead").MatchAll(records, {}, visible), 3u);
    EXPECT_EQ(FilterQuery().MatchAll(records, {}, visible), 3u);
    EXPECT_EQ(visible, (std::vector<std::uint8_t>{1, 1, 1}));
}

// Narrows tells whether the later query can only show a subset of what the earlier one showed.
// "bob" then "xbobx" narrows because the longer word holds the shorter one. A minus term narrows
// only when it gets shorter, since a shorter excluded word leaves out more rows. A whole-name term
// such as "p=bob" narrows only when the same term is kept.
TEST(FilterQuery, NarrowsWhenEveryEarlierTermHasOneThatAsksAsMuch) {
    const struct {
        const char* earlier;
        const char* later;
        bool narrows;
    } cases[] = {
        {"", "t", true},
        {"t", "te", true},
        {"temple", "temple b", true},
        {"bob", "xbobx", true},
        {"map:te", "map:tem", true},
        {"map:te", "tem", false},  // a wider place to look
        {"te", "map:tem", false},
        {"-g", "-gg", false},  // leaves out fewer
        {"-gg", "-g", true},
        {"rating>=5", "rating>=7", true},
        {"rating>=7", "rating>=5", false},
        {"rating<5", "rating<50", false},  // the second is a bad term: nothing narrows
        {"-rating=5", "-rating>=5", true},
        {"length>2", "length>20", true},
        {"date:2024", "date:2024-05", true},
        {"zvt", "zvt bw", true},
        {"zvt", "zvp", false},
        {"bw", "-bw", false},
        {"p", "p:", false},  // the field without a value is skipped: everything shows again
        {"dead gg", "gg dead x", true},
        {"p=bob", "p=bob map=x", true},
        {"p=bob", "p=bobby", false},  // a whole name: another name, other games
        {"p=bob/z", "p=bob/zvt", false},
        {"gg", "", false},
    };
    for (const auto& c : cases) {
        // Called on the later query with the earlier one as its argument.
        EXPECT_EQ(FilterQuery::Parse(c.later).Narrows(FilterQuery::Parse(c.earlier)), c.narrows)
            << '"' << c.earlier << "\" then \"" << c.later << '"';
    }
}

// MatchShown tests only rows already flagged 1 and clears those that fail. Row 0 holds "gg" but
// was hidden, so it stays 0; the expected flags require the example entry's texts not to contain
// "gg".
TEST(FilterQuery, MatchShownTestsOnlyTheRowsShownBefore) {
    TReplayEntry gg = test::ExampleEntry();
    gg.Comments = "gg";
    const std::vector<FilterRecord> records = {MakeFilterRecord(gg), MakeFilterRecord(gg),
                                               MakeFilterRecord(test::ExampleEntry())};
    std::vector<std::uint8_t> visible = {0, 1, 1};
    EXPECT_EQ(FilterQuery::Parse("gg").MatchShown(records, {}, visible), 1u);
    EXPECT_EQ(visible, (std::vector<std::uint8_t>{0, 1, 0}));
}

// A list long enough to be matched on several threads gives each row the flag it gets alone,
// whichever kind of term comes first, with file states and earlier rows to narrow.
TEST(FilterQuery, ALongListMatchesAsEachRowDoesAlone) {
    constexpr std::size_t kRows = 70'001;  // parts of unequal size, none empty
    const char* const maps[] = {"Lost Temple", "Python", "Jungle Story", "Destination"};
    const char* const names[] = {"Bob", "Éric", "박정석", "ann"};
    // Insert makes room for the rows and Set fills each one through the decoder given.
    FilterRecordTable table;
    table.Insert(0, kRows);
    std::vector<std::uint8_t> missing(kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
        TReplayEntry e = test::ExampleEntry("C:\\r\\" + std::to_string(i) + ".rep");
        e.Map = maps[i % 4];
        // Names change every 4 rows and losers' names every 16, so winners, losers, maps and races
        // meet in many combinations.
        e.Winners[0] = {names[(i / 4) % 4], static_cast<std::uint8_t>(i % 3)};
        e.Losers[0] = {names[(i / 16) % 4], static_cast<std::uint8_t>((i / 3) % 3)};
        e.Rating = static_cast<std::int32_t>(i % 11);
        e.Comments = i % 7 == 0 ? "gg wp" : "";
        table.Set(i, e, TextDecoder());
        // Every fifth row is marked missing, so "dead" terms pass some rows and fail others.
        missing[i] = i % 5 == 0 ? 1 : 0;
    }
    const char* const queries[] = {"temple",  "-gg p:bob", "rating>=7 éric", "zvt",
                                   "dead -p", "7.rep",     "nothing",        ""};
    std::vector<std::uint8_t> earlier;
    // The rows "e" lets through serve as the earlier result that MatchShown narrows.
    FilterQuery::Parse("e").MatchAll(table.Records(), missing, earlier);
    for (const char* text : queries) {
        SCOPED_TRACE(text);
        const FilterQuery query = FilterQuery::Parse(text);
        // MatchShown works in place, so shown starts as a copy of the earlier flags.
        std::vector<std::uint8_t> all, shown = earlier;
        const std::size_t count = query.MatchAll(table.Records(), missing, all);
        const std::size_t shownCount = query.MatchShown(table.Records(), missing, shown);
        std::size_t expected = 0, expectedShown = 0;
        for (std::size_t i = 0; i < kRows; ++i) {
            const bool match = query.Matches(table[i], missing[i] != 0);
            ASSERT_EQ(all[i], match ? 1 : 0) << "row " << i;
            // A row stays shown only if it was shown before and the query also matches it alone.
            ASSERT_EQ(shown[i], match && earlier[i] ? 1 : 0) << "row " << i;
            expected += match;
            expectedShown += match && earlier[i];
        }
        EXPECT_EQ(count, expected);
        EXPECT_EQ(shownCount, expectedShown);
    }
}

}  // namespace
}  // namespace tallowin
