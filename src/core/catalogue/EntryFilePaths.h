#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/PathStyle.h"

namespace tallowin {

// The "FileName" value that an entry file at `entryFile` stores for the replay at `replay`
// (both full paths): relative to the entry file's folder when both lie on one drive, with "\"
// between names as a Windows copy of the program writes and expects; otherwise `replay` as it
// stands. With POSIX rules every absolute path is on the one drive "/".
std::string RelativeEntryFileName(std::string_view entryFile, std::string_view replay,
                                  PathStyle style = kNativePathStyle);

// The full path of the replay that a "FileName" value read from the entry file at `entryFile`
// names. A relative value (either separator) is joined to the entry file's folder with "." and
// ".." resolved, never climbing past the root; a value beginning with one separator is taken on
// that folder's drive. A full path, also one of the other system's rules, stays as it stands, so
// a catalogue moved between systems shows a dead entry rather than a wrong file. Empty stays
// empty.
std::string FullEntryFileName(std::string_view entryFile, std::string_view stored,
                              PathStyle style = kNativePathStyle);

// The names of many replays for one entry file, whose path is taken apart once: export and
// import name every entry.
class EntryFileNamer final {
public:
    explicit EntryFileNamer(std::string_view entryFile, PathStyle style = kNativePathStyle);
    // Its views point into its own copy of the path.
    EntryFileNamer(const EntryFileNamer&) = delete;
    EntryFileNamer& operator=(const EntryFileNamer&) = delete;
    // Appends RelativeEntryFileName for this entry file.
    void AppendRelative(std::string& out, std::string_view replay) const;
    // Sets `out` to FullEntryFileName for this entry file; `stored` must not lie in `out`.
    void AssignFull(std::string& out, std::string_view stored);

private:
    std::string entryFile_;
    PathStyle style_;
    std::string_view drive_;                     // of entryFile_
    std::vector<std::string_view> folderNames_;  // of entryFile_'s folder
    std::vector<std::string_view> names_;        // scratch space of AssignFull
};

}  // namespace tallowin
