/*
 * Copies files on Windows or POSIX, with the code chosen at compile time. CopyToFreeName reads the
 * whole source, picks a name that nothing in the folder holds, and writes it through the given
 * AtomicFileWriter. The source's times are set on the copy only after that write, since the file
 * exists only then. SameBytes reads both files whole and compares them in memory.
 */
#include "platform/FileCopy.h"

#include <optional>

#ifdef _WIN32
#include <windows.h>

#include "platform/WindowsText.h"
#else
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#endif

#include "editing/WatchRules.h"

namespace tallowin::platform {
namespace {

// Whether anything (a file, a folder, a dangling link) has that name already.
bool NameTaken(const std::string& path) {
#ifdef _WIN32
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat info {};
    // lstat does not follow a link, so a dangling link still takes its name.
    return ::lstat(path.c_str(), &info) == 0;
#endif
}

// Gives `to` the last-write time of `from`, as far as the system allows.
void CopyWriteTime(const std::string& from, const std::string& to) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    // When the source's times cannot be read, the copy keeps its own, and nothing is reported.
    if (!GetFileAttributesExW(Widen(from).c_str(), GetFileExInfoStandard, &data)) return;
    HANDLE file = CreateFileW(Widen(to).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // The creation time stays as it is; the access time is copied along with the last write.
    SetFileTime(file, nullptr, &data.ftLastAccessTime, &data.ftLastWriteTime);
    CloseHandle(file);
#else
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) return;
    // utimensat takes the access time first and the modification time second; flags of 0 follow a
    // link at `to`.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
#endif
}

}  // namespace

std::error_code CopyFileReplacing(const std::string& from, const std::string& to) {
#ifdef _WIN32
    // FALSE lets an existing file at `to` be replaced.
    if (CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE)) return {};
    // GetLastError is read straight after the failed call, before any other call can change it.
    return {static_cast<int>(GetLastError()), std::system_category()};
#else
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return ec;
#endif
}

std::string CopyToFreeName(const std::string& source, const std::string& folder,
                           const std::string& wantedName, AtomicFileWriter& writer) {
    const std::optional<std::string> bytes = ReadWholeFile(source);
    if (!bytes) throw ReadError(source);
    const std::string name = FreeName(wantedName, [&folder](const std::string& candidate) {
        // folder must end in '/', because the candidate is appended directly.
        return NameTaken(folder + candidate);
    });
    const std::string path = folder + name;
    // When this throws, the times are not copied and no path is returned.
    writer.Replace(path, *bytes);
    CopyWriteTime(source, path);
    return path;
}

bool SameBytes(const std::string& a, const std::string& b) {
    // A file that cannot be read may come back empty or throw ReadError; either way the answer is
    // false.
    try {
        const auto first = ReadWholeFile(a);
        const auto second = ReadWholeFile(b);
        return first && second && *first == *second;
    } catch (const ReadError&) {
        return false;
    }
}

}  // namespace tallowin::platform
