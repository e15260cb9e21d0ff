/*
 * Reads a replay's sections in file order: the header, the size and body of the commands, then the
 * size and body of the map data, the player names where the file has them, and the tags. The teams
 * and the winner estimate come last. ReadReplay throws ReplayError as soon as any section fails.
 * ReadReplayContent keeps what the header gave and records later failures as text. ReadReplayBytes
 * loads a file for either of them and refuses it before reading when it is too large.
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

namespace {

// The header: its facts, and the game's identity taken before longer names replace the header's.
void ReadHeader(Container& container, ReplayFacts& facts) {
    std::array<std::uint8_t, kHeaderBytes> header{};
    container.ReadSection(header, "the header");
    // Legacy files write names in the recording machine's code page; every later generation writes
    // UTF-8.
    const TextOrigin origin =
        container.generation() == Generation::Legacy ? TextOrigin::CodePage : TextOrigin::Utf8;
    ParseHeader(header, origin, facts);
    // Must stay ahead of ReadAfterCommands, whose ApplyPlayerNames overwrites the names this key
    // is built from.
    facts.IdentityKey = GameIdentityKey(facts);
}

// Everything after the commands: the map data, the player names and the tags; then the teams.
void ReadAfterCommands(Container& container, bool verifyMap, ReplayFacts& facts) {
    const std::uint32_t mapBytes = container.ReadSizeSection("the size of the map data");
    // With verification the map data is decoded, so its checksums are checked; otherwise it is
    // only stepped over by its length.
    if (verifyMap) {
        container.ReadSection(mapBytes, "the map data");
    } else {
        container.SkipSection(mapBytes, "the map data");
    }

    facts.Format = container.generation();
    // Only some files carry this section; when present, its names replace the 25-byte header names
    // already in facts.Players.
    if (container.HasPlayerNames()) {
        std::array<std::uint8_t, kPlayerNamesBytes> names{};
        container.ReadSection(names, "the player names");
        ApplyPlayerNames(names, facts);
    }
    facts.Tags = container.ReadTags();
    // Built last, from the final player list, with one index per entry of facts.Players.
    facts.Teams = BuildTeams(facts.GameType, facts.Players);
}

}  // namespace

ReplayFacts ReadReplay(std::span<const std::uint8_t> file, const ReadOptions& options) {
    Container container(file);
    ReplayFacts facts;
    ReadHeader(container, facts);

    const std::uint32_t commandBytes = container.ReadSizeSection("the size of the commands");
    std::vector<std::uint8_t> commands;
    // The commands are decoded only when the estimate needs them or verification asks for every
    // checksum; otherwise they are skipped and `commands` stays empty.
    if (options.EstimateWinner || options.VerifyAll) {
        commands = container.ReadSection(commandBytes, "the commands");
    } else {
        container.SkipSection(commandBytes, "the commands");
    }

    ReadAfterCommands(container, options.VerifyAll, facts);
    // Runs after ReadAfterCommands because the estimator works on facts.Teams, which that step
    // builds.
    if (options.EstimateWinner) EstimateWinner(commands, facts);
    return facts;
}

ReplayContent ReadReplayContent(std::span<const std::uint8_t> file) {
    Container container(file);
    ReplayContent content;
    ReplayFacts& facts = content.Facts;
    ReadHeader(container, facts);
    // The header's own facts, in case nothing after the commands can be read.
    facts.Format = container.generation();
    facts.Teams = BuildTeams(facts.GameType, facts.Players);

    // A missing size, or a cut or damaged commands section, becomes CommandsFault instead of an
    // exception. ReadSectionSalvaging sets it itself and keeps the chunks decoded before the
    // fault.
    try {
        const std::uint32_t commandBytes = container.ReadSizeSection("the size of the commands");
        content.Commands =
            container.ReadSectionSalvaging(commandBytes, "the commands", content.CommandsFault);
    } catch (const ReplayError& error) {
        content.CommandsFault = error.what();
    }
    // After a commands fault the later sections cannot be located, so they are not tried and
    // LaterFault stays empty.
    if (!content.CommandsFault.empty()) return content;
    try {
        ReadAfterCommands(container, false, facts);
    } catch (const ReplayError& error) {
        content.LaterFault = error.what();
    }
    return content;
}

std::vector<std::uint8_t> ReadReplayBytes(const std::filesystem::path& path) {
    const auto cannotRead = [](const std::string& reason) {
        return ReplayError(ReplayError::Kind::CannotOpen, "the file cannot be read: " + reason);
    };
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw cannotRead(error.message());
    // The limit is 64 MiB, checked before any buffer is allocated.
    if (size > kMaxReplayFileBytes) {
        throw ReplayError(ReplayError::Kind::NotAReplay,
                          "not a StarCraft replay: the file is far too large for one");
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw cannotRead(std::strerror(errno));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Exactly `size` bytes are requested; a shorter read means the file shrank after its size was
    // taken.
    if (static_cast<std::uintmax_t>(stream.gcount()) != size) {
        throw cannotRead("it changed while it was read");
    }
    return bytes;
}

ReplayFacts ReadReplayFile(const std::filesystem::path& path, const ReadOptions& options) {
    return ReadReplay(ReadReplayBytes(path), options);
}

}  // namespace tallowin::replay
