#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::platform {

// Runs before each folder is read, with that folder's path, so that the caller can process
// pending events and show progress. Returning false ends the walk.
using FolderVisitor = std::function<bool(const std::string& folder)>;

struct FolderWalkResult {
    std::vector<std::string> Files;  // full paths, in the order found
    bool Cancelled = false;
    std::size_t DanglingLinks = 0;  // links whose target is gone, passed over
    std::size_t LinkLoops = 0;      // linked folders leading back into the walk, passed over
};

// Whether a file name matches one pattern: "*" any run of bytes, "?" one byte, letters a to z
// in either case.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// The regular files (hidden ones too) below `folder` that match `mask`. Each folder's matching
// files come sorted by full path without regard to case; with `subfolders`, its subfolders
// follow, sorted the same way and walked depth first. A mask "*.a;*.b" walks the whole tree once
// per pattern. A missing or unreadable folder gives nothing. A linked folder that leads back
// into the folders being walked is passed over, so the walk always ends.
FolderWalkResult CollectFiles(const std::string& folder, std::string_view mask, bool subfolders,
                              const FolderVisitor& beforeFolder = {});

// The path of the subfolder of `folder` named `name` without regard to case, the exact spelling
// preferred; empty when there is none.
std::string FindSubfolder(const std::string& folder, std::string_view name);
// The same for a regular file, as Wine finds a program whatever the case of its name.
std::string FindFile(const std::string& folder, std::string_view name);

// The map files of a StarCraft install: "*.scm", then "*.scx", below its "Maps" folder,
// which a Wine install may spell "maps" or "MAPS".
FolderWalkResult CollectMapFiles(const std::string& starcraftFolder,
                                 const FolderVisitor& beforeFolder = {});

}  // namespace tallowin::platform
