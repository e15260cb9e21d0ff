#pragma once

#include <string>
#include <string_view>

#include "catalogue/ReplayEntry.h"

namespace tallowin::platform {

// The error text for a replay path that is not an existing file: its date cannot be read.
inline constexpr std::string_view kInvalidDateEncodeText = "Invalid argument to date encode";

bool IsExistingRegularFile(const std::string& path);

// Sets the entry's FileDate to its file's last-write time as a local date and time, at the
// two-second resolution of a file-system date stamp, and FileSize to its size (-1 when the
// file cannot be opened for reading). Throws std::runtime_error with kInvalidDateEncodeText,
// changing nothing, when FileName is not an existing regular file.
void ReadFileInfo(TReplayEntry& entry);

}  // namespace tallowin::platform
