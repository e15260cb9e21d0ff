#pragma once

#include <string>
#include <system_error>

namespace tallowin::platform {

// Copies the file `from` to `to`, replacing a file that is there; the reason when it could not
// (a folder at either end, for one). Windows copies with CopyFileW: the C++ library's
// copy_file of mingw-w64 takes every two files of a drive for the same file and refuses.
std::error_code CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace tallowin::platform
