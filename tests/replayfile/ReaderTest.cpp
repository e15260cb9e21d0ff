// Reading whole synthetic replays: the three layouts and the faults a damaged or hostile file
// can hold.

#include "replayfile/ReplayReader.h"

#include <gtest/gtest.h>

#include <string>

#include "ReplayBuilder.h"
#include "replayfile/ReplayError.h"

namespace tallowin::replay {
namespace {

using namespace testing;
using Kind = ReplayError::Kind;

// The kind and text of the ReplayError that a read throws, so a test can compare both at once.
struct Failure {
    Kind kind;
    std::string message;
};

// Runs the whole read and hands back what its ReplayError held. If the read succeeds, it records a
// non-fatal gtest failure and returns an empty Failure, so the test is already marked failed. The
// default turns both reading options on.
Failure ReadFailure(const Bytes& file, ReadOptions options = {true, true}) {
    try {
        ReadReplay(file, options);
    } catch (const ReplayError& e) {
        return {e.kind(), e.what()};
    }
    ADD_FAILURE() << "the file was read";
    return {};
}

// Overwrites four bytes that already exist, low byte first: 0x12345678 becomes 78 56 34 12. There
// is no bounds check, so at + 4 must not pass the end.
void PutU32At(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
}

// Rewrites a size section, checksum included, so that only the size it states is a lie.
Bytes WithSize(const BuiltReplay& built, const char* part, std::uint32_t size) {
    // The new size goes through Section, so its checksum matches the new value. The section holds
    // four raw bytes and comes to 16 bytes, the same as the size section Build wrote. Copying it
    // over the old one therefore leaves every later offset in place.
    Bytes value;
    PutU32(value, size);
    const Bytes section = Section(value, Coding::Raw);
    Bytes bytes = built.bytes;
    std::copy(section.begin(), section.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(built.offsets.at(part)));
    return bytes;
}

TEST(ReadReplay, ReadsEachLayout) {
    struct Case {
        Generation layout;
        std::vector<std::string> tags;
    } cases[] = {
        {Generation::Legacy, {}},
        {Generation::Zlib118, {}},
        {Generation::Modern121, {"LMTS", "Xtra"}},
    };
    // Each layout is read twice, once with both options off and once with both on. The plain facts
    // must not depend on the options.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        const BuiltReplay built = Build(TwoPlayerGame(c.layout));
        for (const ReadOptions options : {ReadOptions{false, false}, ReadOptions{true, true}}) {
            const ReplayFacts facts = ReadReplay(built.bytes, options);
            EXPECT_EQ(facts.Format, c.layout);
            EXPECT_EQ(facts.MapName, "Lost Temple");
            ASSERT_EQ(facts.Players.size(), 2u);
            EXPECT_EQ(facts.Players[0].Name, "Alpha");
            EXPECT_EQ(facts.Players[1].Name, "Bravo");
            EXPECT_EQ(facts.Tags, c.tags);
            ASSERT_EQ(facts.Teams.size(), 2u);
            if (options.EstimateWinner) {
                // Three commands: the block at frame 10 holds a select and a train, and the block
                // at frame 900 holds Bravo's leave.
                EXPECT_EQ(facts.CommandCount, 3u);
                EXPECT_EQ(facts.Winner.state, WinnerEstimate::State::Known);
                EXPECT_EQ(facts.Winner.Team, 0u);  // Bravo's team left
            } else {
                EXPECT_EQ(facts.Winner.state, WinnerEstimate::State::NotEstimated);
                // Without the estimate, the count is expected to be absent or zero.
                EXPECT_FALSE(facts.CommandCount);
            }
        }
    }
}

TEST(ReadReplay, LongNamesOfTheNamesSectionReplaceTheHeaderOnes) {
    ReplayDraft draft = TwoPlayerGame(Generation::Zlib118);
    // The header's name field is 25 bytes, so only the 96-byte names record can carry this longer
    // name.
    draft.names = PlayerNames({{0, "A name longer than twenty-five bytes"}, {1, ""}});
    const ReplayFacts facts = ReadReplay(Build(draft).bytes);
    EXPECT_EQ(facts.Players[0].Name, "A name longer than twenty-five bytes");
    EXPECT_EQ(facts.Players[1].Name, "Bravo");  // an empty record keeps the header's name
}

TEST(ReadReplay, ChunkAsLongAsItsDataIsRawWhateverItsFirstByte) {
    const BuiltReplay built = Build(RawTailGame());
    // The commands section ends in its 8-byte raw chunk, and the 4-byte length comes before it. So
    // "map size" minus 12 is the start of that length field, and 4 bytes later the data starts.
    const std::size_t tailChunk = built.offsets.at("map size") - 12;
    ASSERT_EQ(built.bytes[tailChunk], 8);  // stored length 8: raw
    ASSERT_EQ(built.bytes[tailChunk + 4], 0x78);
    const ReplayFacts facts = ReadReplay(built.bytes, {true, true});
    // 909 one-command blocks, plus one block of two, plus the leave block, make 912.
    EXPECT_EQ(facts.CommandCount, 912u);
    EXPECT_TRUE(facts.Players[1].Left);  // the leave is in the raw chunk
}

TEST(ReadReplay, EmptyCommandsSectionIsAbsent) {
    ReplayDraft draft = TwoPlayerGame(Generation::Legacy);
    draft.commands.clear();
    const BuiltReplay built = Build(draft);
    // Build writes no commands section when there are no commands, so the next part starts where
    // the commands would have.
    EXPECT_EQ(built.offsets.at("commands"), built.offsets.at("map size"));
    const ReplayFacts facts = ReadReplay(built.bytes, {true, true});
    EXPECT_EQ(facts.CommandCount, 0u);
}

TEST(ReadReplay, RefusesWhatIsNotAReplay) {
    Bytes wrongId = Section(Text("xxRS"), Coding::Raw);
    Bytes badIdChecksum = Section(Text("reRS"), Coding::Raw);
    // Flipping a bit of the checksum leaves the id text right, so only the checksum can reject
    // this file.
    badIdChecksum[0] ^= 1;
    // Empty, plain text, a well-formed section with the wrong id, the right id with a bad
    // checksum, and 16 zero bytes (the length of an id section): each must give the same kind and
    // the same message.
    const Bytes cases[] = {
        {}, Text("This is definitely not a replay file!\n"), wrongId, badIdChecksum, Bytes(16, 0),
    };
    for (const Bytes& file : cases) {
        const Failure f = ReadFailure(file);
        EXPECT_EQ(f.kind, Kind::NotAReplay);
        EXPECT_EQ(f.message, "not a StarCraft replay");
    }
}

TEST(ReadReplay, TruncatedFileNamesThePartItEndsIn) {
    const BuiltReplay built = Build(TwoPlayerGame(Generation::Modern121));
    const auto at = [&](const char* part) { return built.offsets.at(part); };
    struct Case {
        std::size_t length;
        const char* message;
    } cases[] = {
        {at("header") - 2, "the file ends inside the replay id"},
        {at("header"), "the file ends before the header"},
        {at("header") + 20, "the file ends inside the header"},
        {at("commands") + 9, "the file ends inside the commands"},
        {at("map size"), "the file ends before the size of the map data"},
        {at("map") + 100, "the file ends inside the map data"},
        {at("names") + 30, "the file ends inside the player names"},
        {at("tags") + 5, "the file ends inside a tagged section"},
        {at("tags") + 12, "the file ends inside the tagged section \"LMTS\""},
    };
    for (const Case& c : cases) {
        const Bytes cut(built.bytes.begin(),
                        built.bytes.begin() + static_cast<std::ptrdiff_t>(c.length));
        // The fast read must report a cut file in the same words as the full read.
        for (const ReadOptions options : {ReadOptions{false, false}, ReadOptions{true, true}}) {
            const Failure f = ReadFailure(cut, options);
            EXPECT_EQ(f.kind, Kind::Truncated) << c.message;
            EXPECT_EQ(f.message, c.message);
        }
    }
}

TEST(ReadReplay, DamagedSectionsAreRefused) {
    const BuiltReplay modern = Build(TwoPlayerGame(Generation::Modern121));
    const BuiltReplay legacy = Build(TwoPlayerGame(Generation::Legacy));
    const auto patched = [](const BuiltReplay& built, const char* part, std::size_t offset,
                            std::uint32_t value) {
        Bytes bytes = built.bytes;
        PutU32At(bytes, built.offsets.at(part) + offset, value);
        return bytes;
    };
    // Offsets inside a section: +0 checksum, +4 chunk count, +8 first chunk's length, +12 data.
    Bytes flippedData = modern.bytes;
    // Header chunk data starts at +12, so this damages byte 40 of the compressed stream. The
    // reader must report a failed decompression, not a checksum mismatch.
    flippedData[modern.offsets.at("header") + 12 + 40] ^= 0xFF;
    struct Case {
        const char* name;
        Bytes file;
        Kind kind;
        const char* message;
    } cases[] = {
        {"checksum", patched(modern, "header", 0, 0x12345678), Kind::Damaged,
         "the file is damaged: the checksum of the header does not match"},
        {"compressed data", flippedData, Kind::Damaged,
         "the file is damaged: the header does not decompress"},
        {"chunk count too high", patched(modern, "map", 4, 4), Kind::Damaged,
         "the file is damaged: the number of chunks of the map data does not match its size"},
        {"chunk count huge", patched(modern, "map", 4, 0xFFFFFFFF), Kind::Damaged,
         "the file is damaged: the number of chunks of the map data does not match its size"},
        {"chunk longer than the file", patched(modern, "map", 8, 0x7FFFFFFF), Kind::Truncated,
         "the file ends inside the map data"},
        {"chunk longer than its data", patched(legacy, "command size", 8, 5), Kind::Damaged,
         "the file is damaged: a chunk of the size of the commands is longer than the data it "
         "holds"},
        {"size beyond any replay", WithSize(modern, "map size", 0xFFFFFFF0), Kind::Damaged,
         "the file is damaged: the size given for the map data is more than a replay can hold"},
        {"commands beyond any replay", WithSize(modern, "command size", 0xFFFFFFF0), Kind::Damaged,
         "the file is damaged: the size given for the commands is more than a replay can hold"},
        {"size the file cannot hold", WithSize(modern, "map size", kMaxSectionBytes), Kind::Damaged,
         "the file is damaged: the number of chunks of the map data does not match its size"},
        {"tags offset before the map", patched(modern, "id", 16, 40), Kind::Damaged,
         "the file is damaged: the offset of the tagged sections points outside their place"},
    };
    for (const Case& c : cases) {
        const Failure f = ReadFailure(c.file);
        EXPECT_EQ(f.kind, c.kind) << c.name;
        EXPECT_EQ(f.message, c.message) << c.name;
    }
}

// A declared size whose chunk table the file cannot hold is refused before any buffer for it
// exists: 4096 chunks need at least 16 KB of chunk lengths.
TEST(ReadReplay, ChunkTableIsCheckedAgainstTheFileBeforeAllocating) {
    const BuiltReplay built = Build(TwoPlayerGame(Generation::Modern121));
    Bytes file = WithSize(built, "map size", kMaxSectionBytes);
    // The chunk count is made to agree with the size, so the only thing left to catch is that the
    // table of chunk lengths runs past the file.
    PutU32At(file, built.offsets.at("map") + 4, kMaxSectionBytes / kChunkBytes);
    const Failure f = ReadFailure(file);
    EXPECT_EQ(f.kind, Kind::Truncated);
    EXPECT_EQ(f.message, "the file ends inside the map data");
}

// Makes a legacy file whose commands section is a single chunk with the given bytes. The checksum
// field is 0, and the stated command size is `size`. Because the draft has no commands, "map size"
// marks the splice point: the file is copied up to it, the new section goes in, and the rest of
// the file follows.
Bytes LegacyWithCommandChunk(const Bytes& chunk, std::size_t size) {
    ReplayDraft draft = TwoPlayerGame(Generation::Legacy);
    draft.commands.clear();
    BuiltReplay built = Build(draft);
    Bytes section;
    PutU32(section, 0);
    PutU32(section, 1);
    PutU32(section, static_cast<std::uint32_t>(chunk.size()));
    section.insert(section.end(), chunk.begin(), chunk.end());
    const Bytes withSize = WithSize(built, "command size", static_cast<std::uint32_t>(size));
    Bytes file(withSize.begin(),
               withSize.begin() + static_cast<std::ptrdiff_t>(built.offsets.at("map size")));
    file.insert(file.end(), section.begin(), section.end());
    file.insert(file.end(),
                built.bytes.begin() + static_cast<std::ptrdiff_t>(built.offsets.at("map size")),
                built.bytes.end());
    return file;
}

TEST(ReadReplay, BrokenImplodedChunksAreRefused) {
    const auto stream = [](auto write) {
        DclWriter w(6);
        write(w);
        return w.End();
    };
    Bytes ascii = stream([](DclWriter& w) { w.Literal('a'); });
    // The first byte of a DCL stream is its mode, and DclWriter writes 0 there, so setting it to 1
    // asks for a mode the reader must refuse.
    ascii[0] = 1;
    struct Case {
        const char* name;
        Bytes chunk;
        Kind kind;
        const char* message;
    } cases[] = {
        {"distance before the start", stream([](DclWriter& w) {
             w.Literal('a');
             // After one literal, a copy from distance 2 reaches one byte before the chunk's
             // start.
             w.Copy(20, 2);
         }),
         Kind::Damaged,
         "the file is damaged: a chunk of the commands copies from before its start"},
        {"short", stream([](DclWriter& w) {
             w.Literal('a');
             // One literal plus a 10-byte copy gives 11 bytes, against the 100 that
             // LegacyWithCommandChunk states.
             w.Copy(10, 1);
         }),
         Kind::Damaged,
         "the file is damaged: a chunk of the commands holds fewer bytes than it should"},
        {"long", stream([](DclWriter& w) {
             w.Literal('a');
             // One literal plus 200 copied bytes gives 201, more than the 100 stated.
             w.Copy(200, 1);
         }),
         Kind::Damaged,
         "the file is damaged: a chunk of the commands holds more bytes than it should"},
        {"ascii mode", ascii, Kind::Unsupported,
         "the commands uses a compression mode this reader does not know"},
    };
    for (const Case& c : cases) {
        const Failure f = ReadFailure(LegacyWithCommandChunk(c.chunk, 100));
        EXPECT_EQ(f.kind, c.kind) << c.name;
        EXPECT_EQ(f.message, c.message) << c.name;
    }
}

TEST(ReadReplay, FastReadingStillWalksTheSkippedSections) {
    const BuiltReplay built = Build(TwoPlayerGame(Generation::Legacy));
    Bytes file = built.bytes;
    // Only map bytes change and the chunk lengths stay intact. The fast read can still step over
    // the map, but with the second option on the same damage must be reported.
    file[built.offsets.at("map") + 20] ^= 0xFF;  // inside the map data, not at its lengths
    EXPECT_NO_THROW(ReadReplay(file, {false, false}));
    EXPECT_EQ(ReadFailure(file, {false, true}).kind, Kind::Damaged);
}

}  // namespace
}  // namespace tallowin::replay
