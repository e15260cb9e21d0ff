/*
 * Tests MatchesSearch, which decides whether one catalogue entry meets a search record. Each
 * MatchCase starts from SampleEntry, applies its own change to the entry, and builds a record with
 * helpers that set one criterion's Use flag together with its value. The parameterised suite runs
 * every case twice: once on the entry itself, and once on texts decoded through the Western code
 * page. Both runs must give the same verdict. The cases cover containment against whole-text
 * equality, case folding including accented letters, the three comparison modes for rating and
 * length, platform game and version, and team filters for players.
 */
#include "search/SearchMatch.h"
#include "support/TestDates.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalogue/DateTime.h"
#include "platform/CodePages.h"

namespace tallowin {
namespace {

using test::Time;

// A 2X2 game that the cases below vary one field at a time.
TReplayEntry SampleEntry() {
    TReplayEntry e;
    e.GameType = 1;
    e.Map = "The Lost Temple";
    e.Comments = "gg";
    e.Rating = 5;
    e.Length = Time(0, 30, 0);
    e.Platform = {true, "1.08b"};
    // The mixed-case name lets "bob" test folding and containment at once.
    e.Winners[0].Name = "xXBoBXx";
    e.Winners[1].Name = "Alice";
    e.Losers[0].Name = "Carol";
    e.Losers[1].Name = "Dave";
    return e;
}

// The entry and record parts are functions, so each case changes only what it names and takes the
// rest from SampleEntry.
struct MatchCase {
    const char* what;
    std::function<void(TReplayEntry&)> entry;
    std::function<void(TReplaySearchRec&)> rec;
    bool matches;
};

void Map(TReplaySearchRec& r, const char* text) {
    // Each helper sets the Use flag together with the value, because a value without its flag is
    // ignored.
    r.UseMapName = true;
    r.MapName = text;
}
void Player(TReplaySearchRec& r, const char* name, std::uint8_t team) {
    r.UsePlayer = true;
    r.PlayerName = name;
    r.PlayerTeam = team;
}
void Rating(TReplaySearchRec& r, std::uint8_t mode, int rating) {
    r.UseRating = true;
    r.RatingMode = mode;
    r.Rating = rating;
}
void Length(TReplaySearchRec& r, std::uint8_t mode, TDateTime length) {
    r.UseLength = true;
    r.LengthMode = mode;
    r.Length = length;
}
void Platform(TReplaySearchRec& r, bool broodwar, const char* version) {
    r.UsePlatform = true;
    r.Platform = {broodwar, version};
}
void Comments(TReplaySearchRec& r, const char* text) {
    r.UseComments = true;
    r.Comments = text;
}
void GameType(TReplaySearchRec& r, int type) {
    r.UseGameType = true;
    r.GameType = type;
}
void NoChange(TReplayEntry&) {}

// Every criterion active and met by the sample entry; `lastPlayerTeam` decides the last one.
void AllCriteria(TReplaySearchRec& r, std::uint8_t lastPlayerTeam) {
    // Every criterion is met by the sample: "lost" and "08B" by folded containment, "Gg" by folded
    // equality, and the 0:30:00 entry by a half-hour upper bound.
    GameType(r, 1);
    Map(r, "lost");
    Platform(r, true, "08B");
    Comments(r, "Gg");
    Rating(r, kEquals, 5);
    Length(r, kAtMost, kDefaultSearchLength);
    // "ali" is contained in Alice, a winner, so kWinnerTeam meets the last criterion and
    // kDefeatedTeam does not.
    Player(r, "ali", lastPlayerTeam);
}

class MatchesSearchCases : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchesSearchCases, Decides) {
    const MatchCase& c = GetParam();
    TReplayEntry entry = SampleEntry();
    c.entry(entry);
    TReplaySearchRec rec;
    c.rec(rec);
    EXPECT_EQ(MatchesSearch(entry, rec), c.matches) << c.what;
}

const MatchCase kCases[] = {
    {"inactive criteria are ignored", NoChange,
     [](auto& r) {
         // These values are set without their Use flags, so none of them may change the verdict.
         r.GameType = 3;
         r.MapName = "nowhere";
         r.Rating = 10;
     },
     true},
    {"game type equal", NoChange, [](auto& r) { GameType(r, 1); }, true},
    {"game type differs", NoChange, [](auto& r) { GameType(r, 0); }, false},
    {"map contains, case folded", NoChange, [](auto& r) { Map(r, "temple"); }, true},
    {"map longer than the entry's", NoChange, [](auto& r) { Map(r, "Lost Temples"); }, false},
    {"accented letters fold too", [](auto& e) { e.Map = "Étude"; },
     [](auto& r) { Map(r, "éTUDE"); }, true},
    {"an accent is not folded away", [](auto& e) { e.Map = "Étude"; },
     [](auto& r) { Map(r, "etude"); }, false},
    {"version contains, same game", NoChange, [](auto& r) { Platform(r, true, "1.08"); }, true},
    {"version matches 1.08 alpha", [](auto& e) { e.Platform.Version = "1.08 alpha"; },
     [](auto& r) { Platform(r, true, "1.08"); }, true},
    {"StarCraft criterion, Brood War entry", NoChange, [](auto& r) { Platform(r, false, "1.08"); },
     false},
    {"version not contained", NoChange, [](auto& r) { Platform(r, true, "1.09"); }, false},
    {"comments equal folded", NoChange, [](auto& r) { Comments(r, "GG"); }, true},
    {"comments are not searched by containment", [](auto& e) { e.Comments = "gg wp"; },
     [](auto& r) { Comments(r, "GG"); }, false},
    {"rating at most, equal", NoChange, [](auto& r) { Rating(r, kAtMost, 5); }, true},
    {"rating at most, above", [](auto& e) { e.Rating = 6; }, [](auto& r) { Rating(r, kAtMost, 5); },
     false},
    {"rating at most, zero", [](auto& e) { e.Rating = 0; }, [](auto& r) { Rating(r, kAtMost, 5); },
     true},
    {"rating equals 10, nine", [](auto& e) { e.Rating = 9; },
     [](auto& r) { Rating(r, kEquals, 10); }, false},
    {"rating equals 10, ten", [](auto& e) { e.Rating = 10; },
     [](auto& r) { Rating(r, kEquals, 10); }, true},
    {"rating at least, below", NoChange, [](auto& r) { Rating(r, kAtLeast, 6); }, false},
    {"length at least 0:30:00, exactly", NoChange,
     [](auto& r) { Length(r, kAtLeast, kDefaultSearchLength); }, true},
    {"length at least, shorter", [](auto& e) { e.Length = Time(0, 29, 59); },
     [](auto& r) { Length(r, kAtLeast, kDefaultSearchLength); }, false},
    {"length at least, longer", [](auto& e) { e.Length = Time(1, 2, 3); },
     [](auto& r) { Length(r, kAtLeast, kDefaultSearchLength); }, true},
    {"length equals", NoChange, [](auto& r) { Length(r, kEquals, Time(0, 30, 0)); }, true},
    {"length equals, one second off", NoChange, [](auto& r) { Length(r, kEquals, Time(0, 30, 1)); },
     false},
    {"length at most, longer", [](auto& e) { e.Length = Time(0, 45, 0); },
     [](auto& r) { Length(r, kAtMost, Time(0, 30, 0)); }, false},
    {"player contained, case folded", NoChange, [](auto& r) { Player(r, "bob", kAnyTeam); }, true},
    {"winner team holds the winner", NoChange, [](auto& r) { Player(r, "bob", kWinnerTeam); },
     true},
    {"winner team misses a loser", NoChange, [](auto& r) { Player(r, "carol", kWinnerTeam); },
     false},
    {"any team finds a loser in slot 2", NoChange, [](auto& r) { Player(r, "DAVE", kAnyTeam); },
     true},
    {"defeated team misses a winner", NoChange, [](auto& r) { Player(r, "alice", kDefeatedTeam); },
     false},
    {"slot beyond the game type still counts",
     [](auto& e) {
         // Game type 0 is 1X1, yet a name in the fourth loser slot still matches, so the player
         // search does not stop at the slots the game type uses.
         e.GameType = 0;
         e.Losers[3].Name = "Zed";
     },
     [](auto& r) { Player(r, "zed", kDefeatedTeam); }, true},
    {"all criteria at once", NoChange, [](auto& r) { AllCriteria(r, kWinnerTeam); }, true},
    {"all criteria but the last", NoChange, [](auto& r) { AllCriteria(r, kDefeatedTeam); }, false},
};

// Registers every case for both TEST_P bodies, including the one defined further down.
INSTANTIATE_TEST_SUITE_P(Criteria, MatchesSearchCases, ::testing::ValuesIn(kCases));

// Searching the texts as the user reads them decides every case above the same way.
TEST_P(MatchesSearchCases, DecidesTheSameOnDecodedTexts) {
    const MatchCase& c = GetParam();
    Catalogue catalogue;
    // The entry is appended to a catalogue because DecodedTexts decodes a catalogue's texts; this
    // entry is row 0.
    TReplayEntry& entry = catalogue.AppendEntry();
    entry = SampleEntry();
    c.entry(entry);
    TReplaySearchRec rec;
    c.rec(rec);
    const auto western = platform::OpenCodePage(kWesternCodePage);
    DecodedTexts texts(catalogue, *western);
    // Matching on the decoded texts of row 0 must give the same answer as matching the raw entry
    // above.
    EXPECT_EQ(MatchesSearch(entry, texts.Texts(0), rec), c.matches) << c.what;
}

}  // namespace
}  // namespace tallowin
