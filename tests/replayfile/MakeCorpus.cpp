// Writes the seed corpus of the replay fuzzer: small synthetic replays of each layout and a few
// typical faults. Run on demand: replayfile_make_corpus <folder>.

#include <fstream>
#include <iostream>

#include "ReplayBuilder.h"

using namespace tallowin::replay;
using namespace tallowin::replay::testing;

namespace {

// Writes the bytes unchanged to dir/name in binary mode.
void Write(const std::string& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Keeps the bytes up to the offset the builder recorded for a part, plus extra bytes into that
// part. An unknown part name makes at throw.
Bytes Cut(const BuiltReplay& built, const char* part, std::size_t extra) {
    const std::size_t end = built.offsets.at(part) + extra;
    return Bytes(built.bytes.begin(), built.bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the folder, is needed; otherwise it prints the usage and exits with
    // code 2.
    if (argc != 2) {
        std::cerr << "usage: replayfile_make_corpus <folder>\n";
        return 2;
    }
    const std::string dir = argv[1];
    const BuiltReplay legacy = Build(TwoPlayerGame(Generation::Legacy));
    const BuiltReplay zlib = Build(TwoPlayerGame(Generation::Zlib118));
    const BuiltReplay modern = Build(TwoPlayerGame(Generation::Modern121));
    Write(dir, "legacy.rep", legacy.bytes);
    Write(dir, "zlib118.rep", zlib.bytes);
    Write(dir, "modern121.rep", modern.bytes);
    Write(dir, "raw_tail_0x78.rep", Build(RawTailGame()).bytes);

    ReplayDraft ffa = TwoPlayerGame(Generation::Legacy);
    // Game type 3 plus a player with a CP949 name, an observer with network id 128 and a computer
    // of race 6. The corpus thus holds code-page names and slots that parsing drops.
    ffa.header.gameType = 3;
    ffa.header.slots.push_back({2, 2, 2, 1, 1, "\xC7\xD1\xB1\xDB"});  // a CP949 name
    ffa.header.slots.push_back({3, 128, 2, 1, 1, "observer"});
    ffa.header.slots.push_back({4, -1, 1, 6, 1, "computer"});
    Write(dir, "legacy_ffa.rep", Build(ffa).bytes);

    ReplayDraft unknownCommand = TwoPlayerGame(Generation::Zlib118);
    // A block holding command code 0x99 is placed ahead of the game's commands.
    const Bytes odd = Block(50, {CommandBytes(0, 0x99, {1, 2})});
    unknownCommand.commands.insert(unknownCommand.commands.begin(), odd.begin(), odd.end());
    Write(dir, "unknown_command.rep", Build(unknownCommand).bytes);

    ReplayDraft noCommands = TwoPlayerGame(Generation::Legacy);
    // A replay with an empty commands section.
    noCommands.commands.clear();
    Write(dir, "no_commands.rep", Build(noCommands).bytes);

    // Cuts 40 bytes into the map section and 12 bytes into the tags, so reads end partway through
    // a section.
    Write(dir, "legacy_cut_in_map.rep", Cut(legacy, "map", 40));
    Write(dir, "modern_cut_in_tags.rep", Cut(modern, "tags", 12));
    Bytes badChecksum = zlib.bytes;
    // Flipping a bit at the header's offset, as in the identity test, gives a header the reader
    // refuses.
    badChecksum[zlib.offsets.at("header")] ^= 1;
    Write(dir, "bad_checksum.rep", badChecksum);

    DclWriter backwards(6);
    backwards.Literal('a');
    // After one literal, a copy from distance 5 points before the start of the output, so Explode
    // must refuse the stream.
    backwards.Copy(30, 5);
    Write(dir, "dcl_stream.bin", backwards.End());
    // Only the bytes ahead of the header's offset remain.
    Write(dir, "id_only.rep", Cut(modern, "header", 0));
    Write(dir, "not_a_replay.txt", Text("This is not a replay at all.\n"));
    return 0;
}
