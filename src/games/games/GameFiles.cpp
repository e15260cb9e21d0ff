#include "games/GameFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "editing/FileNameRules.h"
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
    std::string openFolder;
    int folderFd = -1;
    for (std::string& path : walk.Files) {
        const std::size_t slash = path.rfind('/');
        const std::string_view parent(path.data(), slash + 1);
        if (folderFd < 0 || parent != openFolder) {
            if (folderFd >= 0) ::close(folderFd);
            openFolder.assign(parent);
            folderFd = ::open(openFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        struct stat info {};
        const int found = folderFd >= 0 ? ::fstatat(folderFd, path.c_str() + slash + 1, &info, 0)
                                         : ::stat(path.c_str(), &info);
        if (found != 0 || !S_ISREG(info.st_mode)) {
            ++result.Vanished;
            continue;
        }
        result.Files.push_back({std::move(path), static_cast<std::int64_t>(info.st_size)});
    }
    if (folderFd >= 0) ::close(folderFd);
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
    struct stat info {};
    if (::stat(local.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    try {
        return replay::ReadReplayHeaderFile(local).IdentityKey;
    } catch (const replay::ReplayError&) {
        return std::nullopt;
    }
}

bool IsRelinkTarget(const std::string& path) {
    struct stat info {};
    return IsReplayFileName(path) && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace tallowin
