// Stands in for Starcraft.exe: writes down, as UTF-8, the folder it was started in and its
// arguments, one per line, into "started.txt" beside itself, then ends.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t folder[MAX_PATH * 4];
    GetCurrentDirectoryW(MAX_PATH * 4, folder);
    std::string record = Utf8(folder) + "\n";
    for (int i = 0; i < argc; ++i) record += "[" + Utf8(argv[i]) + "]\n";

    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring beside(self, length);
    beside.resize(beside.rfind(L'\\') + 1);
    // Written aside and renamed, so that the test never reads half a record.
    const std::wstring partial = beside + L"started.part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileExW(partial.c_str(), (beside + L"started.txt").c_str(),
                       MOVEFILE_REPLACE_EXISTING)
               ? 0
               : 1;
}
