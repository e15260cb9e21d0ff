/*
 * Answers the file-system questions that replay-folder watching asks, through POSIX calls. It
 * stats files and folders, reads the inotify watch limit from /proc, and copies files through the
 * AtomicFileWriter it is given. ExistingReplayFolders walks down case-insensitively with
 * FindSubfolder, first under the StarCraft path and then under each Wine user's documents. It
 * keeps only folders that exist and drops repeats. The functions keep no shared state, so each
 * call stands alone.
 */
#include "platform/WatchSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <system_error>

#include "platform/FolderWalk.h"

namespace tallowin::platform {

FileState StatFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return {true, static_cast<std::int64_t>(info.st_size),
            std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

FolderFault CheckFolder(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return FolderFault::Missing;
    if (!S_ISDIR(info.st_mode)) return FolderFault::NotAFolder;
    // Listing a folder needs read permission and entering it needs search, so both are checked for
    // the real user.
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return FolderFault::Unreadable;
    return FolderFault::None;
}

std::optional<std::size_t> SystemWatchLimit() {
    std::ifstream in("/proc/sys/fs/inotify/max_user_watches");
    std::size_t limit = 0;
    // A missing file, empty text or a non-number makes the extraction fail, which gives nullopt.
    if (in >> limit) return limit;
    return std::nullopt;
}

std::string CopyToFreeName(const std::string& source, const std::string& folder,
                           const std::string& wantedName, AtomicFileWriter& writer) {
    const std::optional<std::string> bytes = ReadWholeFile(source);
    if (!bytes) throw ReadError(source);
    const std::string name = FreeName(wantedName, [&folder](const std::string& candidate) {
        struct stat info {};
        // lstat counts a dangling link as taken, so the copy never lands on the link's target.
        return ::lstat((folder + candidate).c_str(), &info) == 0;
    });
    const std::string path = folder + name;
    writer.Replace(path, *bytes);
    struct stat info {};
    // The source is stat'ed after the copy is written; if that fails, the copy keeps the time of
    // its writing.
    if (::stat(source.c_str(), &info) == 0) {
        // utimensat wants access time first and modification time second.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    return path;
}

std::tm LocalTime(std::int64_t unixSeconds) {
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local;
}

namespace {

// The path of `names` below `folder`, each found without regard to case; empty when one is
// missing.
std::string FindFolderPath(std::string folder, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        folder = FindSubfolder(folder, name);
        if (folder.empty()) return {};
    }
    return folder;
}

}  // namespace

std::vector<std::string> ExistingReplayFolders(const std::string& scPath,
                                               const std::string& winePrefix) {
    std::vector<std::string> folders;
    if (!scPath.empty()) {
        if (std::string found = FindFolderPath(scPath, {"Maps", "Replays"}); !found.empty())
            folders.push_back(std::move(found));
    }
    if (winePrefix.empty()) return folders;
    const std::string users = FindFolderPath(winePrefix, {"drive_c", "users"});
    if (users.empty()) return folders;
    std::vector<std::string> names;
    std::error_code ec;
    // An error stops the listing quietly and keeps the names read so far.
    for (std::filesystem::directory_iterator it(users, ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting fixes the order of the result.
    std::sort(names.begin(), names.end());
    for (const std::string& user : names) {
        for (const std::string_view documents : {"Documents", "My Documents"}) {
            std::string found = FindFolderPath(users + "/" + user,
                                               {documents, "StarCraft", "Maps", "Replays"});
            // The textual check also skips a folder already taken from scPath when that path lies
            // inside the prefix.
            if (!found.empty() &&
                std::find(folders.begin(), folders.end(), found) == folders.end())
                folders.push_back(std::move(found));
        }
    }
    return folders;
}

bool SameBytes(const std::string& a, const std::string& b) {
    try {
        const auto first = ReadWholeFile(a);
        const auto second = ReadWholeFile(b);
        return first && second && *first == *second;
    } catch (const ReadError&) {
        // Either read may throw; that counts as different.
        return false;
    }
}

}  // namespace tallowin::platform
