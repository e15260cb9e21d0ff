/*
 * Checks the identity key that ReadReplayHeader and ReadReplay derive from a replay's header.
 * Games that differ in start time, frames, map, a name, a race, slot order or their players get
 * distinct keys. Title, host, speed, map colour codes, observers, commands and the names section
 * leave the key unchanged. The header read alone gives the key when later sections are cut, and it
 * refuses a bad checksum or short input. A fixture fills a folder with replays in three layouts, a
 * cut file and a text file, then each file is read and copied under another name. The test checks
 * that only copies share a key, and GameIdentityDigest turns a key into 16 lowercase hex
 * characters.
 */
#include "replayfile/GameIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "ReplayBuilder.h"
#include "replayfile/FactsFormat.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"
#include "support/TempFolder.h"

namespace tallowin::replay {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Builds the draft into bytes and reads only the header to get its key.
std::string KeyOf(const ReplayDraft& draft) {
    return ReadReplayHeader(Build(draft).bytes).IdentityKey;
}

TEST(GameIdentity, GamesDifferingInOneFieldDifferAndOtherFieldsDoNotCount) {
    const ReplayDraft base = TwoPlayerGame(Generation::Modern121);
    const std::string baseKey = KeyOf(base);
    ASSERT_FALSE(baseKey.empty());

    using Change = void (*)(ReplayDraft&);
    const std::map<std::string, Change> different = {
        {"start time", [](ReplayDraft& d) { d.header.startTime += 1; }},
        {"frames", [](ReplayDraft& d) { d.header.frames += 1; }},
        {"map", [](ReplayDraft& d) { d.header.map = Text("Lost Temple 2"); }},
        {"a name", [](ReplayDraft& d) { d.header.slots[1].name = "bravo"; }},
        {"a race", [](ReplayDraft& d) { d.header.slots[0].race = 1; }},
        {"slot order",
         [](ReplayDraft& d) { std::swap(d.header.slots[0].slot, d.header.slots[1].slot); }},
        {"a third player",
         [](ReplayDraft& d) {
             d.header.slots.push_back({2, 2, 2, 1, 1, "Charlie"});
         }},
        {"a computer",
         [](ReplayDraft& d) {
             // Network id -1 with 1 in the third field marks a computer, as the computer slot in
             // the header test shows.
             d.header.slots.push_back({2, -1, 1, 1, 1, "Computer"});
         }},
    };
    // The set starts with the base key, so a change whose key matches the base or an earlier
    // change fails the insert.
    std::set<std::string> keys{baseKey};
    for (const auto& [name, change] : different) {
        ReplayDraft draft = base;
        change(draft);
        const std::string key = KeyOf(draft);
        EXPECT_NE(key, baseKey) << name;
        EXPECT_TRUE(keys.insert(key).second) << name << " gives the key of another change";
        // The digest must tell these keys apart as well.
        EXPECT_NE(GameIdentityDigest(key), GameIdentityDigest(baseKey)) << name;
    }

    const std::map<std::string, Change> same = {
        {"title", [](ReplayDraft& d) { d.header.title = Text("another title"); }},
        {"host", [](ReplayDraft& d) { d.header.host = Text("someone"); }},
        {"speed", [](ReplayDraft& d) { d.header.speed = 4; }},
        {"colour codes of the map", [](ReplayDraft& d) { d.header.map = Text("\x06Lost Temple"); }},
        {"an observer",
         [](ReplayDraft& d) {
             // Network id 128 marks an observer, which header parsing drops, so it does not enter
             // the key.
             d.header.slots.push_back({2, 128, 2, 0, 1, "Obs"});
         }},
        {"commands", [](ReplayDraft& d) { d.commands = Block(5, {}); }},
        {"longer names section",
         [](ReplayDraft& d) {
             d.names = PlayerNames({{0, "Alpha the longest name of them all"}, {1, "Bravo"}});
         }},
    };
    for (const auto& [name, change] : same) {
        ReplayDraft draft = base;
        change(draft);
        EXPECT_EQ(KeyOf(draft), baseKey) << name;
        // The full read must give the same key as the header read for each change that does not
        // count.
        EXPECT_EQ(ReadReplay(Build(draft).bytes).IdentityKey, baseKey) << name;
    }
}

TEST(GameIdentity, TheHeaderAloneGivesItEvenWhenTheRestIsDamaged) {
    const BuiltReplay built = Build(TwoPlayerGame(Generation::Zlib118));
    const std::string key = ReadReplay(built.bytes).IdentityKey;
    // Cuts three bytes into the commands section, well past the header.
    Bytes cut(built.bytes.begin(),
              built.bytes.begin() + static_cast<std::ptrdiff_t>(built.offsets.at("commands") + 3));
    EXPECT_THROW(ReadReplay(cut), ReplayError);
    // The header read never looks at commands, so the cut file still gives the full key.
    EXPECT_EQ(ReadReplayHeader(cut).IdentityKey, key);

    Bytes spoilt = built.bytes;
    spoilt[built.offsets.at("header")] ^= 1;  // the header's stored checksum
    EXPECT_THROW(ReadReplayHeader(spoilt), ReplayError);
    // A file cut to its first 40 bytes and text that is no replay must both be refused by the
    // header read.
    const Bytes shortHeader(built.bytes.begin(), built.bytes.begin() + 40);
    EXPECT_THROW(ReadReplayHeader(shortHeader), ReplayError);
    EXPECT_THROW(ReadReplayHeader(Text("not a replay at all")), ReplayError);
}

// A folder of replays as a player keeps them: games of each layout that differ in one fact or
// another, one that only its header can give, and a file that is no replay at all.
class FolderIdentity : public ::testing::Test {
protected:
    // Writes 15 games, 5 changes in each of 3 layouts, then a raw-tail game, a game cut inside its
    // commands and a text file, all with .rep names.
    void SetUp() override {
        fs::create_directories(dir_);
        const Generation layouts[] = {Generation::Legacy, Generation::Zlib118,
                                      Generation::Modern121};
        using Change = void (*)(ReplayDraft&);
        const Change changes[] = {
            [](ReplayDraft&) {},
            [](ReplayDraft& d) { d.header.startTime += 60; },
            [](ReplayDraft& d) { d.header.map = Text("Lost Temple"); },
            [](ReplayDraft& d) { d.header.slots[1].name = "Charlie"; },
            [](ReplayDraft& d) { d.header.slots[0].race = 1; },
        };
        int n = 0;
        for (const Generation layout : layouts) {
            for (const Change change : changes) {
                ReplayDraft draft = TwoPlayerGame(layout);
                // n counts the files written so far, 0 to 14, so every game gets its own frame
                // count and no two files share a key, even across layouts.
                draft.header.frames += static_cast<std::uint32_t>(n);  // each layout its own games
                change(draft);
                Write("game " + std::to_string(++n) + ".rep", Build(draft).bytes);
            }
        }
        ReplayDraft rawTail = RawTailGame();
        rawTail.header.startTime += 3600;  // not the first game of the loop in another layout
        Write("raw tail.rep", Build(rawTail).bytes);
        // Cut inside its commands: the full read refuses it, the header read does not.
        ReplayDraft cutDraft = TwoPlayerGame(Generation::Modern121);
        cutDraft.header.frames = 7;
        const BuiltReplay cut = Build(cutDraft);
        // Keeps three bytes past the start of the commands, as in the header test.
        Write("cut.rep", Bytes(cut.bytes.begin(),
                               cut.bytes.begin() +
                                   static_cast<std::ptrdiff_t>(cut.offsets.at("commands") + 3)));
        Write("not-a-replay.rep", Text("not a replay at all"));
    }

    // Binary mode writes the bytes unchanged on every platform.
    void Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // temp_ is declared before dir_, so it is built first and dir_ can use its path.
    test::TempFolder temp_;
    const fs::path dir_ = temp_.path() / "replays";
};

TEST_F(FolderIdentity, CopiesUnderOtherNamesShareItAndDifferentGamesDoNot) {
    std::map<std::string, std::string> keyOwner;
    int readable = 0;
    // Only dir_ is listed, and copies go to its parent folder, so the loop never meets its own
    // copies.
    for (const auto& item : fs::directory_iterator(dir_)) {
        if (item.path().extension() != ".rep") continue;
        const std::string name = item.path().filename().string();
        ReplayFacts full;
        try {
            // When the full read fails, the header read is tried with its error ignored and the
            // file is skipped. Only fully readable files are counted and keyed.
            full = ReadReplayFile(item.path());
        } catch (const ReplayError&) {
            // What the full read refuses may still have a sound header; a header the header
            // read refuses is refused by the full read too.
            try {
                ReadReplayHeaderFile(item.path());
            } catch (const ReplayError&) {
            }
            continue;
        }
        ++readable;
        const std::string key = ReadReplayHeaderFile(item.path()).IdentityKey;
        EXPECT_EQ(full.IdentityKey, key) << name;

        // The copy gets a new name and an upper-case extension, and neither may change the key.
        const fs::path copy = temp_.path() / ("copy of " + name + ".REP");
        fs::copy_file(item.path(), copy);
        EXPECT_EQ(ReadReplayHeaderFile(copy).IdentityKey, key) << name;

        // emplace fails when the key already has an owner, and the message then names both files.
        const auto [owner, fresh] = keyOwner.emplace(key, name);
        EXPECT_TRUE(fresh) << name << " has the identity of " << owner->second;
    }
    // At least five files must read fully, so the checks ran on enough games.
    EXPECT_GE(readable, 5);
    for (const char* broken : {"not-a-replay.rep", "no-such-file.rep"})
        EXPECT_THROW(ReadReplayHeaderFile(dir_ / broken), ReplayError) << broken;
}

TEST(FactsToJson, PrintsTheIdentityDigest) {
    const ReplayFacts facts = ReadReplay(Build(TwoPlayerGame(Generation::Legacy)).bytes);
    const std::string digest = GameIdentityDigest(facts.IdentityKey);
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(FactsToJson("game.rep", facts).find(R"("identity":")" + digest + R"(")"),
              std::string::npos);
}

}  // namespace
}  // namespace tallowin::replay
