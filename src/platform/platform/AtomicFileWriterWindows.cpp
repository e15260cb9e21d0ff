#include "platform/AtomicFileWriterWindows.h"

#include <windows.h>

#include <atomic>

#include "platform/AtomicFileWriter.h"
#include "platform/WindowsText.h"

namespace tallowin::platform {
namespace {

// The file the bytes finally go to: the target of a symbolic link, else the path itself.
std::wstring ResolveTarget(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const std::wstring target = FinalPath(path);
    return target.empty() ? path : target;
}

// A name beside the target that no other writer (another copy of the program included) uses.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::size_t cut = target.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? L"" : target.substr(0, cut + 1);
    const std::wstring name = cut == std::wstring::npos ? target : target.substr(cut + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + L"." + name + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                   std::to_wstring(counter++) + L".tmp";
        HANDLE file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// The temporary file takes the target's place: ReplaceFileW for an existing target, so the
// target keeps its attributes and security; a new file is moved into place, written through.
bool PutInPlace(const std::wstring& tempPath, const std::wstring& target) {
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(target.c_str(), tempPath.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr))
        return true;
    return MoveFileExW(tempPath.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

void WindowsAtomicFileWriter::ReplaceWith(const std::string& path,
                                          const std::function<void(ByteSink&)>& produce) {
    const std::wstring wide = Widen(path);
    if (wide.empty()) throw WriteError(path);
    const std::wstring target = ResolveTarget(wide);
    // Windows would let a new file take the place of an empty folder; a folder is never replaced.
    if (const DWORD attributes = GetFileAttributesW(target.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw WriteError(path);
    std::wstring tempPath;
    HANDLE file = CreateTemporary(target, tempPath);
    if (file == INVALID_HANDLE_VALUE) throw WriteError(path);

    struct Sink final : ByteSink {
        HANDLE file;
        const std::string& path;
        Sink(HANDLE f, const std::string& p) : file(f), path(p) {}
        void Write(std::string_view bytes) override {
            if (!WriteAll(file, bytes)) throw WriteError(path);
        }
    } sink(file, path);

    try {
        produce(sink);
        if (!FlushFileBuffers(file)) throw WriteError(path);
    } catch (...) {
        CloseHandle(file);
        DeleteFileW(tempPath.c_str());
        throw;
    }
    if (!CloseHandle(file) || !PutInPlace(tempPath, target)) {
        DeleteFileW(tempPath.c_str());
        throw WriteError(path);
    }
}

AtomicFileWriter& SystemFileWriter() {
    static WindowsAtomicFileWriter writer;
    return writer;
}

}  // namespace tallowin::platform
