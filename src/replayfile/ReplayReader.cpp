/*
 * Reads the facts of one replay from its bytes by asking the container for its sections in turn:
 * the header, the commands and the map data (each after its size), the player names where the
 * container has them, then the tags. Sections the options do not need are skipped by their length
 * rather than read. ReadReplayFile loads a whole file into memory, refusing too large or
 * unreadable ones, and hands the bytes to ReadReplay.
 */
#include "replayfile/ReplayReader.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "replayfile/Container.h"
#include "replayfile/GameIdentity.h"
#include "replayfile/Header.h"
#include "replayfile/ReplayError.h"
#include "replayfile/Teams.h"

namespace tallowin::replay {

ReplayFacts ReadReplay(std::span<const std::uint8_t> file, const ReadOptions& options) {
    Container container(file);
    ReplayFacts facts;

    std::array<std::uint8_t, kHeaderBytes> header{};
    container.ReadSection(header, "the header");
    // Header text of the legacy generation is decoded from a code page; newer files hold UTF-8.
    const TextOrigin origin =
        container.generation() == Generation::Legacy ? TextOrigin::CodePage : TextOrigin::Utf8;
    ParseHeader(header, origin, facts);
    // The key is taken from the header facts alone, before the player names, tags and teams are
    // added.
    facts.IdentityKey = GameIdentityKey(facts);

    const std::uint32_t commandBytes = container.ReadSizeSection("the size of the commands");
    std::vector<std::uint8_t> commands;
    // The commands are kept only when the winner estimate walks them or every section must be
    // decoded.
    if (options.EstimateWinner || options.VerifyAll) {
        commands = container.ReadSection(commandBytes, "the commands");
    } else {
        container.SkipSection(commandBytes, "the commands");
    }

    const std::uint32_t mapBytes = container.ReadSizeSection("the size of the map data");
    if (options.VerifyAll) {
        container.ReadSection(mapBytes, "the map data");
    } else {
        container.SkipSection(mapBytes, "the map data");
    }

    facts.Format = container.generation();
    if (container.HasPlayerNames()) {
        std::array<std::uint8_t, kPlayerNamesBytes> names{};
        container.ReadSection(names, "the player names");
        ApplyPlayerNames(names, facts);
    }
    facts.Tags = container.ReadTags();

    // Built after ApplyPlayerNames, so the teams use the players as it left them.
    facts.Teams = BuildTeams(facts.GameType, facts.Players);
    if (options.EstimateWinner) EstimateWinner(commands, facts);
    return facts;
}

ReplayFacts ReadReplayFile(const std::filesystem::path& path, const ReadOptions& options) {
    const auto cannotRead = [](const std::string& reason) {
        return ReplayError(ReplayError::Kind::CannotOpen, "the file cannot be read: " + reason);
    };
    // The error_code overload reports a missing or unreadable file without a filesystem exception;
    // the error becomes a ReplayError.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw cannotRead(error.message());
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxReplayFileBytes) {
        throw ReplayError(ReplayError::Kind::NotAReplay,
                          "not a StarCraft replay: the file is far too large for one");
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw cannotRead(std::strerror(errno));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, such as a file truncated after its size was taken, is refused rather than
    // parsed.
    if (static_cast<std::uintmax_t>(stream.gcount()) != size) {
        throw cannotRead("it changed while it was read");
    }
    return ReadReplay(bytes, options);
}

}  // namespace tallowin::replay
