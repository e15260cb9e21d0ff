/*
 * Replaces a file on POSIX by writing a fresh temporary file beside the real target, syncing it,
 * renaming it over the target, then syncing the folder. ResolveTarget follows a symbolic link so
 * the rename lands on the linked file, and CreateTemporary picks an unused name. The Sink handed
 * to the producer writes through WriteAll and throws WriteError on failure. Any failure before the
 * rename closes and deletes the temporary file and rethrows, leaving the target as it was.
 */
#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace tallowin::platform {
namespace {

// The file the bytes finally go to: the target of a symbolic link, else the path itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    // A path that cannot be lstat'ed, such as one that does not exist yet, or that is no link is
    // used as given.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    // realpath resolves the whole chain of links; a dangling link throws here instead of being
    // replaced.
    if (::realpath(path.c_str(), resolved) == nullptr) throw WriteError(path);
    return resolved;
}

// A name beside the target that no other writer (another copy of the program included) uses.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path t(target);
    const std::string folder = t.has_parent_path() ? t.parent_path().string() + "/" : "";
    // The name joins the process id with a per-process counter, and O_EXCL refuses a name already
    // taken; a clash is retried up to 100 times. Example: target /a/b.txt, pid 42, counter 0 gives
    // /a/.b.txt.42.0.tmp.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "." + t.filename().string() + "." + std::to_string(::getpid()) + "." +
                   std::to_string(counter++) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Any error other than EEXIST, such as a missing folder or no permission, returns -1 at
        // once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked; the rest goes on the next turn, and an
        // interrupted call is retried.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const std::string& target) {
    const std::filesystem::path t(target);
    // A target without a folder part lies in the working directory, hence ".".
    const std::string folder = t.has_parent_path() ? t.parent_path().string() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void PosixAtomicFileWriter::ReplaceWith(const std::string& path,
                                        const std::function<void(ByteSink&)>& produce) {
    const std::string target = ResolveTarget(path);
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) throw WriteError(path);

    struct Sink final : ByteSink {
        int fd;
        const std::string& path;
        Sink(int f, const std::string& p) : fd(f), path(p) {}
        void Write(std::string_view bytes) override {
            if (!WriteAll(fd, bytes)) throw WriteError(path);
        }
    } sink(fd, path);

    try {
        // The replacement keeps the permissions of the file it replaces.
        struct stat old {};
        // When the target does not exist or is not a regular file, the temporary file keeps the
        // mode from open: 0666 less the umask.
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
            ::fchmod(fd, old.st_mode & 07777) != 0) {
            throw WriteError(path);
        }
        // Whether produce throws WriteError from the sink or an error of its own, the catch below
        // removes the temporary file.
        produce(sink);
        // The data must be on disk before the rename, or a crash could leave the target's name on
        // an incomplete file.
        if (::fsync(fd) != 0) throw WriteError(path);
    } catch (...) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        throw;
    }
    // A failing close can report a deferred write error, so it is checked before renaming.
    if (::close(fd) != 0 || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        throw WriteError(path);
    }
    SyncFolder(target);
}

// One writer, made on first use and shared by every caller.
AtomicFileWriter& SystemFileWriter() {
    static PosixAtomicFileWriter writer;
    return writer;
}

}  // namespace tallowin::platform
