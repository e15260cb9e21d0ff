/*
 * Builds synthetic replay files byte by byte: little-endian writers, a PKWARE DCL bit writer with
 * a greedy implode, zlib compression, and sections made of checksum, chunk count and
 * length-prefixed chunks. MakeHeader, Block, CommandBytes and PlayerNames make the raw bytes of
 * each part. Build then lays the parts out in file order (id, 1.21 tags offset, header, command
 * size, commands, map size, map, names, tags) and records where each starts. The tags offset is
 * written as 0 and patched once the tags' place is known. TwoPlayerGame and RawTailGame give the
 * drafts the tests start from.
 */
#include "ReplayBuilder.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace tallowin::replay::testing {
namespace {

// The code lengths of the two fixed DCL prefix codes, in symbol order.
std::vector<unsigned> LengthCodeLengths() {
    return {2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
}

// 1 + 2 + 4 + 15 + 26 + 16 = 64 distance codes, one for each value of a distance's high bits.
std::vector<unsigned> DistanceCodeLengths() {
    std::vector<unsigned> lengths;
    for (auto [count, length] :
         {std::pair{1u, 2u}, {2u, 4u}, {4u, 5u}, {15u, 6u}, {26u, 7u}, {16u, 8u}}) {
        lengths.insert(lengths.end(), count, length);
    }
    return lengths;
}

struct PrefixCode {
    unsigned code;
    unsigned length;
};

// Gives codes in order of length, then symbol, and shifts left whenever the length grows. With
// lengths {2, 3, 3, 3, …}, symbol 0 gets 00, then symbols 1 to 3 get 010, 011 and 100. Lengths
// above 8 get no code.
std::vector<PrefixCode> CanonicalCodes(const std::vector<unsigned>& lengths) {
    std::vector<PrefixCode> codes(lengths.size());
    unsigned code = 0;
    unsigned previous = 0;
    for (unsigned length = 1; length <= 8; ++length) {
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] != length) continue;
            code <<= length - previous;
            previous = length;
            codes[s] = {code++, length};
        }
    }
    return codes;
}

// Function-local statics, so each table is built once, on first use.
const std::vector<PrefixCode>& LengthCodes() {
    static const auto codes = CanonicalCodes(LengthCodeLengths());
    return codes;
}

const std::vector<PrefixCode>& DistanceCodes() {
    static const auto codes = CanonicalCodes(DistanceCodeLengths());
    return codes;
}

// Symbol 0 covers length 3 and symbol 1 covers length 2, so the table is not in increasing order.
// Symbol 15 with 8 extra bits covers 264 to 519, and 519 is the end marker.
constexpr unsigned kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
constexpr unsigned kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

void PutBytes(Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Text longer than the field is cut. Field bytes past the text keep their earlier value, which is
// zero in MakeHeader and PlayerNames.
void PutField(std::span<std::uint8_t> field, std::span<const std::uint8_t> text) {
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

}  // namespace

void PutU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The stream starts with the mode byte, then the dictionary size in bits.
DclWriter::DclWriter(unsigned dictionaryBits, unsigned mode) : dictionaryBits_(dictionaryBits) {
    out_.push_back(static_cast<std::uint8_t>(mode));
    out_.push_back(static_cast<std::uint8_t>(dictionaryBits));
}

// Bits are packed from the lowest up, and each byte goes out as soon as 8 bits are pending.
void DclWriter::Bits(unsigned value, unsigned count) {
    for (unsigned b = 0; b < count; ++b) {
        pending_ |= ((value >> b) & 1u) << pendingBits_;
        if (++pendingBits_ == 8) {
            out_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

// Prefix codes go out from their highest bit down, with each bit inverted.
void DclWriter::Code(unsigned code, unsigned length) {
    for (unsigned b = length; b-- > 0;) Bits(((code >> b) & 1u) ^ 1u, 1);
}

void DclWriter::Literal(std::uint8_t byte) {
    Bits(0, 1);
    Bits(byte, 8);
}

// Finds the symbol whose range [base, base + 2^extra) holds the length. For example, 20 falls in
// symbol 10 (16 to 23) with extra bits 4. The distance is then sent as d = distance − 1: its high
// bits as a prefix code, its low bits raw. Length 2 uses 2 low bits, other lengths use
// dictionaryBits_. DistanceCodes().at throws when d's high bits pass 63.
void DclWriter::Copy(unsigned length, unsigned distance) {
    Bits(1, 1);
    unsigned symbol = 0;
    while (!(length >= kLengthBase[symbol] &&
             length < kLengthBase[symbol] + (1u << kLengthExtra[symbol]))) {
        ++symbol;
    }
    Code(LengthCodes()[symbol].code, LengthCodes()[symbol].length);
    Bits(length - kLengthBase[symbol], kLengthExtra[symbol]);
    // The end marker carries no distance, which is why End can pass 0.
    if (length == 519) return;
    const unsigned lowBits = length == 2 ? 2 : dictionaryBits_;
    const unsigned d = distance - 1;
    const PrefixCode& high = DistanceCodes().at(d >> lowBits);
    Code(high.code, high.length);
    Bits(d & ((1u << lowBits) - 1u), lowBits);
}

// The bit state is reset, but out_ keeps the stream and is returned by value.
Bytes DclWriter::End() {
    Copy(519, 0);
    if (pendingBits_ > 0) out_.push_back(static_cast<std::uint8_t>(pending_));
    pending_ = 0;
    pendingBits_ = 0;
    return out_;
}

// Greedy: at each position it tries every distance back to min(i, reach) and keeps the longest
// match, up to 518 bytes. With 6 dictionary bits the reach is 4096, the largest distance the 64
// codes and 6 low bits can encode. A length-2 match is only taken within 256 bytes, because its
// distance has just 2 low bits (64 × 4). Otherwise a literal is written.
Bytes Implode(std::span<const std::uint8_t> data, unsigned dictionaryBits) {
    DclWriter writer(dictionaryBits);
    const std::size_t reach = std::size_t{64} << dictionaryBits;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t best = 0;
        std::size_t bestDistance = 0;
        for (std::size_t d = 1; d <= std::min(i, reach) && best < 518; ++d) {
            std::size_t l = 0;
            while (l < 518 && i + l < data.size() && data[i + l] == data[i + l - d]) ++l;
            if (l > best) {
                best = l;
                bestDistance = d;
            }
        }
        if (best >= 3 || (best == 2 && bestDistance <= 256)) {
            writer.Copy(static_cast<unsigned>(best), static_cast<unsigned>(bestDistance));
            i += best;
        } else {
            writer.Literal(data[i++]);
        }
    }
    return writer.End();
}

// Compresses into a compressBound buffer at level 9, then shrinks the buffer to the size zlib
// reports.
Bytes ZlibCompress(std::span<const std::uint8_t> data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
        throw std::runtime_error("zlib compress failed");
    }
    out.resize(size);
    return out;
}

// Runs zlib's crc32 over the uncompressed data, then flips every bit.
std::uint32_t SectionChecksum(std::span<const std::uint8_t> data) {
    return static_cast<std::uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size()))) ^
           0xFFFFFFFFu;
}

// The count is the number of kChunkBytes chunks, rounded up: 20000 bytes give 3 chunks of 8192,
// 8192 and 3616. Empty data gives count 0 and no chunks. A chunk whose compressed form is not
// shorter is stored raw.
Bytes Section(std::span<const std::uint8_t> data, Coding coding) {
    Bytes out;
    PutU32(out, SectionChecksum(data));
    PutU32(out, static_cast<std::uint32_t>((data.size() + kChunkBytes - 1) / kChunkBytes));
    for (std::size_t at = 0; at < data.size(); at += kChunkBytes) {
        const auto chunk = data.subspan(at, std::min(kChunkBytes, data.size() - at));
        Bytes stored;
        if (coding == Coding::Zlib) stored = ZlibCompress(chunk);
        if (coding == Coding::Dcl) stored = Implode(chunk);
        if (coding == Coding::Raw || stored.size() >= chunk.size())
            stored.assign(chunk.begin(), chunk.end());
        PutU32(out, static_cast<std::uint32_t>(stored.size()));
        PutBytes(out, stored);
    }
    return out;
}

// A 633-byte zeroed header with fields at fixed offsets. The 12 slot records of 36 bytes start at
// 0xA1 and end at 593. Every record first gets its index and 0xFFFFFFFF at +4. Drafted slots then
// overwrite +4 onward, so each s.slot must be 0 to 11.
std::array<std::uint8_t, 633> MakeHeader(const HeaderDraft& draft) {
    std::array<std::uint8_t, 633> h{};
    Bytes fixed;
    fixed.push_back(draft.engine);
    PutU32(fixed, draft.frames);
    std::copy(fixed.begin(), fixed.end(), h.begin());
    Bytes start;
    PutU32(start, draft.startTime);
    std::copy(start.begin(), start.end(), h.begin() + 0x08);
    PutField(std::span(h).subspan(0x18, 28), draft.title);
    h[0x34] = static_cast<std::uint8_t>(draft.width);
    h[0x35] = static_cast<std::uint8_t>(draft.width >> 8);
    h[0x36] = static_cast<std::uint8_t>(draft.height);
    h[0x37] = static_cast<std::uint8_t>(draft.height >> 8);
    h[0x39] = draft.availableSlots;
    h[0x3A] = draft.speed;
    h[0x3C] = static_cast<std::uint8_t>(draft.gameType);
    h[0x3D] = static_cast<std::uint8_t>(draft.gameType >> 8);
    h[0x3E] = static_cast<std::uint8_t>(draft.subType);
    h[0x3F] = static_cast<std::uint8_t>(draft.subType >> 8);
    PutField(std::span(h).subspan(0x48, 24), draft.host);
    PutField(std::span(h).subspan(0x61, 32), draft.map);
    for (int slot = 0; slot < 12; ++slot) {
        Bytes record;
        PutU32(record, static_cast<std::uint32_t>(slot));
        PutU32(record, 0xFFFFFFFFu);
        record.resize(36);
        std::copy(record.begin(), record.end(), h.begin() + 0xA1 + slot * 36);
    }
    for (const SlotDraft& s : draft.slots) {
        const auto record = std::span(h).subspan(0xA1 + static_cast<std::size_t>(s.slot) * 36, 36);
        Bytes id;
        PutU32(id, static_cast<std::uint32_t>(s.networkId));
        std::copy(id.begin(), id.end(), record.begin() + 4);
        record[8] = s.type;
        record[9] = s.race;
        record[10] = s.team;
        PutField(record.subspan(11, 25), Text(s.name));
    }
    return h;
}

Bytes CommandBytes(std::uint8_t player, std::uint8_t type, const Bytes& parameters) {
    Bytes out{player, type};
    PutBytes(out, parameters);
    return out;
}

// The body's length is stored in one byte, so the commands of a block must total under 256 bytes.
Bytes Block(std::uint32_t frame, const std::vector<Bytes>& commands) {
    Bytes body;
    for (const Bytes& c : commands) PutBytes(body, c);
    Bytes out;
    PutU32(out, frame);
    out.push_back(static_cast<std::uint8_t>(body.size()));
    PutBytes(out, body);
    return out;
}

// Twelve 96-byte records. Each slot must be 0 to 11, and longer names are cut at 96 bytes.
Bytes PlayerNames(const std::vector<std::pair<int, std::string>>& names) {
    Bytes out(12 * 96, 0);
    for (const auto& [slot, name] : names) {
        PutField(std::span(out).subspan(static_cast<std::size_t>(slot) * 96, 96), Text(name));
    }
    return out;
}

BuiltReplay Build(const ReplayDraft& draft) {
    BuiltReplay built;
    Bytes& out = built.bytes;
    const bool modern = draft.layout == Generation::Modern121;
    // Legacy files are imploded, and the other two layouts use zlib.
    const Coding coding = draft.layout == Generation::Legacy ? Coding::Dcl : Coding::Zlib;
    const auto mark = [&](const std::string& name) { built.offsets[name] = out.size(); };
    const auto sizeSection = [&](std::size_t size) {
        Bytes value;
        PutU32(value, static_cast<std::uint32_t>(size));
        PutBytes(out, Section(value, Coding::Raw));
    };

    mark("id");
    // The id text differs between 1.21 files and the others. Both are stored as a raw section.
    PutBytes(out, Section(Text(modern ? "seRS" : "reRS"), Coding::Raw));
    const std::size_t tagsOffsetAt = out.size();
    if (modern) PutU32(out, 0);
    mark("header");
    PutBytes(out, Section(MakeHeader(draft.header), coding));
    mark("command size");
    sizeSection(draft.commands.size());
    mark("commands");
    // Empty commands or map data produce no section, so the following mark gets the same offset.
    if (!draft.commands.empty()) PutBytes(out, Section(draft.commands, coding));
    mark("map size");
    sizeSection(draft.map.size());
    mark("map");
    if (!draft.map.empty()) PutBytes(out, Section(draft.map, coding));
    mark("names");
    if (draft.names) PutBytes(out, Section(*draft.names, coding));
    mark("tags");
    // Patches the placeholder, low byte first, with the offset where the tags begin, which is just
    // after the names.
    if (modern) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        for (int b = 0; b < 4; ++b)
            out[tagsOffsetAt + b] = static_cast<std::uint8_t>(offset >> (8 * b));
    }
    // Each tag is its name as given, a 4-byte body size, and then the body unchanged.
    for (const auto& [tag, body] : draft.tags) {
        PutBytes(out, Text(tag));
        PutU32(out, static_cast<std::uint32_t>(body.size()));
        PutBytes(out, body);
    }
    mark("end");
    return built;
}

ReplayDraft TwoPlayerGame(Generation layout) {
    ReplayDraft draft;
    draft.layout = layout;
    draft.header.gameType = 15;  // Top vs Bottom
    // ReadsEachLayout expects the reader to turn these bytes into "Lost Temple".
    draft.header.map = Text("\x07Lost \x05Temple ");
    // Slot, network id, type 2 (human), race, team and name: Alpha plays team 1 and Bravo team 2.
    draft.header.slots = {{0, 0, 2, 0, 1, "Alpha"}, {1, 1, 2, 2, 2, "Bravo"}};
    const bool modern = layout == Generation::Modern121;
    // 1.21 uses select type 0x63 and a longer parameter form than the 0x09 of the older layouts.
    const Bytes select = modern ? Bytes{1, 0x10, 0, 0, 0} : Bytes{1, 0x10, 0};
    draft.commands = Block(
        10, {CommandBytes(0, modern ? 0x63 : 0x09, select), CommandBytes(1, 0x1F, {0x40, 0})});
    const Bytes leave = Block(900, {CommandBytes(1, 0x57, {1})});
    draft.commands.insert(draft.commands.end(), leave.begin(), leave.end());
    // Enough map bytes for three chunks, repetitive enough to compress.
    draft.map = Text(std::string_view("VER \x02\x00\x00\x00", 8));
    // Padding with i % 61 makes 20000 bytes: three chunks, with enough repeats to compress.
    for (int i = 0; draft.map.size() < 20000; ++i)
        draft.map.push_back(static_cast<std::uint8_t>(i % 61));
    if (layout != Generation::Legacy) draft.names = PlayerNames({{0, "Alpha"}, {1, "Bravo"}});
    if (modern) {
        draft.tags = {{"LMTS", Section(Bytes(28, 7), Coding::Raw)},
                     {"Xtra", Text("anything at all")}};
    }
    return draft;
}

// 909 blocks of 9 bytes plus one of 11 fill exactly kChunkBytes (8181 + 11 = 8192). The 8-byte
// leave block follows. Its frame 0x378 is written low byte first, so the last chunk starts with
// 0x78.
ReplayDraft RawTailGame() {
    ReplayDraft draft = TwoPlayerGame(Generation::Modern121);
    draft.commands.clear();
    const auto append = [&draft](const Bytes& block) {
        draft.commands.insert(draft.commands.end(), block.begin(), block.end());
    };
    for (int i = 0; i < 909; ++i)
        append(Block(5, {CommandBytes(0, 0x13, {0, 1})}));                       // 9 bytes each
    append(Block(6, {CommandBytes(0, 0x0F, {6}), CommandBytes(0, 0x0F, {6})}));  // 11 bytes
    append(Block(0x378, {CommandBytes(1, 0x57, {1})}));                          // 8 bytes
    // Throws if any change to Block or the parameters moves the tail off the chunk boundary.
    if (draft.commands.size() != kChunkBytes + 8 || draft.commands[kChunkBytes] != 0x78) {
        throw std::logic_error("the raw tail is not where it should be");
    }
    return draft;
}

}  // namespace tallowin::replay::testing
