/*
 * Lists a folder's entries through the Windows find functions and gives a folder's final path,
 * mapping each entry's attributes onto EntryKind.
 */
#include <windows.h>

#include "platform/FolderEntries.h"
#include "platform/WindowsText.h"

namespace tallowin::platform {

void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view, EntryKind)>& visit) {
    std::wstring pattern = Widen(folder);
    if (pattern.empty()) return;
    // A separator is added only when one is missing, so "C:\" becomes "C:\*" and "C:\Maps" becomes
    // "C:\Maps\*".
    if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    // The basic information level leaves out short names, and the large-fetch flag asks for bigger
    // batches per call.
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const DWORD attributes = entry.dwFileAttributes;
        // An entry is a file unless it is marked as a folder or a device; a folder that is also a
        // reparse point counts as linked, and kDanglingLink is never reported here.
        EntryKind kind = EntryKind::kFile;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            kind = attributes & FILE_ATTRIBUTE_REPARSE_POINT ? EntryKind::kLinkedFolder
                                                             : EntryKind::kFolder;
        else if (attributes & FILE_ATTRIBUTE_DEVICE)
            kind = EntryKind::kOther;
        visit(Narrow(name), kind);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

std::string RealFolderPath(const std::string& folder) {
    const std::wstring wide = Widen(folder);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (wide.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    std::wstring real = FinalPath(wide);
    // "C:\" keeps its separator; any other folder goes without.
    while (real.size() > 3 && (real.back() == L'\\' || real.back() == L'/')) real.pop_back();
    return Narrow(real);
}

}  // namespace tallowin::platform
