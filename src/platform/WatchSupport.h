#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/FileIo.h"
#include "editing/WatchRules.h"

namespace tallowin::platform {

// What watching replay folders asks of the file system.

// Exists, size and last write of a regular file (links followed); not existing for anything else.
FileState StatFile(const std::string& path);

// Why a watched folder cannot be watched now, or None.
FolderFault CheckFolder(const std::string& folder);

// How many folders one user may watch at once (Linux: fs.inotify.max_user_watches); none when
// the system does not say.
std::optional<std::size_t> SystemWatchLimit();

// Copies `source` into `folder` (ending in '/') as `wantedName`, or with a number appended when
// that name is taken, through a temporary file renamed into place, so the name never holds half
// a copy. The copy keeps the source's last-write time. Returns the path of the copy; throws
// WriteError when the copy cannot be made and ReadError when the source cannot be read.
std::string CopyToFreeName(const std::string& source, const std::string& folder,
                           const std::string& wantedName, AtomicFileWriter& writer);

// A moment given in seconds since 1970 (UTC) as the local calendar time.
std::tm LocalTime(std::int64_t unixSeconds);

// The replay folders a StarCraft install keeps, those that exist: `scPath` + "Maps/Replays" and,
// in the Wine prefix, each user's "Documents/StarCraft/Maps/Replays" (any letter case).
std::vector<std::string> ExistingReplayFolders(const std::string& scPath,
                                               const std::string& winePrefix);

// Whether two files hold the same bytes (false when either cannot be read).
bool SameBytes(const std::string& a, const std::string& b);

}  // namespace tallowin::platform
