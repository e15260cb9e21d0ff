/*
 * Tests the text output of replay facts. It covers escaping by AppendJsonString, text for
 * durations, UTC times and codes, and the JSON line and the table that FactsToJson and
 * FactsToTable build. Their facts come from synthetic replays built by ReplayBuilder and read with
 * ReadReplay.
 */
#include "replayfile/FactsFormat.h"

#include <gtest/gtest.h>

#include "ReplayBuilder.h"
#include "replayfile/ReplayReader.h"

namespace tallowin::replay {
namespace {

using namespace testing;

TEST(AppendJsonString, EscapesAndNeverEmitsInvalidUtf8) {
    struct Case {
        std::string in;
        std::string json;
    } cases[] = {
        {"plain", R"("plain")"},
        {"say \"gg\"", R"("say \"gg\"")"},
        {"C:\\maps", R"("C:\\maps")"},
        {"tab\there\nline", R"("tab\u0009here\u000aline")"},
        {std::string("nul\0in", 6), R"("nul\u0000in")"},
        {"\x7F", R"("\u007f")"},
        {"\354\240\2343", "\"\354\240\2343\""},  // valid UTF-8 as it is
        {"\xFF.rep", R"("\ufffd.rep")"},
        {"\xC3", R"("\ufffd")"},                      // cut sequence
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // a surrogate is not UTF-8
    };
    for (const Case& c : cases) {
        std::string out;
        AppendJsonString(out, c.in);
        EXPECT_EQ(out, c.json);
    }
}

TEST(FactsText, DurationsAndDates) {
    EXPECT_EQ(DurationText(0), "0:00:00");
    // DurationText takes frames: 30979 frames of 42 ms are 1301 s, shown as 0:21:41, and 90000
    // frames are 3780 s, shown as 1:03:00.
    EXPECT_EQ(DurationText(30979), "0:21:41");
    EXPECT_EQ(DurationText(90000), "1:03:00");
    EXPECT_EQ(UtcText(0), "1970-01-01 00:00:00 UTC");
    EXPECT_EQ(UtcText(1477230422), "2016-10-23 13:47:02 UTC");
    // UtcText takes seconds since 1970 and handles the whole unsigned 32-bit range, up to
    // 4294967295.
    EXPECT_EQ(UtcText(4294967295u), "2106-02-07 06:28:15 UTC");
    EXPECT_EQ(GameTypeName(15), "Top vs Bottom");
    // A code with no name falls back to its number in text.
    EXPECT_EQ(GameTypeName(99), "game type 99");
    EXPECT_EQ(RaceName(6), "Random");
    EXPECT_EQ(SpeedName(6), "Fastest");
}

TEST(FactsToJson, OneLineWithFactsAndEntry) {
    const ReplayFacts facts =
        ReadReplay(Build(TwoPlayerGame(Generation::Modern121)).bytes, {true, false});
    const std::string json = FactsToJson("dir/\xFFgame.rep", facts);
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_EQ(
        json.rfind(R"({"file":"dir/\ufffdgame.rep","format":"1.21+","engine":"Brood War")", 0), 0u);
    EXPECT_NE(json.find(R"("map":"Lost Temple")"), std::string::npos);
    EXPECT_NE(json.find(R"("players":[{"slot":0,"name":"Alpha","race":"Zerg","team":1,)"
                        R"("computer":false,"left":false},)"),
              std::string::npos);
    EXPECT_NE(json.find(R"("winner":{"state":"estimated","team":1})"), std::string::npos);
    EXPECT_NE(json.find(R"("commands":3,"tags":["LMTS","Xtra"])"), std::string::npos);
    // The entry part holds what the facts give the catalogue: game type, the victory and defeat
    // sides, and the length.
    EXPECT_NE(json.find(R"("entry":{"game_type":"1X1","victory":[{"name":"Alpha","race":"Zerg"}],)"
                        R"("defeat":[{"name":"Bravo","race":"Protoss"}],"length":"0:00:42")"),
              std::string::npos);
    EXPECT_EQ(json.back(), '}');
}

TEST(FactsToTable, ShowsTheWinnerAndTheNotes) {
    const ReplayFacts facts =
        ReadReplay(Build(TwoPlayerGame(Generation::Legacy)).bytes, {false, false});
    const std::string table = FactsToTable("game.rep", facts);
    EXPECT_EQ(table.rfind("game.rep\n  Format     legacy\n", 0), 0u);
    // Read with other options than in the JSON test, these facts carry no winner estimate, so the
    // table says so and shows the note that the first team is shown as Victory.
    EXPECT_NE(table.find("  Winner     not estimated\n"), std::string::npos);
    EXPECT_NE(table.find("  Note       winner unknown: the first team is shown as Victory\n"),
              std::string::npos);
    EXPECT_NE(table.find("  1     2     Protoss  human           Bravo\n"), std::string::npos);
}

}  // namespace
}  // namespace tallowin::replay
