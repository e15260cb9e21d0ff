#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

namespace tallowin {

// Sets an entry's FileDate and FileSize from its FileName; throws std::runtime_error when the
// name is not an existing file.
using FileInfoReader = std::function<void(TReplayEntry&)>;

// Told how many of the files have been handled; returning false stops the adding.
using AddProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct BulkAddResult {
    std::size_t Added = 0;
    std::vector<std::string> Skipped;  // files that could not be read, in order
    bool Cancelled = false;
};

// Appends one new entry per file, in order, with only FileName, FileDate and FileSize set; the
// rest stays as a new entry has it. A file that cannot be read (removed since it was found) is
// skipped and the others are still added. When `progress` stops the adding, the files read
// so far are still appended.
BulkAddResult AppendReplayFiles(Catalogue& catalogue, std::vector<std::string> files,
                                const FileInfoReader& readInfo, const AddProgress& progress = {});

// The dropped paths taken as replays (extension ".rep", a to z in any case), in the order given.
std::vector<std::string> DroppedReplays(const std::vector<std::string>& paths);

// A heading and one line per item; past `shown` items one line says how many more there are.
std::string ListMessage(const std::string& heading, const std::vector<std::string>& items,
                        std::size_t shown = 20);

}  // namespace tallowin
