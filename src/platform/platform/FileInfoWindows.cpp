#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "catalogue/DateTime.h"
#include "catalogue/Text.h"
#include "platform/FileInfo.h"
#include "platform/LocalClock.h"
#include "platform/WindowsText.h"

namespace tallowin::platform {
namespace {

[[noreturn]] void NoFile() { throw std::runtime_error(std::string(kInvalidDateEncodeText)); }

// 100-nanosecond ticks from 1601 to 1970, where time_t counts from.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;

bool ReadAttributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    const std::wstring wide = Widen(path);
    return !wide.empty() && GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// The last write in 100-nanosecond ticks since 1970.
std::int64_t WrittenTicks(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    const std::int64_t ticks = static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime)
                                   << 32 |
                               data.ftLastWriteTime.dwLowDateTime;
    return ticks - kUnixEpochTicks;
}

std::uint64_t SizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

bool Readable(const std::string& path) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

FileState StatFile(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!ReadAttributes(path, data)) return {};
    return {true, static_cast<std::int64_t>(SizeOf(data)), WrittenTicks(data) * 100};
}

FolderFault CheckFolder(const std::string& folder) {
    const std::wstring wide = Widen(folder);
    const DWORD attributes =
        wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FolderFault::Missing;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FolderFault::NotAFolder;
    // A folder that cannot be listed cannot be watched either.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW((wide + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return FolderFault::Unreadable;
    FindClose(search);
    return FolderFault::None;
}

// Windows sets no limit on the folders watched.
std::optional<std::size_t> SystemWatchLimit() { return std::nullopt; }

std::string FileIdentityKey(const std::string& path) {
    const std::wstring wide = Widen(path);
    // No access asked: only the file's identity is read. Folders need backup semantics.
    HANDLE file =
        wide.empty()
            ? INVALID_HANDLE_VALUE
            : CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        const bool read = GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        if (read)
            return "file " + std::to_string(info.dwVolumeSerialNumber) + ":" +
                   std::to_string(info.nFileIndexHigh) + ":" + std::to_string(info.nFileIndexLow);
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(wide, ec);
    // Windows ignores the case of names.
    return "path " + FoldedAscii(ec ? path : Narrow(absolute.lexically_normal().wstring()));
}

void ReadFileInfo(TReplayEntry& entry) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!ReadAttributes(entry.FileName, data)) NoFile();
    // File-system date stamps count in even seconds, as on the POSIX side.
    std::time_t seconds = static_cast<std::time_t>(WrittenTicks(data) / kTicksPerSecond);
    seconds -= ((seconds % 2) + 2) % 2;
    entry.FileDate = LocalDateTime(seconds);
    // The catalogue keeps 32 bits; a larger file reads as the largest size rather than wrapping.
    const std::uint64_t size = SizeOf(data);
    entry.FileSize =
        Readable(entry.FileName)
            ? static_cast<std::int32_t>(std::min<std::uint64_t>(
                  size, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())))
            : -1;
}

// Windows looks a file up by its full path as fast as by a folder handle: nothing to keep.
FolderFileInfoReader::~FolderFileInfoReader() { Close(); }

void FolderFileInfoReader::Close() { folder_.clear(); }

void FolderFileInfoReader::operator()(TReplayEntry& entry) { ReadFileInfo(entry); }

FileState FolderFileInfoReader::State(const std::string& path) { return StatFile(path); }

}  // namespace tallowin::platform
