#include "platform/FileInfo.h"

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
    // The date and size come from one stat; whether the file can be opened for reading is asked
    // without opening it (an open costs more than the lookup, and most files are readable).
    struct stat info {};
    if (::stat(entry.FileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw std::runtime_error(std::string(kInvalidDateEncodeText));
    const std::int32_t size =
        ::access(entry.FileName.c_str(), R_OK) == 0 ? ClampedSize(info.st_size) : -1;

    // File-system date stamps count in even seconds.
    std::time_t seconds = info.st_mtim.tv_sec;
    seconds -= ((seconds % 2) + 2) % 2;
    std::tm local{};
    entry.FileDate = ::localtime_r(&seconds, &local) != nullptr ? CalendarToDateTime(local) : 0;
    entry.FileSize = size;
}

}  // namespace tallowin::platform
