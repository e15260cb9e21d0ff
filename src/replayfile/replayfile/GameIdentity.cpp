/*
 * Reads a replay's header and builds a byte key that identifies the game, plus a short digest of
 * that key. ReadReplayHeader parses the header section through Container and ParseHeader, then
 * fills in the format and the identity key. ReadReplayHeaderFile reads at most kHeaderReadBytes
 * bytes from disk and hands them to it.
 */
#include "replayfile/GameIdentity.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "catalogue/Digest.h"
#include "replayfile/Container.h"
#include "replayfile/Header.h"
#include "replayfile/ReplayError.h"

namespace tallowin::replay {
namespace {

// The id section (16 bytes), the 1.21 offset (4) and the header section: its checksum, count
// and chunk length (12) and at most its 633 bytes, as a chunk is never longer than its data.
constexpr std::size_t kHeaderReadBytes = 1024;

// Writes the value as four bytes, least significant first; 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Puts the length before the text so that neighbouring fields cannot run together. The names "ab"
// then "c" give a different key from "a" then "bc".
void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

}  // namespace

// Each field is written in a fixed order. Slot and race take one byte each, so both must fit in a
// byte for the key to stay distinct.
std::string GameIdentityKey(const ReplayFacts& facts) {
    std::string key;
    key.reserve(64 + facts.MapName.size() + facts.Players.size() * 32);
    PutU32(key, facts.StartTime);
    PutU32(key, facts.Frames);
    PutText(key, facts.MapName);
    PutU32(key, static_cast<std::uint32_t>(facts.Players.size()));
    for (const ReplayPlayer& player : facts.Players) {
        key += static_cast<char>(player.Slot);
        key += static_cast<char>(player.Race);
        PutText(key, player.Name);
    }
    return key;
}

std::string GameIdentityDigest(std::string_view key) { return Digest64(key); }

ReplayFacts ReadReplayHeader(std::span<const std::uint8_t> file) {
    Container container(file);
    std::array<std::uint8_t, kHeaderBytes> header{};
    container.ReadSection(header, "the header");
    // Legacy headers hold code-page text and later generations hold UTF-8.
    const TextOrigin origin =
        container.generation() == Generation::Legacy ? TextOrigin::CodePage : TextOrigin::Utf8;
    ReplayFacts facts;
    ParseHeader(header, origin, facts);
    facts.Format = container.generation();
    facts.IdentityKey = GameIdentityKey(facts);
    return facts;
}

ReplayFacts ReadReplayHeaderFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ReplayError(ReplayError::Kind::CannotOpen,
                          std::string("the file cannot be read: ") + std::strerror(errno));
    }
    // A file shorter than the buffer is not an error. gcount gives the bytes actually read, and
    // only that many are passed on; the container then judges whether they are enough. Only a
    // stream failure marked by bad() throws.
    std::array<std::uint8_t, kHeaderReadBytes> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto read = static_cast<std::size_t>(file.gcount());
    if (file.bad()) {
        throw ReplayError(ReplayError::Kind::CannotOpen,
                          std::string("the file cannot be read: ") + std::strerror(errno));
    }
    return ReadReplayHeader(std::span<const std::uint8_t>(bytes.data(), read));
}

}  // namespace tallowin::replay
