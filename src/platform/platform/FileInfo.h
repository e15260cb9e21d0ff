#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/FileState.h"
#include "catalogue/ReplayEntry.h"

namespace tallowin::platform {

// The error text for a replay path that is not an existing file: its date cannot be read.
inline constexpr std::string_view kInvalidDateEncodeText = "Invalid argument to date encode";

// Exists, size and last write of a regular file (links followed); not existing for anything else.
FileState StatFile(const std::string& path);

inline bool IsExistingRegularFile(const std::string& path) { return StatFile(path).Exists; }

// Why a folder cannot be watched now, or None.
FolderFault CheckFolder(const std::string& folder);

// How many folders one user may watch at once (Linux: fs.inotify.max_user_watches); none when
// the system does not say.
std::optional<std::size_t> SystemWatchLimit();

// A key equal for two paths exactly when they lead to one file: the device and file number of
// an existing file (so links, a second spelling or another case on a folder that ignores case
// all count as that file), else the path itself, made absolute and plain.
std::string FileIdentityKey(const std::string& path);

// Sets the entry's FileDate to its file's last-write time as a local date and time, at the
// two-second resolution of a file-system date stamp, and FileSize to its size (-1 when the
// file cannot be opened for reading). A Windows name is found through the Wine prefix
// (LocalEntryPath) when it does not exist as written. Throws std::runtime_error with
// kInvalidDateEncodeText, changing nothing, when FileName leads to no existing regular file.
void ReadFileInfo(TReplayEntry& entry);

// Reads the date and size of many files as ReadFileInfo does, keeping the folder of the last file
// open so that each file is looked up by its own name: bulk adding reads whole folders in a row.
class FolderFileInfoReader final {
public:
    FolderFileInfoReader() = default;
    ~FolderFileInfoReader();
    FolderFileInfoReader(const FolderFileInfoReader&) = delete;
    FolderFileInfoReader& operator=(const FolderFileInfoReader&) = delete;

    void operator()(TReplayEntry& entry);
    // StatFile, looked up the same way.
    FileState State(const std::string& path);

private:
    void Close();
    // Holds the folder of `path` open and tells where its name starts; false when the path
    // names no folder or the folder cannot be opened.
    bool OpenFolderOf(const std::string& path, std::size_t& nameAt);

    std::string folder_;
    int folderFd_ = -1;
};

}  // namespace tallowin::platform
