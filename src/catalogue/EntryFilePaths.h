#pragma once

#include <string>
#include <string_view>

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

}  // namespace tallowin
