#include "platform/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "catalogue/DateTime.h"

namespace tallowin::platform {
namespace {

// The catalogue keeps 32 bits; a larger file reads as the largest size rather than wrapping.
std::int32_t ClampedSize(off_t size) {
    constexpr off_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp<off_t>(size, 0, kMax));
}

}  // namespace

bool IsExistingRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void ReadFileInfo(TReplayEntry& entry) {
    // One open answers both questions for the usual file; a file that exists but cannot be
    // opened still has a date. O_NONBLOCK: a FIFO of that name must not stall the program
    // before it is recognised as no regular file.
    struct stat info {};
    std::int32_t size = -1;
    const int fd = ::open(entry.FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    bool known = false;
    if (fd >= 0) {
        known = ::fstat(fd, &info) == 0;
        if (known) size = ClampedSize(info.st_size);
        ::close(fd);
    } else {
        known = ::stat(entry.FileName.c_str(), &info) == 0;
    }
    if (!known || !S_ISREG(info.st_mode)) throw std::runtime_error(std::string(kInvalidDateEncodeText));

    // File-system date stamps count in even seconds.
    std::time_t seconds = info.st_mtim.tv_sec;
    seconds -= ((seconds % 2) + 2) % 2;
    std::tm local {};
    entry.FileDate = ::localtime_r(&seconds, &local) != nullptr ? CalendarToDateTime(local) : 0;
    entry.FileSize = size;
}

}  // namespace tallowin::platform
