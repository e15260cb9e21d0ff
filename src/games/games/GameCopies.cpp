/*
 * Saves the game in StarCraft's last replay under a name of its own, unless another replay in the
 * same folder already holds it. KeepGame reads the facts once, builds a key from size, start time
 * and identity, and lets EarlierCopy test that key against each same-sized replay there. Only when
 * none matches is a name made from the facts, or from the file's write time, and the file copied
 * to a free name through the writer.
 */
#include "games/GameCopies.h"

#include <optional>
#include <vector>

#include "editing/WatchRules.h"
#include "platform/FileCopy.h"
#include "platform/FileInfo.h"
#include "platform/FolderWalk.h"
#include "platform/LocalClock.h"
#include "replayfile/EntryMapping.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace tallowin {
namespace {

std::optional<replay::ReplayFacts> ReadFacts(const std::string& path) {
    try {
        return replay::ReadReplayFile(path);
    } catch (const replay::ReplayError&) {
        // An unreadable replay gives no facts; its key then holds only the file size.
        return std::nullopt;
    }
}

GameKey KeyOf(std::int64_t size, const std::optional<replay::ReplayFacts>& facts) {
    GameKey key{size, std::nullopt};
    if (facts) {
        key.StartTime = facts->StartTime;
        key.Identity = facts->IdentityKey;
    }
    return key;
}

std::string MatchupOf(const replay::ReplayFacts& facts) {
    std::vector<std::vector<std::uint8_t>> races;
    for (const replay::ReplayTeam& team : facts.Teams) {
        auto& letters = races.emplace_back();
        for (const std::size_t player : team.Players) {
            if (player < facts.Players.size())
                letters.push_back(replay::CatalogueRace(facts.Players[player].Race).value_or(0xFF));
        }
    }
    return Matchup(races);
}

// A replay of the folder that holds the same game as `key`, if any.
std::optional<std::string> EarlierCopy(const std::string& lastReplay, const std::string& folder,
                                       const GameKey& key) {
    for (const std::string& path : platform::CollectFiles(folder, "*.rep", false).Files) {
        // The walk joins names with the system's separator.
        if (IsLastReplay(path.substr(path.find_last_of("/\\") + 1))) continue;
        // The size is compared before the file is read, so only replays of the same size are
        // parsed.
        const FileState state = platform::StatFile(path);
        if (!state.Exists || state.Size != key.Size) continue;
        switch (SameRecordedGame(key, KeyOf(state.Size, ReadFacts(path)))) {
            case SameGameAnswer::Yes: return path;
            case SameGameAnswer::SameBytesDecide:
                // When the keys cannot decide, the two files must match byte for byte.
                if (platform::SameBytes(lastReplay, path)) return path;
                break;
            case SameGameAnswer::No: break;
        }
    }
    return std::nullopt;
}

}  // namespace

GameCopy KeepGame(const std::string& lastReplay, AtomicFileWriter& writer) {
    const FileState state = platform::StatFile(lastReplay);
    if (!state.Exists) throw ReadError(lastReplay);
    // The folder keeps its trailing separator; a path with no separator gives npos + 1, which is
    // 0, so an empty folder.
    const std::string folder = lastReplay.substr(0, lastReplay.find_last_of("/\\") + 1);
    const std::optional<replay::ReplayFacts> facts = ReadFacts(lastReplay);
    const GameKey key = KeyOf(state.Size, facts);
    if (auto earlier = EarlierCopy(lastReplay, folder, key)) return {*earlier, false};
    const std::string name =
        facts ? GameCopyName(platform::LocalTime(facts->StartTime), MatchupOf(*facts),
                             facts->MapName)
              : GameCopyName(platform::LocalTime(state.WrittenNs / 1'000'000'000), "", "");
    return {platform::CopyToFreeName(lastReplay, folder, name, writer), true};
}

}  // namespace tallowin
