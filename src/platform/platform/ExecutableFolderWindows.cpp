/*
 * Asks Windows for the running module's full path, growing the buffer until the path fits, and
 * returns everything up to and including the last slash or backslash.
 */
#include <windows.h>

#include <string>

#include "platform/ExecutableFolder.h"
#include "platform/WindowsText.h"

namespace tallowin::platform {

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A truncated path fills the whole buffer, so a shorter length means it all fit; otherwise
        // the buffer doubles, for example from 260 to 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::string() : Narrow(path.substr(0, cut + 1));
}

}  // namespace tallowin::platform
