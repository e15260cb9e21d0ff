#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::replay {

// The three layouts of the file. All three are runs of sections; they differ in how chunks are
// compressed and in what follows the replay id.
enum class Generation {
    Legacy,     // up to 1.16.1: "reRS", chunks imploded with the PKWARE DCL
    Zlib118,    // 1.18 to 1.20: "reRS", zlib chunks, a player names section after the map
    Modern121,  // 1.21 on: "seRS", then the offset of the tagged sections, zlib chunks
};

// A section's declared size is trusted only up to this; real replays stay far below it.
inline constexpr std::uint32_t kMaxSectionBytes = 32u << 20;
inline constexpr std::size_t kChunkBytes = 8192;

// Walks the sections of a replay held in memory. Every read checks its bytes against the end of
// the file before it allocates or copies, and reports any fault as a ReplayError.
class Container final {
public:
    // Reads the replay id (and, from 1.21, the offset that follows it).
    explicit Container(std::span<const std::uint8_t> file);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Legacy and 1.18 files share their id; the compression of the first compressed chunk
    // tells them apart, so this is settled once the header has been read.
    Generation generation() const;

    // Decodes the next section of `out.size()` bytes into `out` and verifies its checksum.
    // `what` names the section in messages ("the header").
    void ReadSection(std::span<std::uint8_t> out, std::string_view what);
    std::vector<std::uint8_t> ReadSection(std::uint32_t size, std::string_view what);
    // As ReadSection, but a fault does not lose what came before it: gives the bytes of the
    // chunks decoded before the fault and its message in `fault` (empty when there was none).
    // A wrong checksum keeps every byte and still names the fault.
    std::vector<std::uint8_t> ReadSectionSalvaging(std::uint32_t size, std::string_view what,
                                                   std::string& fault);
    // A 4-byte section holding a size.
    std::uint32_t ReadSizeSection(std::string_view what);
    // Steps over the next section by its chunk lengths without decoding it.
    void SkipSection(std::uint32_t size, std::string_view what);

    std::size_t remaining() const { return file_.size() - position_; }

    // From 1.18: whether a player names section follows the map data.
    bool HasPlayerNames() const;

    // 1.21 on: the names of the tagged sections from their offset to the end of the file, each
    // skipped by its length. Empty for earlier layouts.
    std::vector<std::string> ReadTags();

private:
    struct Inflater;
    enum class Codec { Unknown, Dcl, Zlib };

    void Require(std::size_t bytes, std::string_view what) const;
    std::uint32_t TakeU32();
    // Checks the section's chunk table against its size and the file before anything is kept.
    std::uint32_t BeginSection(std::uint32_t size, std::string_view what);
    // Steps through the chunks of a section of `size` bytes, decoding them into `out` unless it
    // is null. Returns the section's stored checksum.
    std::uint32_t WalkChunks(std::uint32_t size, std::string_view what, std::uint8_t* out);
    void DecodeChunk(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                     std::string_view what);

    std::span<const std::uint8_t> file_;
    std::size_t position_ = 0;
    bool modern_ = false;
    std::optional<std::uint32_t> tagsOffset_;
    Codec codec_ = Codec::Unknown;
    std::unique_ptr<Inflater> inflater_;
    std::size_t decoded_ = 0;  // bytes of whole chunks the last walk decoded
};

}  // namespace tallowin::replay
