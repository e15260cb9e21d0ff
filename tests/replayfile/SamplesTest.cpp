// The sample replays give the values their sources state. The samples live beside the project,
// not in it; without them these tests skip.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "replayfile/Analysis.h"
#include "replayfile/ByteOrder.h"
#include "replayfile/Commands.h"
#include "replayfile/Container.h"
#include "replayfile/EntryMapping.h"
#include "replayfile/Header.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace tallowin::replay {
namespace {

// Every test is skipped when the directory named by TALLOWIN_SAMPLE_REPLAYS_DIR does not exist.
class Samples : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kDir)) {
            GTEST_SKIP() << "sample replays not found in " << kDir;
        }
    }

    static std::filesystem::path Path(const char* name) {
        return std::filesystem::path(kDir) / name;
    }

    // The default turns both options on.
    static ReplayFacts Read(const char* name, ReadOptions options = {true, true}) {
        return ReadReplayFile(Path(name), options);
    }

    // If the file cannot be opened, the stream yields nothing and the vector is empty.
    static std::vector<std::uint8_t> Bytes(const char* name) {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static constexpr const char* kDir = TALLOWIN_SAMPLE_REPLAYS_DIR;
};

// The name goes with each failure message, so a mismatch shows which player it came from.
void ExpectPlayer(const ReplayPlayer& p, int slot, const char* name, bool computer,
                  std::uint8_t race, std::uint8_t team) {
    EXPECT_EQ(p.Slot, slot) << name;
    EXPECT_EQ(p.Name, name);
    EXPECT_EQ(p.Computer, computer) << name;
    EXPECT_EQ(p.Race, race) << name;
    EXPECT_EQ(p.TeamByte, team) << name;
}

// Returns the first player with this name, or nullptr if none. The pointer lives only as long as
// `facts`.
const ReplayPlayer* Named(const ReplayFacts& facts, const std::string& name) {
    for (const ReplayPlayer& p : facts.Players) {
        if (p.Name == name) return &p;
    }
    return nullptr;
}

TEST_F(Samples, LegacyThings) {
    const ReplayFacts f = Read("things.rep");
    EXPECT_EQ(f.Format, Generation::Legacy);
    EXPECT_TRUE(f.BroodWar());
    EXPECT_EQ(f.Frames, 894u);
    EXPECT_EQ(f.StartTime, 1477230422u);
    EXPECT_EQ(f.Title, "neiv");
    EXPECT_EQ(f.MapName, "Shadowlands");
    EXPECT_EQ(f.MapWidth, 128);
    EXPECT_EQ(f.MapHeight, 128);
    EXPECT_EQ(f.AvailableSlots, 4);
    EXPECT_EQ(f.Speed, 6);  // Fastest
    EXPECT_EQ(f.GameType, kTopVsBottom);
    EXPECT_EQ(f.GameSubType, 2);
    EXPECT_EQ(f.Host, "neiv");
    // Four players, the computer players among them.
    EXPECT_EQ(f.Players.size(), 4u);
    const ReplayPlayer* neiv = Named(f, "neiv");
    ASSERT_NE(neiv, nullptr);
    EXPECT_FALSE(neiv->Computer);
    EXPECT_EQ(neiv->Race, kReplayZerg);
    EXPECT_EQ(neiv->TeamByte, 1);
    const ReplayPlayer* auriga = Named(f, "Auriga Tribe");
    ASSERT_NE(auriga, nullptr);
    EXPECT_TRUE(auriga->Computer);
}

TEST_F(Samples, ModernScrReplay) {
    const ReplayFacts f = Read("scr_replay.rep");
    EXPECT_EQ(f.Format, Generation::Modern121);
    EXPECT_TRUE(f.BroodWar());
    EXPECT_EQ(f.Frames, 715u);
    EXPECT_EQ(f.StartTime, 1578881288u);
    EXPECT_EQ(f.Title, "u");
    EXPECT_EQ(f.MapWidth, 128);
    EXPECT_EQ(f.MapHeight, 112);
    EXPECT_EQ(f.MapName, "\354\240\2343\354\204\270\352\263\204(Third World) 1.0");  // 제3세계
    EXPECT_EQ(f.GameType, kMelee);
    EXPECT_EQ(f.GameSubType, 1);
    ASSERT_EQ(f.Players.size(), 2u);
    ExpectPlayer(f.Players[0], 0, "u", false, kReplayTerran, 1);
    ExpectPlayer(f.Players[1], 1, "Sargas Tribe", true, kReplayProtoss, 1);
}

TEST_F(Samples, Zlib118ScrOld) {
    const ReplayFacts f = Read("scr_old.rep");
    EXPECT_EQ(f.Format, Generation::Zlib118);
    EXPECT_EQ(f.Players.size(), 2u);
    EXPECT_EQ(f.Title, "u");
    EXPECT_EQ(f.GameType, kFreeForAll);
    EXPECT_EQ(f.GameSubType, 1);
}

TEST_F(Samples, EmptyHasNoCommandsButItsMapData) {
    const ReplayFacts f = Read("empty.rep");  // the map data is decoded and checked too
    EXPECT_EQ(f.Format, Generation::Legacy);
    EXPECT_EQ(f.CommandCount, 0u);
}

// Each fault must be reported the same way under both option sets. CannotOpen is matched by kind
// alone, since its message is not given.
TEST_F(Samples, FilesThatCannotBeRead) {
    struct Case {
        const char* file;
        ReplayError::Kind kind;
        const char* message;
    } cases[] = {
        {"no-chk.rep", ReplayError::Kind::Truncated,
         "the file ends inside the size of the map data"},
        {"not-a-replay.rep", ReplayError::Kind::NotAReplay, "not a StarCraft replay"},
        {"no-such-file.rep", ReplayError::Kind::CannotOpen, nullptr},
    };
    for (const Case& c : cases) {
        for (const ReadOptions options : {ReadOptions{false, false}, ReadOptions{true, true}}) {
            try {
                Read(c.file, options);
                ADD_FAILURE() << c.file << " was read";
            } catch (const ReplayError& e) {
                EXPECT_EQ(e.kind(), c.kind) << c.file;
                if (c.message) {
                    EXPECT_STREQ(e.what(), c.message);
                }
            }
        }
    }
}

TEST_F(Samples, Rep2CommandsInSeveralChunks) {
    const ReplayFacts f = Read("rep2.rep");
    EXPECT_EQ(f.Format, Generation::Modern121);
    EXPECT_EQ(f.CommandCount, 9916u);
}

// Drives the container directly, in the order the parts lie in the file: header, then the command
// size, then the commands. The header is parsed first so that its slot records can be matched to
// command players.
TEST_F(Samples, Bug1FirstCommandBlock) {
    const auto file = Bytes("bug1.rep");
    Container container(file);
    std::array<std::uint8_t, kHeaderBytes> header{};
    container.ReadSection(header, "the header");
    ReplayFacts facts;
    ParseHeader(header, TextOrigin::CodePage, facts);
    const auto commands =
        container.ReadSection(container.ReadSizeSection("the size"), "the commands");
    EXPECT_EQ(container.generation(), Generation::Legacy);

    std::vector<Command> first;
    WalkCommands(commands, [&](const Command& c) {
        // Keeps the first command, then every command with the same frame.
        if (first.empty() || c.Frame == first[0].Frame) first.push_back(c);
    });
    // The block is 54 bytes: selects of 4, 1, 4, 1 and 4 units, then the 0x14, which fill it
    // exactly. (The sample's notes speak of four selects; the block holds five.)
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0].Frame, 104u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first[i].Type, 0x09) << i;
    EXPECT_EQ(first[5].Type, 0x14);
    // Commands name the player by network id, so the slot-6 player's network id must equal the
    // player byte of every command in the block.
    std::int32_t slot6 = -1;
    for (const ReplayPlayer& p : facts.Players) {
        if (p.Slot == 6) slot6 = p.NetworkId;
    }
    for (const Command& c : first) {
        EXPECT_EQ(c.Player, 1);
        EXPECT_EQ(c.Player, slot6);
    }
}

TEST_F(Samples, SbSkipsAThirdPartyTag) {
    const ReplayFacts f = Read("sb.rep");
    // Tags are listed in file order, and a tag the reader does not know is still named.
    EXPECT_EQ(f.Tags, (std::vector<std::string>{"SKIN", "LMTS", "BFIX", "CCLR", "GCFG", "Sbat"}));
}

TEST_F(Samples, RawTrailingChunkStartingWith0x78) {
    const ReplayFacts f = Read("raw_trailing_0x78.rep");
    EXPECT_EQ(f.Format, Generation::Modern121);
    EXPECT_TRUE(f.BroodWar());
    EXPECT_EQ(f.Frames, 30979u);
    EXPECT_EQ(f.GameType, kTopVsBottom);
    EXPECT_EQ(f.GameSubType, 1);
    EXPECT_EQ(f.MapName, "Eclipse 1.3");
    EXPECT_EQ(f.Host, "[z]home");
    ASSERT_EQ(f.Players.size(), 2u);
    ExpectPlayer(f.Players[0], 0, "[z]home", false, kReplayZerg, 1);
    ExpectPlayer(f.Players[1], 1, "IlIIlIlIlIIllII", false, kReplayTerran, 2);
    // The walk reads through to the last, raw chunk, where [z]home's Leave Game command is:
    // the estimate then names the other team.
    EXPECT_TRUE(f.Players[0].Left);
    ASSERT_EQ(f.Winner.state, WinnerEstimate::State::Known);
    EXPECT_EQ(f.Teams[*f.Winner.Team].Number, 2);

    const GameFacts game = MapToGameFacts(f);
    // Length is a fraction of a day: 21 min 41 s is 1301 s out of 86400.
    EXPECT_DOUBLE_EQ(game.Length, (21 * 60 + 41) / 86400.0);
    EXPECT_EQ(game.Map, "Eclipse 1.3");
    EXPECT_EQ(game.GameType, 0);
}

TEST_F(Samples, EveryValidSampleReadsFastAndFully) {
    for (const char* name : {"things.rep", "scr_replay.rep", "scr_old.rep", "empty.rep", "rep2.rep",
                             "bug1.rep", "sb.rep", "raw_trailing_0x78.rep"}) {
        const ReplayFacts fast = Read(name, {false, false});
        const ReplayFacts full = Read(name, {true, true});
        EXPECT_EQ(fast.Players.size(), full.Players.size()) << name;
        EXPECT_EQ(fast.MapName, full.MapName) << name;
        EXPECT_EQ(fast.Format, full.Format) << name;
        // Every command of the samples has a known length.
        EXPECT_NE(full.Winner.Reason.rfind("the commands stop", 0), 0u)
            << name << ": " << full.Winner.Reason;
    }
}

// The analysis against a count made here by the definition: every command of a player but
// keep-alive (0x05) and sync (0x37) is an action; the build list is exactly the player's build,
// train, morph, research and upgrade commands and their cancels, in order, with their ids.
TEST_F(Samples, AnalysisCountsWhatTheCommandsHold) {
    struct Order {
        std::uint32_t frame;
        std::uint8_t type;
        int id;
        bool operator==(const Order&) const = default;
    };
    // The id each build command carries. 0x0C reads bytes 5 and 6, 0x1F, 0x23 and 0x35 read bytes
    // 0 and 1 (low byte first), and 0x30 and 0x32 read byte 0. Cancels give −1, which matches an
    // item with no Id at 1022.
    const auto idOf = [](const Command& c) -> int {
        switch (c.Type) {
            case 0x0C:
                return c.Parameters[5] | c.Parameters[6] << 8;
            case 0x1F:
            case 0x23:
            case 0x35:
                return c.Parameters[0] | c.Parameters[1] << 8;
            case 0x30:
            case 0x32:
                return c.Parameters[0];
            default:
                return -1;
        }
    };
    // Maps each build kind back to the command type it came from, so the analysis list can be
    // compared with the raw walk.
    const std::map<BuildKind, std::uint8_t> typeOfKind = {
        {BuildKind::Build, 0x0C},         {BuildKind::Train, 0x1F},
        {BuildKind::UnitMorph, 0x23},     {BuildKind::BuildingMorph, 0x35},
        {BuildKind::Research, 0x30},      {BuildKind::Upgrade, 0x32},
        {BuildKind::CancelBuild, 0x18},   {BuildKind::CancelMorph, 0x19},
        {BuildKind::CancelTrain, 0x20},   {BuildKind::CancelResearch, 0x31},
        {BuildKind::CancelUpgrade, 0x33}, {BuildKind::CancelAddon, 0x34},
    };
    std::size_t sampleActions = 0;
    for (const char* name : {"things.rep", "scr_replay.rep", "scr_old.rep", "empty.rep", "rep2.rep",
                             "bug1.rep", "sb.rep", "raw_trailing_0x78.rep"}) {
        const auto file = Bytes(name);
        Container container(file);
        std::array<std::uint8_t, kHeaderBytes> header{};
        container.ReadSection(header, "the header");
        const auto commands =
            container.ReadSection(container.ReadSizeSection("the size"), "the commands");
        std::map<int, std::size_t> actions;
        std::map<int, std::vector<Order>> orders;
        WalkCommands(commands, [&](const Command& c) {
            // Counts are keyed by the command's player byte, the network id that 1017 looks up.
            if (c.Type != 0x05 && c.Type != 0x37) ++actions[c.Player];
            if (c.Type == 0x0C || c.Type == 0x1F || c.Type == 0x23 || c.Type == 0x35 ||
                c.Type == 0x30 || c.Type == 0x32 || c.Type == 0x18 || c.Type == 0x19 ||
                c.Type == 0x20 || c.Type == 0x31 || c.Type == 0x33 || c.Type == 0x34) {
                orders[c.Player].push_back({c.Frame, c.Type, idOf(c)});
            }
        });

        // The analysis reads the file again on its own, so both counts come from independent
        // passes over the same commands.
        const GameAnalysis game = AnalyseReplayFile(Path(name));
        EXPECT_FALSE(game.IncompleteAt) << name << ": " << game.Problem;
        std::size_t attributed = 0;
        for (const PlayerAnalysis& p : game.Players) {
            const int id = p.Player.NetworkId;
            EXPECT_EQ(p.Actions, actions[id]) << name << " " << p.Player.Name;
            attributed += p.Actions;
            std::vector<Order> listed;
            for (const BuildOrderItem& item : p.Build) {
                listed.push_back({item.Frame, typeOfKind.at(item.Kind), item.Id ? *item.Id : -1});
            }
            // Both frame order and ids must match. An Order has no gtest printer, hence
            // EXPECT_TRUE.
            EXPECT_TRUE(listed == orders[id]) << name << " " << p.Player.Name;
            EXPECT_LE(p.EffectiveActions, p.Actions);
        }
        sampleActions += attributed;
    }
    EXPECT_GT(sampleActions, 9000u);  // rep2.rep alone holds 9,916 commands
}

TEST_F(Samples, AnalysisOfARealGame) {
    const GameAnalysis game = AnalyseReplayFile(Path("raw_trailing_0x78.rep"));
    ASSERT_EQ(game.Players.size(), 2u);
    // [z]home leaves: the APM counts to the leave, which the winner estimate also saw.
    ASSERT_TRUE(game.Players[0].LeftFrame);
    // The leaver's counting stops at the leave frame, and the other player's runs to the last
    // frame.
    EXPECT_EQ(game.Players[0].EndFrame, *game.Players[0].LeftFrame);
    EXPECT_EQ(game.Players[1].EndFrame, game.Frames);
    ASSERT_EQ(game.Departures.size(), 1u);
    EXPECT_EQ(game.Departures[0].Slot, 0);
    ASSERT_EQ(game.Facts.Winner.state, WinnerEstimate::State::Known);
    for (const PlayerAnalysis& p : game.Players) {
        EXPECT_GT(p.Apm, 30) << p.Player.Name;
        EXPECT_LT(p.Apm, 1000) << p.Player.Name;
        EXPECT_GT(p.Eapm, 0.5 * p.Apm) << p.Player.Name;
        EXPECT_LT(p.Eapm, p.Apm) << p.Player.Name;
        EXPECT_FALSE(p.Build.empty()) << p.Player.Name;
        // One bucket for each BucketFrames frames, from frame 0 through EndFrame. For example,
        // EndFrame 1000 with 100-frame buckets gives 11.
        EXPECT_EQ(p.ApmOverTime.size(), p.EndFrame / game.BucketFrames + 1);
    }
}

}  // namespace
}  // namespace tallowin::replay
