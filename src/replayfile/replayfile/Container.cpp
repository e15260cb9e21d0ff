/*
 * Reads a replay held in memory as a run of sections, each a 4-byte checksum and a chunk count,
 * then per chunk a 4-byte length and its bytes. The constructor reads the id section and, for the
 * modern id, the raw offset of the tagged sections. Callers then read, salvage or skip sections in
 * file order, each advancing position_. BeginSection checks a chunk table against the file before
 * WalkChunks copies or decodes chunks of up to kChunkBytes. DecodeChunk settles the codec from the
 * first chunk that needs decoding and keeps it for the rest of the file; every fault surfaces as a
 * ReplayError naming the section.
 */
#include "replayfile/Container.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "replayfile/ByteOrder.h"
#include "replayfile/Explode.h"
#include "replayfile/ReplayError.h"

namespace tallowin::replay {
namespace {

constexpr std::array<std::uint8_t, 4> kLegacyId = {'r', 'e', 'R', 'S'};
constexpr std::array<std::uint8_t, 4> kModernId = {'s', 'e', 'R', 'S'};

[[noreturn]] void ThrowDamaged(std::string_view detail) {
    // Damaged marks bytes that are present but inconsistent, as opposed to the Truncated faults
    // that Require raises.
    throw ReplayError(ReplayError::Kind::Damaged, "the file is damaged: " + std::string(detail));
}

std::string Concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    return s.append(a).append(b).append(c);
}

// The stored checksum is the CRC-32 register before its final inversion.
std::uint32_t SectionChecksum(std::span<const std::uint8_t> data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t done = 0;
    while (done < data.size()) {
        // crc32 takes a uInt length, so long spans are fed in pieces of at most 2^30 bytes.
        const auto n = static_cast<uInt>(std::min<std::size_t>(data.size() - done, 1u << 30));
        crc = crc32(crc, data.data() + done, n);
        done += n;
    }
    // zlib's crc32 returns the register already inverted, so inverting it once more gives the
    // stored form.
    return static_cast<std::uint32_t>(crc) ^ 0xFFFFFFFFu;
}

bool LooksLikeZlib(std::span<const std::uint8_t> chunk) {
    if (chunk.size() < 2) return false;
    const unsigned cmf = chunk[0];
    const unsigned flg = chunk[1];
    // Checks a zlib stream header: method 8 in the low nibble, a window field of at most 7, and
    // the two bytes read big-endian divisible by 31. Example: 0x78 0x9C is 30876, which is 31 ×
    // 996.
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

std::uint32_t ChunkCount(std::uint32_t size) {
    // Ceiling division, widened first so size + 8191 cannot wrap: 8192 bytes make 1 chunk, 8193
    // make 2, and 0 make 0.
    return static_cast<std::uint32_t>((std::size_t{size} + kChunkBytes - 1) / kChunkBytes);
}

}  // namespace

// Holds one zlib stream for the whole container: initialised on first use, reset before each later
// chunk, and ended only if initialisation succeeded.
struct Container::Inflater {
    z_stream stream{};
    bool ready = false;

    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }

    // One chunk is one complete zlib stream that must yield exactly out.size() bytes.
    bool Inflate(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
        if (!ready) {
            if (inflateInit(&stream) != Z_OK) return false;
            ready = true;
        } else if (inflateReset(&stream) != Z_OK) {
            return false;
        }
        stream.next_in = const_cast<Bytef*>(in.data());
        stream.avail_in = static_cast<uInt>(in.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        // Success needs both the end of the stream and a full output, so a stream that ends early
        // or still has bytes to give fails.
        return inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    }
};

Container::Container(std::span<const std::uint8_t> file) : file_(file) {
    std::array<std::uint8_t, 4> id{};
    try {
        // The id is itself a checksummed 4-byte section; any fault while reading it, a short file
        // or a bad checksum, is reported as NotAReplay rather than as damage.
        ReadSection(id, "the replay id");
    } catch (const ReplayError&) {
        throw ReplayError(ReplayError::Kind::NotAReplay, "not a StarCraft replay");
    }
    if (id == kModernId) {
        modern_ = true;
        // Only this layout fixes its codec up front; the other id leaves it Unknown until the
        // first chunk that needs decoding.
        codec_ = Codec::Zlib;
        Require(4, "the replay id");
        // The offset is a plain u32 after the id, not a section, so it has no checksum.
        tagsOffset_ = TakeU32();
    } else if (id != kLegacyId) {
        throw ReplayError(ReplayError::Kind::NotAReplay, "not a StarCraft replay");
    }
}

Container::~Container() = default;

Generation Container::generation() const {
    // Until a chunk has been decoded codec_ is still Unknown, and a file with the older id reads
    // as Legacy.
    if (modern_) return Generation::Modern121;
    return codec_ == Codec::Zlib ? Generation::Zlib118 : Generation::Legacy;
}

bool Container::HasPlayerNames() const {
    // Names follow only while bytes remain and, when a tags offset is known, before the position
    // reaches it.
    return generation() != Generation::Legacy && remaining() > 0 &&
           (!tagsOffset_ || position_ < *tagsOffset_);
}

void Container::Require(std::size_t bytes, std::string_view what) const {
    if (bytes <= remaining()) return;
    // The message tells a file that stops exactly where the item starts from one that stops
    // partway through it.
    throw ReplayError(
        ReplayError::Kind::Truncated,
        Concat(remaining() == 0 ? "the file ends before " : "the file ends inside ", what));
}

std::uint32_t Container::TakeU32() {
    const std::uint32_t value = ReadU32(file_, position_);
    position_ += 4;
    return value;
}

std::uint32_t Container::BeginSection(std::uint32_t size, std::string_view what) {
    // The cap bounds the chunk count and the buffer ReadSection allocates: 32 MiB is at most 4096
    // chunks, so the size check below cannot overflow.
    if (size > kMaxSectionBytes) {
        // `what` may be singular or plural ("the header", "the commands").
        ThrowDamaged(Concat("the size given for ", what, " is more than a replay can hold"));
    }
    Require(8, what);
    const std::uint32_t checksum = ReadU32(file_, position_);
    const std::uint32_t count = ReadU32(file_, position_ + 4);
    if (count != ChunkCount(size)) {
        ThrowDamaged(Concat("the number of chunks of ", what, " does not match its size"));
    }
    // Every chunk needs at least its 4-byte length: a count the file cannot hold is caught here.
    Require(8 + std::size_t{count} * 4, what);
    // Position moves only once the whole table is known to fit, so a failed check leaves position_
    // at the section's start.
    position_ += 8;
    return checksum;
}

std::uint32_t Container::WalkChunks(std::uint32_t size, std::string_view what, std::uint8_t* out) {
    // Reset first, so a walk that throws in its first chunk reports nothing counted from an
    // earlier section.
    decoded_ = 0;
    const std::uint32_t checksum = BeginSection(size, what);
    for (std::size_t done = 0; done < size;) {
        Require(4, what);
        const std::uint32_t stored = TakeU32();
        // Every chunk but the last must yield a full kChunkBytes: a 10000-byte section wants 8192,
        // then 1808.
        const std::size_t want = std::min<std::size_t>(kChunkBytes, size - done);
        // Require bounds the chunk by the file; the next check bounds it by what it must yield.
        Require(stored, what);
        if (stored > want) {
            ThrowDamaged(Concat("a chunk of ", what, " is longer than the data it holds"));
        }
        const auto chunk = file_.subspan(position_, stored);
        position_ += stored;
        // A chunk that already has the length it must yield is stored as it is, whatever its
        // first byte looks like.
        if (out != nullptr && stored == want) {
            std::memcpy(out + done, chunk.data(), want);
        } else if (out != nullptr) {
            DecodeChunk(chunk, std::span(out + done, want), what);
        }
        // A null out reaches here without decoding, so a skipped section never settles codec_.
        // decoded_ grows only after a chunk is fully written, so it always counts whole chunks.
        done += want;
        decoded_ = done;
    }
    return checksum;
}

void Container::ReadSection(std::span<std::uint8_t> out, std::string_view what) {
    const std::uint32_t checksum =
        WalkChunks(static_cast<std::uint32_t>(out.size()), what, out.data());
    // The checksum covers the whole decoded section, so it can be checked only after the last
    // chunk is written.
    const bool matches = SectionChecksum(out) == checksum;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // (A fuzzing build reads on past a wrong checksum, or mutations would never get further.)
    if (!matches) ThrowDamaged(Concat("the checksum of ", what, " does not match"));
#else
    (void)matches;
#endif
}

std::vector<std::uint8_t> Container::ReadSection(std::uint32_t size, std::string_view what) {
    // A zero-size section returns at once and consumes nothing, not even a chunk table.
    if (size == 0) return {};
    // Validate the chunk table against the file before the buffer exists.
    const std::size_t start = position_;
    BeginSection(size, what);
    // Rewound because ReadSection runs BeginSection again through WalkChunks.
    position_ = start;
    std::vector<std::uint8_t> data(size);
    ReadSection(data, what);
    return data;
}

std::vector<std::uint8_t> Container::ReadSectionSalvaging(std::uint32_t size, std::string_view what,
                                                          std::string& fault) {
    fault.clear();
    if (size == 0) return {};
    const std::size_t start = position_;
    try {
        // A bad chunk table yields no bytes and leaves position_ at the section's start.
        BeginSection(size, what);
    } catch (const ReplayError& error) {
        fault = error.what();
        return {};
    }
    position_ = start;
    std::vector<std::uint8_t> data(size);
    try {
        ReadSection(data, what);
    } catch (const ReplayError& error) {
        fault = error.what();
        // Keeps the whole chunks decoded; after a checksum mismatch decoded_ equals size, so every
        // byte stays. position_ is left wherever the walk stopped.
        data.resize(decoded_);
    }
    return data;
}

std::uint32_t Container::ReadSizeSection(std::string_view what) {
    std::array<std::uint8_t, 4> bytes{};
    ReadSection(bytes, what);
    // The four decoded bytes are read as a little-endian u32.
    return ReadU32(bytes, 0);
}

void Container::SkipSection(std::uint32_t size, std::string_view what) {
    // Like ReadSection, a zero size consumes nothing.
    if (size > 0) WalkChunks(size, what, nullptr);
}

void Container::DecodeChunk(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                            std::string_view what) {
    // The first chunk that needs decoding picks the codec for the whole file; later chunks are
    // never tested again.
    if (codec_ == Codec::Unknown) codec_ = LooksLikeZlib(in) ? Codec::Zlib : Codec::Dcl;
    if (codec_ == Codec::Zlib) {
        if (!inflater_) inflater_ = std::make_unique<Inflater>();
        if (!inflater_->Inflate(in, out)) ThrowDamaged(Concat(what, " does not decompress"));
        return;
    }
    const ExplodeResult result = Explode(in, out);
    switch (result.status) {
        case ExplodeStatus::Ok:
            // Ok means the end-of-stream code was reached, but a chunk that yields less than its
            // share still fails.
            if (result.written == out.size()) return;
            ThrowDamaged(Concat("a chunk of ", what, " holds fewer bytes than it should"));
        case ExplodeStatus::AsciiMode:
            throw ReplayError(ReplayError::Kind::Unsupported,
                              Concat(what, " uses a compression mode this reader does not know"));
        case ExplodeStatus::DistanceBeforeStart:
            ThrowDamaged(Concat("a chunk of ", what, " copies from before its start"));
        case ExplodeStatus::OutputFull:
            ThrowDamaged(Concat("a chunk of ", what, " holds more bytes than it should"));
        case ExplodeStatus::BadHeader:
        // A bad header, or input that runs out before the end-of-stream code, falls through to the
        // generic message below.
        case ExplodeStatus::InputEnds:
            break;
    }
    ThrowDamaged(Concat(what, " does not decompress"));
}

std::vector<std::string> Container::ReadTags() {
    std::vector<std::string> tags;
    if (!tagsOffset_) return tags;
    // The offset may not point behind the sections already read nor past the file; an offset equal
    // to the file size gives an empty list.
    if (*tagsOffset_ < position_ || *tagsOffset_ > file_.size()) {
        ThrowDamaged("the offset of the tagged sections points outside their place");
    }
    position_ = *tagsOffset_;
    while (remaining() > 0) {
        // Each tagged section is a 4-byte name and a 4-byte length, then its body.
        Require(8, "a tagged section");
        std::string tag;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto c = static_cast<char>(file_[position_ + i]);
            // Bytes outside printable ASCII become '?' so the name can go into messages.
            tag.push_back(c >= 0x20 && c < 0x7F ? c : '?');
        }
        position_ += 4;
        const std::uint32_t length = TakeU32();
        // Tags this reader has no use for, known or not, are stepped over by their length.
        Require(length, Concat("the tagged section \"", tag, "\""));
        position_ += length;
        tags.push_back(std::move(tag));
    }
    return tags;
}

}  // namespace tallowin::replay
