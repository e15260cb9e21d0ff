#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/PathStyle.h"

namespace tallowin {

// Answers whether a path names an existing regular file (a folder does not count).
using ExistingFileProbe = std::function<bool(const std::string& path)>;

// The rows that Clean dead and duplicate files would remove, each list ascending.
struct CleanDeadRows {
    std::vector<std::size_t> Dead;        // the file is missing
    std::vector<std::size_t> Duplicates;  // an earlier row already names the same file

    bool Empty() const { return Dead.empty() && Duplicates.empty(); }
    // Both lists in one, ascending.
    std::vector<std::size_t> All() const;
};

// Walks the rows in catalogue order: a row whose file is missing is dead; a row naming a file
// that an earlier row kept is a duplicate, names compared as the file system of `style` does.
// Linear in the number of rows; the probe runs at most once per row.
CleanDeadRows DeadAndDuplicateRows(const Catalogue& catalogue,
                                   const ExistingFileProbe& isExistingFile,
                                   PathStyle style = kNativePathStyle);

}  // namespace tallowin
