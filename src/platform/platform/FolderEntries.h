#pragma once
// How the folder walk reads a folder; one implementation per system.

#include <functional>
#include <string>
#include <string_view>

namespace tallowin::platform {

// kDanglingLink: a link whose target is gone (told apart on POSIX only).
enum class EntryKind { kFile, kFolder, kLinkedFolder, kDanglingLink, kOther };

// Calls `visit(name, kind)` for each entry of the folder but "." and "..", links followed; an
// unreadable folder has none.
void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view, EntryKind)>& visit);

// The folder's real path, links resolved, without a trailing separator (but for a root);
// empty when it is no reachable folder.
std::string RealFolderPath(const std::string& folder);

}  // namespace tallowin::platform
