#pragma once

// Builds replay files byte by byte for the tests and the fuzzing corpus, so that every layout and
// every fault can be shown on a small file.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "replayfile/Container.h"

namespace tallowin::replay::testing {

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& out, std::uint16_t value);
void PutU32(Bytes& out, std::uint32_t value);
Bytes Text(std::string_view text);

// Writes PKWARE DCL streams in binary mode, token by token, without checking what it is told:
// the tests use it for valid streams and for broken ones.
class DclWriter final {
public:
    explicit DclWriter(unsigned dictionaryBits, unsigned mode = 0);
    void Literal(std::uint8_t byte);
    void Copy(unsigned length, unsigned distance);  // length 2..518
    Bytes End();                                    // the end-of-stream code, then the bytes

private:
    void Bits(unsigned value, unsigned count);
    void Code(unsigned code, unsigned length);

    Bytes out_;
    std::uint32_t pending_ = 0;
    unsigned pendingBits_ = 0;
    unsigned dictionaryBits_;
};

// A greedy implode: good enough to make small sections that really are compressed.
Bytes Implode(std::span<const std::uint8_t> data, unsigned dictionaryBits = 6);
Bytes ZlibCompress(std::span<const std::uint8_t> data);
std::uint32_t SectionChecksum(std::span<const std::uint8_t> data);

enum class Coding { Raw, Zlib, Dcl };
// A section: checksum, chunk count, then each 8192-byte chunk compressed with `coding`, or raw
// when compression would not make it shorter.
Bytes Section(std::span<const std::uint8_t> data, Coding coding);

struct SlotDraft {
    int slot = 0;
    std::int32_t networkId = 0;
    std::uint8_t type = 2;  // 1 computer, 2 human
    std::uint8_t race = 0;  // replay code: 0 Zerg, 1 Terran, 2 Protoss
    std::uint8_t team = 1;
    std::string name;
};

struct HeaderDraft {
    std::uint8_t engine = 1;
    std::uint32_t frames = 1000;
    std::uint32_t startTime = 1'000'000'000;
    Bytes title = Text("title");
    Bytes host = Text("host");
    Bytes map = Text("map");
    std::uint16_t width = 128;
    std::uint16_t height = 96;
    std::uint8_t availableSlots = 2;
    std::uint8_t speed = 6;
    std::uint16_t gameType = 2;
    std::uint16_t subType = 1;
    std::vector<SlotDraft> slots;
};

std::array<std::uint8_t, 633> MakeHeader(const HeaderDraft& draft);

// A command block: frame, byte count, then the commands (player, type, parameters).
Bytes Block(std::uint32_t frame, const std::vector<Bytes>& commands);
Bytes CommandBytes(std::uint8_t player, std::uint8_t type, const Bytes& parameters = {});

struct ReplayDraft {
    Generation layout = Generation::Modern121;
    HeaderDraft header;
    Bytes commands;
    Bytes map = Text(std::string_view("VER \x02\x00\x00\x00 and some map bytes", 27));
    std::optional<Bytes> names;  // the 1152-byte player names section (not for legacy files)
    std::vector<std::pair<std::string, Bytes>> tags;  // 1.21 only; each body stored as given
};

struct BuiltReplay {
    Bytes bytes;
    // Where each part starts: "id", "header", "command size", "commands", "map size", "map",
    // "names", "tags", "end".
    std::map<std::string, std::size_t> offsets;
};

BuiltReplay Build(const ReplayDraft& draft);

// A 1152-byte names section with these names in these slots.
Bytes PlayerNames(const std::vector<std::pair<int, std::string>>& names);

// A small, valid replay of each layout with two human players; the second leaves.
ReplayDraft TwoPlayerGame(Generation layout);

// A 1.21 game whose commands fill one chunk and end in an 8-byte chunk that no compression can
// shrink, so it is stored raw, and whose first byte, 0x78, is the one that starts a zlib stream.
// That last chunk holds the second player's Leave Game command.
ReplayDraft RawTailGame();

}  // namespace tallowin::replay::testing
