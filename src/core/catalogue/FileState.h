#pragma once

#include <cstdint>

namespace tallowin {

// What the file system says of a file, as far as deciding whether it is complete needs.
struct FileState {
    bool Exists = false;
    std::int64_t Size = 0;
    std::int64_t WrittenNs = 0;  // last write, nanoseconds of the system clock
    bool operator==(const FileState&) const = default;
};

// Why a folder cannot be watched now, or None.
enum class FolderFault { None, Missing, Unreadable, NotAFolder };

}  // namespace tallowin
