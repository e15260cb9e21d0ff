/*
 * Tests header parsing. FieldText turns a fixed-width text field into valid UTF-8, and ParseHeader
 * reads a header built by MakeHeader into ReplayFacts. FieldText strips colour codes and
 * surrounding spaces, stops at NUL, keeps valid UTF-8 and converts code-page bytes, with U+FFFD
 * where a byte cannot be read. ParseHeader keeps human and computer slots and drops observers,
 * closed slots and open slots.
 */
#include "replayfile/Header.h"

#include <gtest/gtest.h>

#include "ReplayBuilder.h"

namespace tallowin::replay {
namespace {

using namespace testing;

// In a UTF-8 file, a sequence cut at the field's end is dropped, while a stray byte becomes
// U+FFFD. In a code-page file, valid UTF-8 is kept, CP949 and Windows-1252 bytes are converted,
// and a byte neither explains becomes U+FFFD.
TEST(FieldText, CleansAndDecodesTextFields) {
    struct Case {
        const char* name;
        std::string bytes;
        TextOrigin origin;
        std::string text;
    } cases[] = {
        {"colour codes", "\007E\006clipse \0051.3", TextOrigin::Utf8, "Eclipse 1.3"},
        {"spaces trimmed", "  Lost Temple  ", TextOrigin::CodePage, "Lost Temple"},
        {"stops at NUL", std::string("abc\0garbage", 11), TextOrigin::Utf8, "abc"},
        {"UTF-8 kept", "\354\240\2343", TextOrigin::Utf8, "\354\240\2343"},
        {"UTF-8 cut by the field", "ab\xEC\x84", TextOrigin::Utf8, "ab"},
        {"stray byte in UTF-8", "a\377b", TextOrigin::Utf8, "a\357\277\275b"},
        {"valid UTF-8 in a code-page file", "Caf\xC3\xA9", TextOrigin::CodePage, "Caf\xC3\xA9"},
        {"Korean CP949", "\xC7\xD1\xB1\xDB", TextOrigin::CodePage, "\xED\x95\x9C\xEA\xB8\x80"},
        {"Windows-1252", "h\xF6m h\xF6m", TextOrigin::CodePage, "h\xC3\xB6m h\xC3\xB6m"},
        {"byte no code page explains", "a\x81", TextOrigin::CodePage, "a\xEF\xBF\xBD"},
        {"empty", "", TextOrigin::CodePage, ""},
    };
    // Every result must be valid UTF-8 whatever the input.
    for (const Case& c : cases) {
        const Bytes field(c.bytes.begin(), c.bytes.end());
        const std::string text = FieldText(field, c.origin);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(IsValidUtf8(text)) << c.name;
    }
}

TEST(ParseHeader, ReadsTheFieldsAndKeepsHumansAndComputers) {
    HeaderDraft draft;
    // Engine 0 gives BroodWar false.
    draft.engine = 0;
    draft.frames = 30979;
    draft.startTime = 1477230422;
    // The title fills all 28 bytes with no closing NUL and must still come back whole.
    draft.title = Text("the title is exactly 28 byte");
    draft.host = Text("[z]home");
    // The colour code bytes are removed, leaving "Eclipse 1.3".
    draft.map = Text("\007Eclipse \0051.3");
    draft.width = 128;
    draft.height = 112;
    draft.availableSlots = 8;
    draft.speed = 4;
    draft.gameType = 15;
    draft.subType = 3;
    // Of these seven slots, only the human, the computer with network id -1 and the slot-7 entry
    // with network id 255 are kept. Network ids 128 and 131 and the slots with 0 or 6 in the third
    // field are dropped.
    draft.slots = {
        {0, 0, 2, 1, 1, "human"},          {1, -1, 1, 2, 2, "computer"},
        {2, 128, 2, 0, 1, "observer"},     {3, 131, 2, 0, 1, "observer too"},
        {4, 2, 0, 0, 1, "closed slot"},    {5, 3, 6, 0, 1, "open slot"},
        {7, 255, 1, 0, 3, "old computer"},
    };
    ReplayFacts facts;
    ParseHeader(MakeHeader(draft), TextOrigin::CodePage, facts);

    EXPECT_FALSE(facts.BroodWar());
    EXPECT_EQ(facts.Frames, 30979u);
    EXPECT_EQ(facts.StartTime, 1477230422u);
    EXPECT_EQ(facts.Title, "the title is exactly 28 byte");
    EXPECT_EQ(facts.Host, "[z]home");
    EXPECT_EQ(facts.MapName, "Eclipse 1.3");
    EXPECT_EQ(facts.MapWidth, 128);
    EXPECT_EQ(facts.MapHeight, 112);
    EXPECT_EQ(facts.AvailableSlots, 8);
    EXPECT_EQ(facts.Speed, 4);
    EXPECT_EQ(facts.GameType, 15);
    EXPECT_EQ(facts.GameSubType, 3);

    // Kept players stay in slot order, and the third has Slot 7, taken from the slot's own field
    // rather than its position.
    ASSERT_EQ(facts.Players.size(), 3u);
    const ReplayPlayer& human = facts.Players[0];
    EXPECT_EQ(human.Slot, 0);
    EXPECT_EQ(human.NetworkId, 0);
    EXPECT_FALSE(human.Computer);
    // Race byte 1 reads as kReplayTerran and 2 as kReplayProtoss.
    EXPECT_EQ(human.Race, kReplayTerran);
    EXPECT_EQ(human.TeamByte, 1);
    EXPECT_EQ(human.Name, "human");
    EXPECT_EQ(facts.Players[1].Slot, 1);
    EXPECT_TRUE(facts.Players[1].Computer);
    EXPECT_EQ(facts.Players[1].Race, kReplayProtoss);
    EXPECT_EQ(facts.Players[2].Slot, 7);
    EXPECT_EQ(facts.Players[2].Name, "old computer");
}

TEST(ParseHeader, SlotNameUsesAllItsTwentyFiveBytes) {
    HeaderDraft draft;
    // The name fills all 25 bytes with no NUL and must not lose its last byte.
    draft.slots = {{0, 0, 2, 0, 1, "twenty-five bytes exactly"}};
    ReplayFacts facts;
    ParseHeader(MakeHeader(draft), TextOrigin::Utf8, facts);
    ASSERT_EQ(facts.Players.size(), 1u);
    EXPECT_EQ(facts.Players[0].Name, "twenty-five bytes exactly");
}

}  // namespace
}  // namespace tallowin::replay
