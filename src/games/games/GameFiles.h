#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editing/Relink.h"
#include "platform/EntryPaths.h"
#include "platform/FolderWalk.h"

namespace tallowin {

// The replay files of a folder tree, with their sizes: one walk, one lookup per file.
struct ReplayFileWalk {
    std::vector<FoundFile> Files;
    bool Cancelled = false;
    std::size_t Vanished = 0;       // found by the walk, gone (or no longer a file) at the lookup
    std::size_t DanglingLinks = 0;  // links named like replays whose target is gone
    std::size_t LinkLoops = 0;      // linked folders leading back into the tree, not followed
};

// Walks `folder` and its subfolders for regular files named "*.rep" (any case).
ReplayFileWalk WalkReplayFiles(const std::string& folder,
                               const platform::FolderVisitor& beforeFolder = {});

// The header game of a replay file in the catalogue's terms; none when it is no readable replay.
std::optional<HeaderGame> ReadHeaderGame(const std::string& path);

// The identity key of the game in the file an entry names (found through the Wine prefix when
// it was written on Windows); none when the file cannot be read as a replay.
std::optional<std::string> EntryGameIdentity(platform::EntryPathResolver& resolver,
                                             const std::string& fileName);

// Whether the path names a regular file (links followed) ending in ".rep": the only kind of
// file an entry is ever relinked to.
bool IsRelinkTarget(const std::string& path);

}  // namespace tallowin
