#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tallowin {

// What happens to one file of a rename batch, as the preview shows it.
enum class RenameState {
    Unchanged,    // its new path is its path
    Move,         // it moves to its new path
    Conflict,     // another file of the batch takes its new path first: it gets a number
    Exists,       // an unrelated file is at its new path: it gets a number, nothing is overwritten
    Missing,      // no file is at its path: skipped
    NotWritable,  // its folder does not let it be moved: skipped
};

struct RenameItem {
    std::size_t Row = 0;  // the catalogue row it came from
    std::string From;     // full paths
    std::string To;       // where it goes (numbered when needed); From when skipped or unchanged
    RenameState State = RenameState::Unchanged;
    // Another row names the same file: that row's item moves it, and this row follows it.
    std::optional<std::size_t> SameFileAs;
    bool Moves() const {
        return !SameFileAs && (State == RenameState::Move || State == RenameState::Conflict ||
                               State == RenameState::Exists);
    }
};

// The file system as the plan asks it; paths are full paths.
struct RenameProbe {
    std::function<bool(const std::string&)> Exists;   // a file or folder is at the path
    std::function<bool(const std::string&)> Movable;  // the file at the path may be moved away
    std::function<std::string(const std::string&)> Identity;  // the same for paths of one file
    bool CaseInsensitive = false;  // the target compares names without case (Windows, FAT)
};

struct RenameRequest {
    std::size_t Row = 0;
    std::string From;
    std::string To;
};

// The batch, in the order given: files that cannot move are skipped; two files never get one
// name, and no file is overwritten: the second and later get " (2)", " (3)", ... before the
// extension, counted past every name the batch or the disk already has.
std::vector<RenameItem> PlanRenames(const std::vector<RenameRequest>& requests,
                                    const RenameProbe& probe);

}  // namespace tallowin
