/*
 * Collects the files under a folder that match a mask, finds entries by name without regard to
 * case, and matches wildcard patterns. CollectFiles splits the mask on ';' and runs one Walker per
 * pattern over the tree. Each Walker reads a folder through ForEachFolderEntry, appends its sorted
 * matching files to the shared result, then descends depth first into its sorted subfolders. A
 * chain of the real paths of the folders now open lets it skip linked folders that lead back up. A
 * false return from the visitor stops every pattern still to come.
 */
#include "platform/FolderWalk.h"

#include <algorithm>
#include <filesystem>

#include "catalogue/Text.h"
#include "platform/FolderEntries.h"

namespace tallowin::platform {
namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

struct SubfolderName {
    std::string Name;
    bool Linked = false;
};

// Strips every trailing separator and adds exactly one, so "a//" and "a" both end in one
// separator; an empty string becomes the separator alone.
std::string WithOneSeparator(std::string folder) {
    while (!folder.empty() && (folder.back() == '/' || folder.back() == kSeparator)) {
        folder.pop_back();
    }
    return folder + kSeparator;
}

// The real path of a folder's entry, from the folder's real path.
std::string Join(const std::string& real, std::string_view name) {
    // A root real path such as "/" already ends in a separator, so none is doubled.
    const bool separated = !real.empty() && (real.back() == '/' || real.back() == kSeparator);
    return real + (separated ? "" : std::string(1, kSeparator)) + std::string(name);
}

class Walker final {
public:
    Walker(std::string_view pattern, bool subfolders, const FolderVisitor& visit,
           FolderWalkResult& result)
        : pattern_(pattern), subfolders_(subfolders), visit_(visit), result_(result) {}

    // False when the visitor ended the walk.
    bool Walk(const std::string& folder, const std::string& real) {
        // The visitor runs before the folder is read, so stopping here leaves this folder's files
        // out.
        if (visit_ && !visit_(folder)) return false;
        std::vector<std::string> files;
        std::vector<SubfolderName> subs;
        Read(folder, files, subs);
        for (const auto& name : files) result_.Files.push_back(folder + name);
        if (!subfolders_) return true;
        chain_.push_back(real);
        for (const auto& sub : subs) {
            const std::string subReal =
                sub.Linked ? RealFolderPath(folder + sub.Name) : Join(real, sub.Name);
            if (subReal.empty()) continue;
            // Only the folders on the current path are checked, so a link back to an ancestor is
            // counted and skipped, while one target reached by two separate links is walked twice.
            if (std::find(chain_.begin(), chain_.end(), subReal) != chain_.end()) {
                ++result_.LinkLoops;
                continue;
            }
            if (!Walk(folder + sub.Name + kSeparator, subReal)) return false;
        }
        chain_.pop_back();
        return true;
    }

private:
    void Read(const std::string& folder, std::vector<std::string>& files,
              std::vector<SubfolderName>& subs) const {
        ForEachFolderEntry(folder, [&](std::string_view name, EntryKind kind) {
            if (kind == EntryKind::kDanglingLink) {
                // Each pattern's walk counts a dangling link separately, so one link is counted
                // once for every pattern its name matches.
                if (MatchesWildcard(name, pattern_)) ++result_.DanglingLinks;
            } else if (kind == EntryKind::kFolder || kind == EntryKind::kLinkedFolder) {
                if (subfolders_)
                    subs.push_back({std::string(name), kind == EntryKind::kLinkedFolder});
            } else if (kind == EntryKind::kFile && MatchesWildcard(name, pattern_)) {
                files.emplace_back(name);
            }
        });
        // Sorting by name alone is enough, since every file here shares the same folder prefix.
        std::sort(files.begin(), files.end(), NameBefore);
        std::sort(subs.begin(), subs.end(), [](const SubfolderName& a, const SubfolderName& b) {
            return NameBefore(a.Name, b.Name);
        });
    }

    std::string_view pattern_;
    bool subfolders_;
    const FolderVisitor& visit_;
    FolderWalkResult& result_;
    std::vector<std::string> chain_;  // real paths of the folders being walked, for link loops
};

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t starName = 0;
    // Greedy matching that backtracks only to the last "*": on a mismatch that star takes one more
    // byte of the name. For "*.scm" against "a.scm", the star first takes nothing, 'a' fails
    // against '.', then the star takes "a" and ".scm" matches.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldAscii(static_cast<unsigned char>(pattern[p])) ==
                                             FoldAscii(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;  // let the last "*" swallow one more byte
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

FolderWalkResult CollectFiles(const std::string& folder, std::string_view mask, bool subfolders,
                              const FolderVisitor& beforeFolder) {
    FolderWalkResult result;
    if (folder.empty()) return result;  // not the root: no folder was chosen
    const std::string start = WithOneSeparator(folder);
    const std::string real = RealFolderPath(start);
    if (real.empty()) return result;
    std::size_t from = 0;
    // For "*.scm;*.scx" the pieces are "*.scm" (from becomes 6) and "*.scx" (from becomes 12, past
    // the size of 11), which ends the loop; empty pieces such as those from ";;" are skipped.
    while (from <= mask.size()) {
        const std::size_t to = std::min(mask.find(';', from), mask.size());
        const std::string_view pattern = mask.substr(from, to - from);
        from = to + 1;
        if (pattern.empty()) continue;
        Walker walker(pattern, subfolders, beforeFolder, result);
        if (!walker.Walk(start, real)) {
            result.Cancelled = true;
            break;
        }
    }
    return result;
}

namespace {

// The entry of `folder` named `name` without regard to case for which `isKind` holds, the exact
// spelling preferred, then the first in name order.
template <typename IsKind>
std::string FindEntry(const std::string& folder, std::string_view name, IsKind isKind) {
    if (folder.empty()) return {};
    std::string best;
    bool exact = false;
    ForEachFolderEntry(folder, [&](std::string_view candidate, EntryKind kind) {
        // Once an exact spelling is found, later entries are ignored; until then the matching
        // entry first in name order is kept.
        if (exact || !SameText(candidate, name) || !isKind(kind)) return;
        exact = candidate == name;
        if (exact || best.empty() || NameBefore(candidate, best)) best = std::string(candidate);
    });
    return best.empty() ? std::string() : WithOneSeparator(folder) + best;
}

}  // namespace

std::string FindSubfolder(const std::string& folder, std::string_view name) {
    return FindEntry(folder, name, [](EntryKind kind) {
        return kind == EntryKind::kFolder || kind == EntryKind::kLinkedFolder;
    });
}

std::string FindFile(const std::string& folder, std::string_view name) {
    return FindEntry(folder, name, [](EntryKind kind) { return kind == EntryKind::kFile; });
}

FolderWalkResult CollectMapFiles(const std::string& starcraftFolder,
                                 const FolderVisitor& beforeFolder) {
    const std::string maps = FindSubfolder(starcraftFolder, "Maps");
    if (maps.empty()) return {};
    // Each pattern walks the whole Maps tree, so every .scm file comes before any .scx file.
    return CollectFiles(maps, "*.scm;*.scx", true, beforeFolder);
}

}  // namespace tallowin::platform
