/*
 * Splits paths into file name and extension under Windows or POSIX rules, and from these decides
 * which dropped paths are replays and which map names a set of map files offers.
 */
#include "editing/FileNameRules.h"

#include <algorithm>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

std::string_view ExtensionDelimiters(PathStyle style) {
    // Under POSIX rules "a.b/c" has no extension, since a "/" follows the dot.
    return style == PathStyle::Windows ? ".\\:" : ".\\:/";
}

std::string_view FileNamePart(std::string_view path, PathStyle style) {
    const std::string_view folderEnd = style == PathStyle::Windows ? "\\/:" : "/";
    const auto cut = path.find_last_of(folderEnd);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string_view FileExtension(std::string_view path, PathStyle style) {
    const auto at = path.find_last_of(ExtensionDelimiters(style));
    // The last delimiter wins: in "a.b\c" it is the backslash, so the result is empty.
    if (at == std::string_view::npos || path[at] != '.') return {};
    return path.substr(at);
}

bool IsReplayFileName(std::string_view path, PathStyle style) {
    return SameText(FileExtension(path, style), ".REP");
}

std::string MapNameOfFile(std::string_view path, PathStyle style) {
    const std::string_view name = FileNamePart(path, style);
    // For "maps/arena.scm" this leaves "arena"; a name without an extension is kept whole.
    return std::string(name.substr(0, name.size() - FileExtension(name, style).size()));
}

std::vector<std::string> MapNamesOfFiles(const std::vector<std::string>& files, PathStyle style) {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const auto& file : files) names.push_back(MapNameOfFile(file, style));
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // stable_sort keeps names that CompareText ranks equal in the order their files came.
        return CompareText(a, b) < 0;
    });
    return names;
}

}  // namespace tallowin
