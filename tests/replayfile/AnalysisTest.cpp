/*
 * Tests the command analysis. AnalyseCommands walks a command section against two players' facts
 * and gives, per player, action and effective-action counts, APM and its smoothed chart, the build
 * order, chat and departures. AnalyseReplay does the same from whole or cut replay bytes. Section
 * turns a list of Cmd into one block per command, and TwoPlayers supplies the slots the commands
 * are attributed to. Damaged input is expected to give what was read, marked incomplete, rather
 * than fail.
 */
#include "replayfile/Analysis.h"

#include <gtest/gtest.h>

#include "ReplayBuilder.h"
#include "replayfile/FactsFormat.h"
#include "replayfile/GameData.h"
#include "replayfile/ReplayError.h"

namespace tallowin::replay {
namespace {

using namespace testing;

// One command to place in a section: its frame, type byte and parameter bytes, with player 0
// unless another is given.
struct Cmd {
    std::uint32_t frame;
    std::uint8_t type;
    Bytes parameters;
    std::uint8_t player = 0;
};

// One block per command, in the order given.
Bytes Section(const std::vector<Cmd>& commands) {
    Bytes out;
    for (const Cmd& c : commands) {
        const Bytes block = Block(c.frame, {CommandBytes(c.player, c.type, c.parameters)});
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// Two human players with network ids 0 and 1 in slots 0 and 1.
ReplayFacts TwoPlayers(std::uint32_t frames) {
    ReplayFacts facts;
    facts.Frames = frames;
    for (int i = 0; i < 2; ++i) {
        ReplayPlayer p;
        p.Slot = i;
        p.NetworkId = i;
        p.Name = i == 0 ? "Alpha" : "Bravo";
        facts.Players.push_back(p);
    }
    facts.Teams = {{1, {0}, 0}, {2, {1}, 0}};
    return facts;
}

// Parameter bytes reused by the cases. kOneUnit and kOtherUnit differ, so a second select is a new
// selection, and kClickHere and kClickThere differ, so two right clicks are different orders.
const Bytes kOneUnit = {1, 0x10, 0};
const Bytes kOtherUnit = {1, 0x11, 0};
const Bytes kTwoUnits = {2, 0x10, 0, 0x11, 0};
const Bytes kClickHere = {0x10, 0, 0x20, 0, 0, 0, 0xE4, 0, 0};
const Bytes kClickThere = {0x30, 0, 0x20, 0, 0, 0, 0xE4, 0, 0};
const Bytes kMarine = {0, 0};
const Bytes kSupplyDepot = {0x19, 10, 0, 20, 0, 109, 0};

// The cases fix the rules as frame gaps. The same command again is ineffective 9 frames later but
// effective 10 frames later. A selection replaced with no order between is ineffective at 11
// frames but not at 12, and a repeated hotkey at 14 but not at 15. A cancel within 19 frames makes
// both the order and the cancel ineffective, but not at 20. Seven quick trains from one building
// leave two ineffective, and from two buildings none.
TEST(Eapm, EachRuleOnAShortStream) {
    struct Case {
        const char* name;
        std::vector<Cmd> commands;
        std::uint32_t actions;
        std::uint32_t effective;
    } cases[] = {
        {"different orders stay effective",
         {{0, 0x09, kOneUnit}, {5, 0x14, kClickHere}, {7, 0x14, kClickThere}},
         3,
         3},
        {"the same command again too quickly",
         {{10, 0x14, kClickHere}, {19, 0x14, kClickHere}},
         2,
         1},
        {"the same command again after the threshold stays effective",
         {{10, 0x14, kClickHere}, {20, 0x14, kClickHere}},
         2,
         2},
        {"the same select again at once", {{0, 0x09, kOneUnit}, {3, 0x09, kOneUnit}}, 2, 1},
        {"a selection replaced before any order",
         {{0, 0x09, kOneUnit}, {11, 0x09, kOtherUnit}},
         2,
         1},
        {"a selection replaced after an order stays effective",
         {{0, 0x09, kOneUnit}, {2, 0x14, kClickHere}, {5, 0x09, kOtherUnit}},
         3,
         3},
        {"a selection made a group and replaced at once stays effective",
         {{0, 0x09, kOneUnit}, {2, 0x13, {0, 1}}, {5, 0x09, kOtherUnit}},
         3,
         3},
        {"a selection replaced later stays effective",
         {{0, 0x09, kOneUnit}, {12, 0x09, kOtherUnit}},
         2,
         2},
        {"a hotkey pressed again at once", {{0, 0x13, {1, 1}}, {14, 0x13, {1, 1}}}, 2, 1},
        {"a hotkey pressed again later stays effective",
         {{0, 0x13, {1, 1}}, {15, 0x13, {1, 1}}},
         2,
         2},
        {"two groups assigned at once stay effective",
         {{0, 0x09, kOneUnit}, {2, 0x13, {0, 1}}, {4, 0x13, {0, 2}}},
         3,
         3},
        {"a building cancelled at once", {{0, 0x0C, kSupplyDepot}, {19, 0x18, {}}}, 2, 0},
        {"a building cancelled later stays effective",
         {{0, 0x0C, kSupplyDepot}, {20, 0x18, {}}},
         2,
         2},
        {"a unit cancelled at once", {{0, 0x1F, kMarine}, {5, 0x20, {0, 0}}}, 2, 0},
        {"a research cancelled at once", {{0, 0x30, {0}}, {5, 0x31, {}}}, 2, 0},
        {"a queue over-filled",
         {{0, 0x09, kOneUnit},
          {30, 0x1F, kMarine},
          {31, 0x1F, kMarine},
          {32, 0x1F, kMarine},
          {33, 0x1F, kMarine},
          {34, 0x1F, kMarine},
          {35, 0x1F, kMarine},
          {36, 0x1F, kMarine}},
         8,
         6},
        {"two buildings queue ten",
         {{0, 0x09, kTwoUnits},
          {30, 0x1F, kMarine},
          {31, 0x1F, kMarine},
          {32, 0x1F, kMarine},
          {33, 0x1F, kMarine},
          {34, 0x1F, kMarine},
          {35, 0x1F, kMarine},
          {36, 0x1F, kMarine},
          {37, 0x1F, kMarine},
          {38, 0x1F, kMarine},
          {39, 0x1F, kMarine}},
         11,
         11},
        {"units queued one at a time stay effective",
         {{0, 0x09, kOneUnit},
          {30, 0x1F, kMarine},
          {60, 0x1F, kMarine},
          {90, 0x1F, kMarine},
          {120, 0x1F, kMarine},
          {150, 0x1F, kMarine},
          {180, 0x1F, kMarine},
          {210, 0x1F, kMarine}},
         8,
         8},
        {"keep-alive and sync are no actions",
         {{0, 0x05, {}}, {1, 0x37, {1, 2, 3, 4, 5, 6}}, {2, 0x14, kClickHere}},
         1,
         1},
    };
    // Each case runs in a 2000-frame game of its own. Only player 0 issues commands, and a
    // well-formed section is never marked incomplete.
    for (const Case& c : cases) {
        const GameAnalysis game = AnalyseCommands(TwoPlayers(2000), Section(c.commands));
        ASSERT_EQ(game.Players.size(), 2u) << c.name;
        EXPECT_EQ(game.Players[0].Actions, c.actions) << c.name;
        EXPECT_EQ(game.Players[0].EffectiveActions, c.effective) << c.name;
        EXPECT_FALSE(game.IncompleteAt) << c.name;
    }
}

TEST(Analysis, CountsActionsAndApmToTheLeaveOrTheEnd) {
    // 2857 frames are two minutes; 1428 frames one.
    std::vector<Cmd> commands;
    // Sixty right clicks by player 0, 40 frames apart with alternating targets, each paired with a
    // keep-alive in the same frame.
    for (std::uint32_t i = 0; i < 60; ++i) {
        commands.push_back({i * 40, 0x14, i % 2 ? kClickHere : kClickThere, 0});
        commands.push_back({i * 40, 0x05, {}, 0});  // keep-alives are no actions
    }
    // Player 1's 29 commands plus its Leave Game at frame 1428 make 30 actions in about one
    // minute, 30 APM.
    for (std::uint32_t i = 0; i < 29; ++i) commands.push_back({i * 40, 0x1A, {0}, 1});
    commands.push_back({1428, 0x57, {1}, 1});
    // Player byte 5 matches no slot, so the command is counted as unattributed and given to no
    // player.
    commands.push_back({1500, 0x14, kClickHere, 5});  // a player byte no slot holds
    const GameAnalysis game = AnalyseCommands(TwoPlayers(2857), Section(commands));

    ASSERT_EQ(game.Players.size(), 2u);
    const PlayerAnalysis& stayed = game.Players[0];
    EXPECT_EQ(stayed.Actions, 60u);
    EXPECT_EQ(stayed.LastActionFrame, 59u * 40);
    EXPECT_FALSE(stayed.LeftFrame);
    // Player 0 stays, so its span ends at the game's 2857 frames: 60 actions over two minutes is
    // 30 APM.
    EXPECT_EQ(stayed.EndFrame, 2857u);
    EXPECT_NEAR(stayed.Apm, 30.0, 0.01);

    const PlayerAnalysis& left = game.Players[1];
    EXPECT_EQ(left.Actions, 30u);  // the Leave Game command is one
    EXPECT_EQ(left.LeftFrame, 1428u);
    EXPECT_EQ(left.LastActionFrame, 1428u);
    EXPECT_NEAR(left.Apm, 30.0, 0.05);
    EXPECT_TRUE(left.Player.Left);

    ASSERT_EQ(game.Departures.size(), 1u);
    EXPECT_EQ(game.Departures[0].Frame, 1428u);
    EXPECT_EQ(game.Departures[0].Slot, 1);
    EXPECT_EQ(game.UnattributedCommands, 1u);
    // The walk also gave the winner estimate: the team whose player stayed.
    ASSERT_EQ(game.Facts.Winner.state, WinnerEstimate::State::Known);
    EXPECT_EQ(*game.Facts.Winner.Team, 0u);
}

TEST(Analysis, ApmOverTimeInSmoothedBuckets) {
    std::vector<Cmd> commands;
    // Ten hotkey commands in frames 0 to 9, each with a different second byte, so none repeats the
    // one before.
    for (std::uint32_t i = 0; i < 10; ++i) commands.push_back({i, 0x13, {1, std::uint8_t(i)}});
    const GameAnalysis game = AnalyseCommands(TwoPlayers(238 * 12 - 1), Section(commands));
    const std::vector<double>& apm = game.Players[0].ApmOverTime;
    ASSERT_EQ(apm.size(), 12u);
    // A bucket of 238 frames at 42 ms is 9996 ms, so 238 * 12 - 1 frames fill 12 buckets. Each
    // bucket's rate divides the window's actions by the window's length. The window grows until it
    // holds six buckets, about a minute, so apm[5] is 10 over six buckets.
    const double bucketMinutes = 238 * 42 / 60000.0;
    EXPECT_NEAR(apm[0], 10 / bucketMinutes, 1e-9);
    EXPECT_NEAR(apm[1], 10 / (2 * bucketMinutes), 1e-9);  // the window grows to a minute
    EXPECT_NEAR(apm[5], 10 / (6 * bucketMinutes), 1e-9);
    EXPECT_EQ(apm[6], 0.0);  // the first bucket has left the window
    // Player 1 issued nothing, so its chart is all zeros of the same length.
    EXPECT_EQ(game.Players[1].ApmOverTime, std::vector<double>(12, 0.0));
}

TEST(Analysis, BuildOrderKindsIdsAndNames) {
    const std::vector<Cmd> commands = {
        {10, 0x0C, kSupplyDepot}, {20, 0x1F, {7, 0}}, {30, 0x23, {103, 0}}, {40, 0x35, {132, 0}},
        {50, 0x30, {0}},          {60, 0x32, {16}},   {70, 0x18, {}},       {80, 0x19, {}},
        {90, 0x20, {0x22, 0x01}}, {100, 0x31, {}},    {110, 0x33, {}},      {120, 0x34, {}},
        {130, 0x14, kClickHere},  // no build order
    };
    const GameAnalysis game = AnalyseCommands(TwoPlayers(2000), Section(commands));
    struct Expected {
        std::uint32_t frame;
        const char* kind;
        std::optional<std::uint16_t> id;
        const char* name;
    } expected[] = {
        {10, "build", 109, "Supply Depot"}, {20, "train", 7, "SCV"},
        {30, "unit_morph", 103, "Lurker"},  {40, "building_morph", 132, "Lair"},
        {50, "research", 0, "Stim Packs"},  {60, "upgrade", 16, "U-238 Shells"},
        {70, "cancel_build", {}, ""},       {80, "cancel_morph", {}, ""},
        {90, "cancel_train", {}, ""},       {100, "cancel_research", {}, ""},
        {110, "cancel_upgrade", {}, ""},    {120, "cancel_addon", {}, ""},
    };
    // Cancel items carry no id and an empty name. The right click at frame 130 adds no item, so
    // thirteen commands give twelve items.
    const std::vector<BuildOrderItem>& build = game.Players[0].Build;
    ASSERT_EQ(build.size(), std::size(expected));
    for (std::size_t i = 0; i < build.size(); ++i) {
        EXPECT_EQ(build[i].Frame, expected[i].frame) << i;
        EXPECT_EQ(BuildKindName(build[i].Kind), expected[i].kind) << i;
        EXPECT_EQ(build[i].Id, expected[i].id) << i;
        EXPECT_EQ(build[i].Name, expected[i].name) << i;
    }
    // The time is the frame at 42 ms truncated to whole seconds: frame 70 is 2940 ms, shown as
    // "0:02". Items without an id have no "id" or "name" keys.
    const std::string json = AnalysisToJson("g.rep", game);
    EXPECT_NE(json.find(R"("build":[{"frame":10,"time":"0:00","kind":"build","id":109,)"
                        R"("name":"Supply Depot"},{"frame":20,"time":"0:00","kind":"train",)"
                        R"("id":7,"name":"SCV"},)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"({"frame":70,"time":"0:02","kind":"cancel_build"},)"), std::string::npos);
}

TEST(GameData, NamesEveryIdOfTheTables) {
    // Unit ids 0 to 227 all have names. An id past a table's end falls back to the table's word
    // and the number, as "unit 228", "tech 35" and "upgrade 55" show.
    for (unsigned id = 0; id < 228; ++id) EXPECT_FALSE(UnitName(id).empty()) << id;
    EXPECT_EQ(UnitName(227), "Vespene Tank (Type 2)");  // the table is complete to its end
    EXPECT_EQ(UnitName(228), "unit 228");
    EXPECT_EQ(TechName(34), "Healing");
    EXPECT_EQ(TechName(35), "tech 35");
    EXPECT_EQ(UpgradeName(54), "Charon Boosters");
    EXPECT_EQ(UpgradeName(55), "upgrade 55");
}

// 81 parameter bytes: the sender's slot, then the text padded with zeros. The text must fit in the
// 80 bytes after the sender.
Bytes ChatParameters(std::uint8_t sender, std::string_view text) {
    Bytes p(81, 0);
    p[0] = sender;
    std::copy(text.begin(), text.end(), p.begin() + 1);
    return p;
}

TEST(Analysis, ChatKeepsTheBytesAndDecodesThem) {
    const std::vector<Cmd> commands = {
        {100, 0x5C, ChatParameters(1, "gl hf \xED\x95\x9C")},
        {200, 0x5C, ChatParameters(0, "\xB0\xA1")},  // CP949, not UTF-8
    };
    // With default options, valid UTF-8 is kept as it is and other bytes are decoded as CP949,
    // with the raw bytes kept beside the text.
    const GameAnalysis plain = AnalyseCommands(TwoPlayers(2000), Section(commands));
    ASSERT_EQ(plain.Chat.size(), 2u);
    EXPECT_EQ(plain.Chat[0].Frame, 100u);
    EXPECT_EQ(plain.Chat[0].SenderSlot, 1);
    EXPECT_EQ(plain.Chat[0].Text, "gl hf \xED\x95\x9C");
    EXPECT_EQ(plain.Chat[1].Bytes, (Bytes{0xB0, 0xA1}));
    EXPECT_EQ(plain.Chat[1].Text, "\xEA\xB0\x80");  // 가

    // The hook replaces only the decoding of text that is not UTF-8, so the first message comes
    // through unchanged.
    AnalysisOptions options;
    options.DecodeLegacyText = [](std::span<const std::uint8_t> bytes) {
        return "(" + std::to_string(bytes.size()) + " legacy bytes)";
    };
    const GameAnalysis decoded = AnalyseCommands(TwoPlayers(2000), Section(commands), options);
    EXPECT_EQ(decoded.Chat[0].Text, "gl hf \xED\x95\x9C");
    EXPECT_EQ(decoded.Chat[1].Text, "(2 legacy bytes)");
}

TEST(Analysis, ABrokenSectionGivesWhatWasReadMarked) {
    // Two good commands, then a block at frame 5000 whose right click has two of its nine
    // parameter bytes, so the walk breaks there.
    Bytes section = Section({{10, 0x14, kClickHere}, {4000, 0x14, kClickThere}});
    const Bytes broken = Block(5000, {CommandBytes(0, 0x14, {1, 2})});
    section.insert(section.end(), broken.begin(), broken.end());
    const GameAnalysis game = AnalyseCommands(TwoPlayers(9000), section);
    EXPECT_EQ(game.Players[0].Actions, 2u);
    ASSERT_TRUE(game.IncompleteAt);
    // Frame 5000 at 42 ms is 210000 ms, shown below as "incomplete at 3:30".
    EXPECT_EQ(*game.IncompleteAt, 5000u);
    EXPECT_EQ(game.IncompleteText(), "incomplete at 3:30");
    EXPECT_FALSE(game.Problem.empty());
}

// A damaged file may claim a game of years, or give a command a frame far past the game's end:
// the chart stays small.
TEST(Analysis, AFrameFarPastTheGameKeepsTheChartSmall) {
    // A command at frame 0xFFFFFFF0 raises Frames to that frame when the claimed count is smaller.
    // Either way the chart is capped at kMaxChartBuckets.
    const Bytes section = Section({{10, 0x14, kClickHere}, {0xFFFFFFF0, 0x14, kClickThere}});
    for (const std::uint32_t frames : {2000u, 0xFFFFFFFFu}) {
        const GameAnalysis game = AnalyseCommands(TwoPlayers(frames), section);
        EXPECT_EQ(game.Players[0].Actions, 2u);
        EXPECT_EQ(game.Frames, std::max(frames, 0xFFFFFFF0u));
        EXPECT_LE(game.Players[0].ApmOverTime.size(), kMaxChartBuckets);
        EXPECT_LE(game.Players[1].ApmOverTime.size(), kMaxChartBuckets);
    }
}

// A game whose commands fill several chunks, cut at every length: never a crash, and where the
// cut falls inside the commands, what was read, marked incomplete.
TEST(Analysis, ACutFileGivesWhatWasReadMarked) {
    ReplayDraft draft = TwoPlayerGame(Generation::Modern121);
    draft.commands.clear();
    std::uint32_t total = 0;
    // Adds hotkey blocks three frames apart until the commands fill three chunks, so cuts can land
    // in each chunk.
    for (std::uint32_t i = 0; draft.commands.size() < 3 * kChunkBytes; ++i, ++total) {
        const Bytes block = Block(i * 3, {CommandBytes(0, 0x13, {1, std::uint8_t(i % 10)})});
        draft.commands.insert(draft.commands.end(), block.begin(), block.end());
    }
    const BuiltReplay built = Build(draft);
    const GameAnalysis whole = AnalyseReplay(built.bytes);
    EXPECT_FALSE(whole.IncompleteAt);
    EXPECT_EQ(whole.Players[0].Actions, total);

    const std::size_t commandsAt = built.offsets.at("commands");
    // The offsets mark where the commands and the map size that follows them begin. The cut moves
    // one byte at a time up to 16 bytes into the commands, then 13 at a time.
    const std::size_t mapAt = built.offsets.at("map size");
    // Every byte up to the commands, then enough cuts to fall into every part of every chunk.
    for (std::size_t cut = 0; cut < built.bytes.size(); cut += cut < commandsAt + 16 ? 1 : 13) {
        // The prefix view covers exactly the first cut bytes, with no copy made.
        const std::span<const std::uint8_t> prefix(built.bytes.data(), cut);
        try {
            const GameAnalysis game = AnalyseReplay(prefix);
            // A cut before the map size falls among the commands: fewer actions, marked
            // incomplete, and no winner claimed. A cut at or after it keeps every command and
            // reports the damaged map data in LaterProblem.
            if (cut < mapAt) {
                ASSERT_TRUE(game.IncompleteAt) << cut;
                EXPECT_LT(game.Players[0].Actions, total) << cut;
                EXPECT_EQ(game.IncompleteText().rfind("incomplete at ", 0), 0u);
                EXPECT_NE(game.Facts.Winner.state, WinnerEstimate::State::Known) << cut;
            } else {
                EXPECT_EQ(game.Players[0].Actions, total) << cut;
                EXPECT_FALSE(game.IncompleteAt) << cut;
                EXPECT_NE(game.LaterProblem, "") << cut;  // the map data is cut
            }
        } catch (const ReplayError&) {
            // ReplayError is accepted only when the cut comes before the commands begin.
            EXPECT_LT(cut, commandsAt) << "only a file cut before its commands is refused";
        }
    }
    // A cut after the first chunk of the commands keeps that chunk's commands.
    const GameAnalysis half =
        AnalyseReplay(std::span<const std::uint8_t>(built.bytes.data(), (commandsAt + mapAt) / 2));
    EXPECT_GT(half.Players[0].Actions, 0u);
}

}  // namespace
}  // namespace tallowin::replay
