/*
 * Finds files on disk. CollectFiles walks a folder, and optionally its subfolders, once for each
 * pattern of a semicolon-separated mask, collecting matching file names in a fixed name order. A
 * Walker reads each folder through ForEachFolderEntry, which classifies entries with KindOf; it
 * sorts files and subfolders with NameBefore and descends depth first. The walker keeps the
 * canonical paths of the folders on its current chain, so a link back to an ancestor is counted
 * rather than followed. The visitor is asked before each folder and can cancel the walk. FindEntry
 * looks up one name without regard to case.
 */
#include "platform/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "catalogue/Text.h"

namespace tallowin::platform {
namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

struct SubfolderName {
    std::string Name;
    bool Linked = false;
};

// Without regard to case, then byte by byte, so that "a" and "A" on Linux keep a fixed order.
bool NameBefore(std::string_view a, std::string_view b) {
    // Example: "a" and "A" are equal when folded, so byte order puts "A" (0x41) before "a"; "B"
    // still follows both.
    const int folded = CompareText(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

std::string WithOneSeparator(std::string folder) {
    // Strips every trailing slash or platform separator, then adds exactly one: "/x//" gives
    // "/x/", and "/" gives "/".
    while (!folder.empty() && (folder.back() == '/' || folder.back() == kSeparator)) {
        folder.pop_back();
    }
    return folder + kSeparator;
}

enum class EntryKind { kFile, kFolder, kLinkedFolder, kDanglingLink, kOther };

// What a folder entry is, links followed; the folder's listing usually says so without a lookup.
EntryKind KindOf(int folderFd, const dirent& entry) {
    // DT_REG and DT_DIR are taken as given; a link, or a file system that leaves d_type unknown,
    // needs fstatat.
    switch (entry.d_type) {
        case DT_REG: return EntryKind::kFile;
        case DT_DIR: return EntryKind::kFolder;
        case DT_LNK: case DT_UNKNOWN: break;
        default: return EntryKind::kOther;
    }
    struct stat info {};
    // The first lookup does not follow links, to learn whether the entry is one. The second
    // follows the link, and its failure means the link points nowhere.
    if (::fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kOther;
    const bool linked = S_ISLNK(info.st_mode);
    if (linked && ::fstatat(folderFd, entry.d_name, &info, 0) != 0)
        return EntryKind::kDanglingLink;
    if (S_ISREG(info.st_mode)) return EntryKind::kFile;
    // A link to a regular file counts as a plain file. Only linked folders are told apart, because
    // Walk needs their canonical path for the loop check.
    if (S_ISDIR(info.st_mode)) return linked ? EntryKind::kLinkedFolder : EntryKind::kFolder;
    return EntryKind::kOther;
}

// Calls `visit(name, kind)` for each entry of the folder but "." and ".."; an unreadable
// folder has none. Read straight from the folder, as a large walk spends most of its time here.
template <typename Visit>
void ForEachFolderEntry(const std::string& folder, Visit&& visit) {
    // A missing or unreadable folder returns without entries, so the walk just finds nothing
    // there.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // A name from readdir is valid only until the next readdir, so a visitor must copy what it
        // keeps.
        visit(entry->d_name, KindOf(fd, *entry));
    }
    ::closedir(dir);
}

class Walker final {
public:
    Walker(std::string_view pattern, bool subfolders, const FolderVisitor& visit,
           FolderWalkResult& result)
        : pattern_(pattern), subfolders_(subfolders), visit_(visit), result_(result) {}

    // False when the visitor ended the walk.
    bool Walk(const std::string& folder, const fs::path& real) {
        // The visitor sees each folder before its entries are read; returning false cancels the
        // whole walk.
        if (visit_ && !visit_(folder)) return false;
        std::vector<std::string> files;
        std::vector<SubfolderName> subs;
        Read(folder, files, subs);
        // A folder's files are added before its subfolders are walked, so results come folder by
        // folder in pre-order.
        for (const auto& name : files) result_.Files.push_back(folder + name);
        if (!subfolders_) return true;
        // chain_ holds the real paths from the start folder down to this one and is popped on
        // return.
        chain_.push_back(real);
        for (const auto& sub : subs) {
            std::error_code ec;
            // A plain subfolder's real path is its parent's plus its name, so only a link needs
            // canonical. A link that cannot be resolved is skipped.
            const fs::path subReal =
                sub.Linked ? fs::canonical(folder + sub.Name, ec) : real / sub.Name;
            if (ec) continue;
            // A real path already on the chain is an ancestor reached again through a link, so it
            // is counted and not entered. A folder reached by links from different branches is not
            // on the chain and is walked each time.
            if (std::find(chain_.begin(), chain_.end(), subReal) != chain_.end()) {
                ++result_.LinkLoops;
                continue;
            }
            // A cancel returns at once without popping chain_, since this walker is finished.
            if (!Walk(folder + sub.Name + kSeparator, subReal)) return false;
        }
        chain_.pop_back();
        return true;
    }

private:
    void Read(const std::string& folder, std::vector<std::string>& files,
              std::vector<SubfolderName>& subs) const {
        ForEachFolderEntry(folder, [&](const char* name, EntryKind kind) {
            if (kind == EntryKind::kDanglingLink) {
                if (MatchesWildcard(name, pattern_)) ++result_.DanglingLinks;
            } else if (kind == EntryKind::kFolder || kind == EntryKind::kLinkedFolder) {
                // Subfolders are kept whatever their name; the pattern applies only to files and
                // dangling links.
                if (subfolders_) subs.push_back({name, kind == EntryKind::kLinkedFolder});
            } else if (kind == EntryKind::kFile && MatchesWildcard(name, pattern_)) {
                files.emplace_back(name);
            }
        });
        std::sort(files.begin(), files.end(), NameBefore);
        std::sort(subs.begin(), subs.end(), [](const SubfolderName& a, const SubfolderName& b) {
            return NameBefore(a.Name, b.Name);
        });
    }

    // A view into the caller's mask, valid only while CollectFiles runs.
    std::string_view pattern_;
    bool subfolders_;
    const FolderVisitor& visit_;
    FolderWalkResult& result_;
    std::vector<fs::path> chain_;  // real paths of the folders being walked, for link loops
};

}  // namespace

// Matches with "*" for any run of bytes and "?" for one byte, with ASCII letters folded. On a
// mismatch it backtracks only to the last "*", which takes one more byte before matching resumes
// after it. Example: for "a.scm" against "*.scm", the "*" first matches nothing and "." fails
// against "a"; the star then swallows "a" and ".scm" matches.
bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t starName = 0;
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
    // Trailing stars match an empty rest, so "abc" matches "abc*"; any other pattern left over
    // fails.
    return p == pattern.size();
}

FolderWalkResult CollectFiles(const std::string& folder, std::string_view mask, bool subfolders,
                              const FolderVisitor& beforeFolder) {
    FolderWalkResult result;
    // An empty folder gives an empty result rather than a walk from the root.
    if (folder.empty()) return result;  // not the root: no folder was chosen
    const std::string start = WithOneSeparator(folder);
    std::error_code ec;
    const fs::path real = fs::canonical(start, ec);
    // A start folder that cannot be resolved gives an empty result that is not marked cancelled.
    if (ec) return result;
    std::size_t from = 0;
    // The "<=" takes the piece after the last ';' too, and empty pieces from ";;" or a trailing
    // ';' are skipped. Example: "*.scm;*.scx" walks the tree twice, visiting each folder twice,
    // and a file matching both patterns is listed twice.
    while (from <= mask.size()) {
        const std::size_t to = std::min(mask.find(';', from), mask.size());
        const std::string_view pattern = mask.substr(from, to - from);
        from = to + 1;
        if (pattern.empty()) continue;
        // Each pattern gets a new walker with an empty chain; all walkers write into the same
        // result.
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
    std::string best;
    std::error_code ec;
    // An error opening or advancing the iterator ends the search with what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        const std::string candidate = it->path().filename().string();
        // A kind check that fails reports false, so the entry is skipped.
        if (!SameText(candidate, name) || !isKind(*it, kindError)) continue;
        // An exact spelling wins at once; otherwise the case variant first in NameBefore order is
        // kept. Example: looking for "maps" among "Maps" and "MAPS" gives "MAPS", since 'A' comes
        // before 'a'.
        if (candidate == name) return it->path().string();
        if (best.empty() || NameBefore(candidate, fs::path(best).filename().string())) {
            best = it->path().string();
        }
    }
    return best;
}

}  // namespace

std::string FindSubfolder(const std::string& folder, std::string_view name) {
    return FindEntry(folder, name, [](const fs::directory_entry& entry, std::error_code& ec) {
        return entry.is_directory(ec);
    });
}

std::string FindFile(const std::string& folder, std::string_view name) {
    return FindEntry(folder, name, [](const fs::directory_entry& entry, std::error_code& ec) {
        return entry.is_regular_file(ec);
    });
}

FolderWalkResult CollectMapFiles(const std::string& starcraftFolder,
                                 const FolderVisitor& beforeFolder) {
    // The Maps folder is found without regard to case; if none is found, the result is empty.
    const std::string maps = FindSubfolder(starcraftFolder, "Maps");
    if (maps.empty()) return {};
    // Each extension is walked in turn, subfolders included.
    return CollectFiles(maps, "*.scm;*.scx", true, beforeFolder);
}

}  // namespace tallowin::platform
