#include "platform/FileMove.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "platform/WindowsText.h"
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tallowin::platform {
namespace {

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

#ifdef _WIN32

std::string LastError() { return std::system_category().message(static_cast<int>(GetLastError())); }

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path) { return CreateDirectoryW(Widen(path).c_str(), nullptr); }

#else

std::string ErrorText(int error) { return std::strerror(error); }

bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

// A rename that fails rather than replace `to`. renameat2 refuses where the file system cannot
// promise it; a hard link does the same job there, and a file system without either (FAT)
// gets a look first: a small window, the best it allows.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST || errno == EXDEV || errno == ENOENT) return errno;
    if (access(to.c_str(), F_OK) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Reads all of a file; empty with `ok` false when it cannot.
bool ReadAll(int fd, std::string& out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Across file systems: copy to a temporary name beside `to`, flush, read back and compare, put
// in place without replacing, then remove the original.
std::string CopyAcross(const std::string& from, const std::string& to) {
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return ErrorText(errno);
    std::string bytes;
    const bool read = ReadAll(source, bytes);
    close(source);
    if (!read) return "it could not be read";
    const std::string temporary = to + ".moving";
    const int target = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (target < 0) return ErrorText(errno);
    std::string back;
    const bool copied = WriteAll(target, bytes) && fsync(target) == 0 &&
                        lseek(target, 0, SEEK_SET) == 0 && ReadAll(target, back) && back == bytes;
    close(target);
    if (!copied) {
        unlink(temporary.c_str());
        return "the copy could not be written and checked";
    }
    if (const int error = RenameNoReplace(temporary, to)) {
        unlink(temporary.c_str());
        return ErrorText(error);
    }
    if (unlink(from.c_str()) != 0) {
        // Both are there now; the copy goes again so that the file is in one place.
        const int error = errno;
        unlink(to.c_str());
        return ErrorText(error);
    }
    return {};
}

#endif

}  // namespace

namespace {

// Makes the folders missing on the way to `to`; why not, empty when they are all there.
std::string MakeFoldersFor(const std::string& to, std::vector<std::string>& made) {
    std::vector<std::string> missing;
    for (std::string folder = ParentOf(to); !folder.empty() && !IsFolder(folder);
         folder = ParentOf(folder))
        missing.push_back(folder);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!MakeFolder(*it)) {
#ifdef _WIN32
            return "the folder " + *it + " could not be made: " + LastError();
#else
            return "the folder " + *it + " could not be made: " + ErrorText(errno);
#endif
        }
        made.push_back(*it);
    }
    return {};
}

}  // namespace

std::string MoveFileNoReplace(const std::string& from, const std::string& to,
                              std::vector<std::string>& made) {
#ifdef _WIN32
    if (std::string failure = MakeFoldersFor(to, made); !failure.empty()) return failure;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` is taken; across volumes Windows
    // copies and deletes, written through before it returns.
    if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                    MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return {};
    return LastError();
#else
    // The folder is there for all files but the first of a batch: the move is tried first, and
    // the folders made only when it says they are missing.
    int error = RenameNoReplace(from, to);
    if (error == ENOENT && access(from.c_str(), F_OK) == 0) {
        if (std::string failure = MakeFoldersFor(to, made); !failure.empty()) return failure;
        error = RenameNoReplace(from, to);
    }
    if (error == 0) return {};
    if (error == EXDEV) return CopyAcross(from, to);
    return ErrorText(error);
#endif
}

void RemoveFolderIfEmpty(const std::string& folder) {
#ifdef _WIN32
    RemoveDirectoryW(Widen(folder).c_str());
#else
    rmdir(folder.c_str());
#endif
}

namespace {

// A process killed within a write can leave the last line cut short. The fragment goes before
// anything is appended: the next line would run on from it, and both would read as one damaged
// line in the middle of the file.
void DropCutLastLine(const std::string& name) {
#ifdef _WIN32
    const std::filesystem::path path(Widen(name));
#else
    const std::filesystem::path path(name);
#endif
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return;  // none yet
    const std::streamoff size = in.tellg();
    constexpr std::streamoff kBlock = 4096;
    std::streamoff keep = 0;
    std::string block;
    for (std::streamoff end = size; end > 0 && keep == 0;) {
        const std::streamoff start = std::max<std::streamoff>(0, end - kBlock);
        block.resize(static_cast<std::size_t>(end - start));
        in.seekg(start);
        if (!in.read(block.data(), static_cast<std::streamsize>(block.size()))) return;
        const std::size_t newline = block.rfind('\n');
        if (newline != std::string::npos) keep = start + static_cast<std::streamoff>(newline) + 1;
        end = start;
    }
    in.close();
    if (keep != size) std::filesystem::resize_file(path, static_cast<std::uintmax_t>(keep));
}

}  // namespace

AppendOnlyFile::AppendOnlyFile(const std::string& path) : path_(path) {
    DropCutLastLine(path);
#ifdef _WIN32
    handle_ = CreateFileW(Widen(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), path);
#else
    fd_ = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
#endif
}

AppendOnlyFile::~AppendOnlyFile() {
#ifdef _WIN32
    CloseHandle(handle_);
#else
    close(fd_);
#endif
}

void AppendOnlyFile::Append(std::string_view line) {
#ifdef _WIN32
    DWORD written = 0;
    if (!WriteFile(handle_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
        written != line.size())
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), path_);
#else
    if (!WriteAll(fd_, line)) throw std::system_error(errno, std::generic_category(), path_);
#endif
}

void AppendOnlyFile::Sync() {
#ifdef _WIN32
    if (!FlushFileBuffers(handle_))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), path_);
#else
    if (fsync(fd_) != 0) throw std::system_error(errno, std::generic_category(), path_);
#endif
}

}  // namespace tallowin::platform
