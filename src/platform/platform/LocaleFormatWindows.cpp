/*
 * Reads the user's short date picture, time picture and AM/PM strings from Windows and passes them
 * through the same translation as the POSIX locale items.
 */
#include <windows.h>

#include <string>

#include "platform/LocaleFormat.h"
#include "platform/WindowsText.h"

namespace tallowin::platform {
namespace {

std::string UserLocaleItem(LCTYPE item) {
    wchar_t text[128];
    // The length counts the closing NUL. A result of 1, or 0 on failure such as a value longer
    // than 128 units, gives an empty string.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, 128);
    return length > 1 ? Narrow(std::wstring_view(text, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

}  // namespace

FormatSettings LocaleFormatSettings() {
    return TranslateLocaleFormats(WindowsLocaleTimeItems(
        UserLocaleItem(LOCALE_SSHORTDATE), UserLocaleItem(LOCALE_STIMEFORMAT),
        UserLocaleItem(LOCALE_S1159), UserLocaleItem(LOCALE_S2359)));
}

}  // namespace tallowin::platform
