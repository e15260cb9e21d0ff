#include "platform/AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace tallowin::platform {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

// The file the bytes finally go to: the target of a symbolic link, else the path itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) throw WriteError(path);
    return resolved;
}

std::string FolderOf(const std::string& target) {
    const std::filesystem::path t(target);
    return t.has_parent_path() ? t.parent_path().string() : ".";
}

// A name beside the target that no other writer (another copy of the program included) uses:
// ".<name>.<pid>.<counter>.tmp". The process id in it tells whose it is once that process has
// gone (IsTemporaryOf).
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path t(target);
    const std::string folder = t.has_parent_path() ? t.parent_path().string() + "/" : "";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "." + t.filename().string() + "." + std::to_string(::getpid()) + "." +
                   std::to_string(counter++) + std::string(kTemporarySuffix);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A save killed midway (power cut, kill -9) leaves its temporary file behind; nothing else
// would ever remove it. Only files named as this writer names them for this target, made by a
// process that no longer exists, go.
void RemoveLeftovers(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string name = std::filesystem::path(target).filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        if (!IsTemporaryOf(entry->d_name, name, pid) || pid == self) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Under a file-size limit (ulimit -f) a write past it raises SIGXFSZ, which ends the process
// with the save half done. Ignored, the write fails with EFBIG and is reported as any other.
// A handler someone else installed is left alone.
void KeepFileSizeLimitFromKilling() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

// Read-only by its permissions, for root as for anyone, or not writable by this user.
bool ForbidsWriting(const std::string& target, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
}

// Asks the system to start putting the bytes just written on disk, without waiting: a large
// save then formats its next piece while the last one goes out, and the flush before the rename
// waits for little more than the final piece. Only a hint; the flush still reports failures.
void StartWriteback(int fd, off_t offset, std::size_t size) {
#ifdef __linux__
    ::sync_file_range(fd, offset, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)size;
#endif
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const std::string& target) {
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool AllDigits(std::string_view text) {
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool IsTemporaryOf(std::string_view name, std::string_view target, long& pid) {
    if (target.empty() || name.size() < target.size() + 2 || name[0] != '.' ||
        name.substr(1, target.size()) != target || name[target.size() + 1] != '.')
        return false;
    std::string_view rest = name.substr(target.size() + 2);
    if (rest.size() <= kTemporarySuffix.size() ||
        rest.substr(rest.size() - kTemporarySuffix.size()) != kTemporarySuffix)
        return false;
    rest.remove_suffix(kTemporarySuffix.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot)) ||
        !AllDigits(rest.substr(dot + 1)))
        return false;
    pid = std::stol(std::string(rest.substr(0, dot)));
    return pid > 0;
}

ssize_t PosixAtomicFileWriter::WriteSome(int fd, const char* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}

void PosixAtomicFileWriter::ReplaceWith(const std::string& path,
                                        const std::function<void(ByteSink&)>& produce) {
    KeepFileSizeLimitFromKilling();
    const std::string target = ResolveTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && ForbidsWriting(target, old)) throw WriteError(path);
    RemoveLeftovers(target);

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) throw WriteError(path);

    struct Sink final : ByteSink {
        PosixAtomicFileWriter& writer;
        int fd;
        const std::string& path;
        off_t written = 0;
        Sink(PosixAtomicFileWriter& w, int f, const std::string& p) : writer(w), fd(f), path(p) {}
        void Write(std::string_view bytes) override {
            const std::size_t size = bytes.size();
            while (!bytes.empty()) {
                const ssize_t n = writer.WriteSome(fd, bytes.data(), bytes.size());
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) throw WriteError(path);
                bytes.remove_prefix(static_cast<std::size_t>(n));
            }
            StartWriteback(fd, written, size);
            written += static_cast<off_t>(size);
        }
    } sink(*this, fd, path);

    try {
        // The replacement keeps the permissions of the file it replaces.
        if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
            throw WriteError(path);
        }
        produce(sink);
        if (::fsync(fd) != 0) throw WriteError(path);
    } catch (...) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        throw;
    }
    if (::close(fd) != 0 || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        throw WriteError(path);
    }
    SyncFolder(target);
}

AtomicFileWriter& SystemFileWriter() {
    static PosixAtomicFileWriter writer;
    return writer;
}

}  // namespace tallowin::platform
