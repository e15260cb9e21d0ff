#pragma once

#include <string>
#include <system_error>

#include "catalogue/FileIo.h"

namespace tallowin::platform {

// Copies the file `from` to `to`, replacing a file that is there; the reason when it could not
// (a folder at either end, for one). Windows copies with CopyFileW: the C++ library's
// copy_file of mingw-w64 takes every two files of a drive for the same file and refuses.
std::error_code CopyFileReplacing(const std::string& from, const std::string& to);

// Copies `source` into `folder` (ending in '/') as `wantedName`, or with a number appended when
// that name is taken, through a temporary file renamed into place, so the name never holds half
// a copy. The copy keeps the source's last-write time. Returns the path of the copy; throws
// WriteError when the copy cannot be made and ReadError when the source cannot be read.
std::string CopyToFreeName(const std::string& source, const std::string& folder,
                           const std::string& wantedName, AtomicFileWriter& writer);

// Whether two files hold the same bytes (false when either cannot be read).
bool SameBytes(const std::string& a, const std::string& b);

}  // namespace tallowin::platform
