// Code page conversion with the Windows API, which knows every ANSI code page by its number.
#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace tallowin::platform {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Nothing when the bytes do not convert (with MB_ERR_INVALID_CHARS, any invalid sequence).
std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes, DWORD flags) {
    if (bytes.empty()) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (wide <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), size, out.data(), wide);
    return out;
}

// Windows leaves a letter and its tone mark (Vietnamese) as two characters; the program
// compares composed text, as typed, so texts are brought to one form.
std::wstring Normalized(NORM_FORM form, const std::wstring& text) {
    if (text.empty()) return text;
    const int size = static_cast<int>(text.size());
    int capacity = NormalizeString(form, text.data(), size, nullptr, 0);
    for (int attempt = 0; attempt < 3 && capacity > 0; ++attempt) {
        std::wstring out(static_cast<std::size_t>(capacity), L'\0');
        const int written = NormalizeString(form, text.data(), size, out.data(), capacity);
        if (written > 0) {
            out.resize(static_cast<std::size_t>(written));
            return out;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        capacity = -written;  // the estimate was short: this is a better one
    }
    return text;
}

bool IsToneMark(wchar_t c) {
    return c == 0x0300 || c == 0x0301 || c == 0x0303 || c == 0x0309 || c == 0x0323;
}

// Vietnamese has a character of its own for the plain letters (â, ơ, ...) and for a few toned
// ones; any other toned letter is written as the letter and its tone mark.
std::wstring SplitTones(const std::wstring& text) {
    std::wstring out;
    for (const wchar_t c : text) {
        std::wstring parts = Normalized(NormalizationD, std::wstring(1, c));
        const auto tone = std::find_if(parts.begin() + 1, parts.end(), IsToneMark);
        if (parts.size() < 2 || tone == parts.end()) {
            out += c;
            continue;
        }
        const wchar_t mark = *tone;
        parts.erase(tone);
        out += Normalized(NormalizationC, parts);
        out += mark;
    }
    return out;
}

// The bytes of `wide` in the code page, or nothing when a character has no form there.
std::optional<std::string> FromWide(UINT page, const std::wstring& wide) {
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    // No best fit: a character the code page lacks must not turn into a look-alike.
    const int bytes = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                          nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), bytes, nullptr,
                        &usedDefault);
    if (usedDefault) return std::nullopt;
    return out;
}

void AppendUtf8(std::wstring_view wide, std::string& out) {
    if (wide.empty()) return;
    const int size = static_cast<int>(wide.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data() + at, bytes, nullptr, nullptr);
}

class WindowsCodePage final : public CodePageConverter {
public:
    explicit WindowsCodePage(const CodePageInfo& info) : info_(info) {}

    CodePageNumber Number() const override { return info_.Number; }

    void DecodeAppend(std::string_view bytes, std::string& out) override {
        const UINT page = info_.Number;
        std::optional<std::wstring> wide = ToWide(page, bytes, MB_ERR_INVALID_CHARS);
        if (!wide) {
            // Character by character, so that only what does not convert is replaced.
            wide.emplace();
            for (std::size_t i = 0; i < bytes.size();) {
                const bool pair = !info_.SingleByte && i + 1 < bytes.size() &&
                                  IsDBCSLeadByteEx(page, static_cast<BYTE>(bytes[i]));
                const std::size_t length = pair ? 2 : 1;
                if (auto one = ToWide(page, bytes.substr(i, length), MB_ERR_INVALID_CHARS)) {
                    *wide += *one;
                    i += length;
                } else {
                    *wide += kReplacement;
                    ++i;
                }
            }
        }
        // Some tables give the bytes they leave unassigned private-use characters; they show
        // as the replacement character, as on other systems.
        for (wchar_t& c : *wide) {
            if (c >= 0xE000 && c <= 0xF8FF) c = kReplacement;
        }
        AppendUtf8(info_.Number == 1258 ? Normalized(NormalizationC, *wide) : *wide, out);
    }

    std::optional<std::string> Encode(std::string_view utf8) override {
        const std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS);
        if (!wide) return std::nullopt;
        if (wide->empty()) return std::string();
        if (auto bytes = FromWide(info_.Number, *wide)) return bytes;
        if (info_.Number == 1258) return FromWide(info_.Number, SplitTones(*wide));
        return std::nullopt;
    }

private:
    const CodePageInfo& info_;
};

}  // namespace

std::unique_ptr<CodePageConverter> OpenCodePage(CodePageNumber number) {
    const CodePageInfo* info = FindCodePage(number);
    if (info == nullptr) info = FindCodePage(kWesternCodePage);
    return std::make_unique<WindowsCodePage>(*info);
}

CodePageNumber UserCodePage() {
    if (const CodePageInfo* info = FindCodePage(static_cast<CodePageNumber>(GetACP()))) {
        return info->Number;
    }
    // With UTF-8 as the system code page (65001) the user's locale still names its own.
    DWORD localePage = 0;
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&localePage),
                       sizeof(localePage) / sizeof(wchar_t)) > 0) {
        if (const CodePageInfo* info = FindCodePage(static_cast<CodePageNumber>(localePage))) {
            return info->Number;
        }
    }
    return kWesternCodePage;
}

}  // namespace tallowin::platform

#endif  // _WIN32
