#include "platform/FileInfo.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "catalogue/DateTime.h"

namespace tallowin::platform {
namespace fs = std::filesystem;

namespace {

std::int32_t SizeByOpening(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.is_open()) return -1;
    const std::streamoff size = file.tellg();
    if (size < 0) return -1;
    // The catalogue keeps 32 bits; a larger file reads as the largest size rather than wrapping.
    constexpr std::streamoff kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(size, kMax));
}

}  // namespace

bool IsExistingRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void ReadFileInfo(TReplayEntry& entry) {
    std::error_code ec;
    const bool regular = fs::is_regular_file(entry.FileName, ec);
    const auto written = regular ? fs::last_write_time(entry.FileName, ec) : fs::file_time_type{};
    if (!regular || ec) throw std::runtime_error(std::string(kInvalidDateEncodeText));

    const auto sys = std::chrono::file_clock::to_sys(written);
    std::int64_t seconds = std::chrono::floor<std::chrono::seconds>(sys).time_since_epoch().count();
    seconds -= ((seconds % 2) + 2) % 2;  // file-system date stamps count in even seconds
    entry.FileDate = UnixTimeToLocalDateTime(seconds);
    entry.FileSize = SizeByOpening(entry.FileName);
}

}  // namespace tallowin::platform
