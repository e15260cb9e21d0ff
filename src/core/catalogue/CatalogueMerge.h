#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/PathStyle.h"
#include "catalogue/ReplayEntry.h"

namespace tallowin {

// Two spellings name one file when their keys are equal: Windows ignores the case of names,
// POSIX file systems do not.
std::string FileNameKey(std::string_view path, PathStyle style = kNativePathStyle);

// Enough of a file's state to tell, without reading it, that someone wrote it since: its size
// and time of last change. Every save replaces the file, so a write by another program changes
// at least the time.
struct FileStamp {
    bool Exists = false;
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;  // in the file system's clock ticks

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// Never throws: a file that cannot be examined reads as missing.
FileStamp StampOf(const std::string& path);

// The catalogue as this window last had it in common with the file (loaded or saved), kept as
// a fingerprint of every field of every entry rather than a copy: a save merges against it.
class CatalogueBase {
public:
    static constexpr int kFieldCount = 11;
    using FieldPrints = std::array<std::uint64_t, kFieldCount>;

    CatalogueBase() = default;
    // `catalogue` and `settings` as they stand in memory, and the stamp of the file they match.
    CatalogueBase(const Catalogue& catalogue, const CatalogueSettings& settings, FileStamp stamp,
                  PathStyle style = kNativePathStyle);

    const FileStamp& Stamp() const { return stamp_; }

private:
    friend struct CatalogueMerger;
    struct Row {
        RowId Id;
        std::uint64_t Key;  // the file name as the file system compares it, and which copy
        FieldPrints Prints;
    };
    std::vector<Row> rows_;
    CatalogueSettings settings_;
    FileStamp stamp_;
};

struct CatalogueMerge {
    std::vector<TReplayEntry> Entries;
    CatalogueSettings Settings;
    // File names of the entries where this window's change won over another writer's change
    // (of the same field, or a removal against an edit), in catalogue order.
    std::vector<std::string> Conflicts;
};

// Three-way merge of the catalogue: what this window and the file had in common (`base`), this
// window's catalogue and settings (`mine`), and the file as it is now (`theirs`). Entries are
// matched to the base by row for this window and by file name for the file (the n-th entry of a
// name with the n-th). Whatever this window added, changed or removed since the base is applied
// to the file's state; everything else stays as the file has it; where both changed one field of
// an entry, this window's value wins. The order is this window's, the file's new entries after
// it, unless only the file's writer reordered (sorted) the entries: then it is the file's, this
// window's new entries after it.
CatalogueMerge MergeCatalogues(const CatalogueBase& base, const Catalogue& mine,
                               const CatalogueSettings& mySettings, const Catalogue& theirs,
                               const CatalogueSettings& theirSettings,
                               PathStyle style = kNativePathStyle);

}  // namespace tallowin
