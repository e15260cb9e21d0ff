#include "games/GameFiles.h"

#include "editing/FileNameRules.h"
#include "platform/FileInfo.h"
#include "replayfile/EntryMapping.h"
#include "replayfile/GameIdentity.h"
#include "replayfile/ReplayError.h"

namespace tallowin {

ReplayFileWalk WalkReplayFiles(const std::string& folder,
                               const platform::FolderVisitor& beforeFolder) {
    platform::FolderWalkResult walk = platform::CollectFiles(folder, "*.rep", true, beforeFolder);
    ReplayFileWalk result;
    result.Cancelled = walk.Cancelled;
    result.DanglingLinks = walk.DanglingLinks;
    result.LinkLoops = walk.LinkLoops;
    result.Files.reserve(walk.Files.size());
    // The walk lists each folder's files together: each is looked up by its own name in its
    // folder, held open, rather than by its full path.
    platform::FolderFileInfoReader lookup;
    for (std::string& path : walk.Files) {
        const FileState state = lookup.State(path);
        if (!state.Exists) {
            ++result.Vanished;
            continue;
        }
        result.Files.push_back({std::move(path), state.Size});
    }
    return result;
}

std::optional<HeaderGame> ReadHeaderGame(const std::string& path) {
    try {
        const replay::ReplayFacts facts = replay::ReadReplayHeaderFile(path);
        HeaderGame game;
        game.Map = facts.MapName;
        game.Length = replay::GameLength(facts.Frames);
        for (const replay::ReplayPlayer& player : facts.Players)
            game.Players.push_back(player.Name);
        return game;
    } catch (const replay::ReplayError&) {
        return std::nullopt;
    }
}

std::optional<std::string> EntryGameIdentity(platform::EntryPathResolver& resolver,
                                             const std::string& fileName) {
    const std::string local = resolver.Local(fileName);
    // Only a regular file is opened: a pipe or device named like a replay would block the read.
    if (!platform::IsExistingRegularFile(local)) return std::nullopt;
    try {
        return replay::ReadReplayHeaderFile(local).IdentityKey;
    } catch (const replay::ReplayError&) {
        return std::nullopt;
    }
}

bool IsRelinkTarget(const std::string& path) {
    return IsReplayFileName(path) && platform::IsExistingRegularFile(path);
}

}  // namespace tallowin
