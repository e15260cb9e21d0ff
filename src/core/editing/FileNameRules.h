#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/PathStyle.h"

namespace tallowin {

// The part of a path from its last "." on, provided no "\" or ":" (with POSIX rules no "/"
// either) follows that dot; otherwise empty.
std::string_view FileExtension(std::string_view path, PathStyle style = kNativePathStyle);

// Whether a path dropped on the list is taken as a replay: its extension is ".rep", letters a
// to z in any case.
bool IsReplayFileName(std::string_view path, PathStyle style = kNativePathStyle);

// The map name offered for a map file: its name without folder and without last extension.
std::string MapNameOfFile(std::string_view path, PathStyle style = kNativePathStyle);

// The map names of the files, in the order the map list keeps: sorted without regard to case
// (a to z only), names found twice listed twice, equal names in the order found.
std::vector<std::string> MapNamesOfFiles(const std::vector<std::string>& files,
                                         PathStyle style = kNativePathStyle);

}  // namespace tallowin
