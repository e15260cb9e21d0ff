#include "catalogue/IniSyntax.h"

namespace tallowin {

void AppendIniLineSafe(std::string& out, std::string_view text) {
    // Line breaks are rare: two quick searches decide, and only a text that holds one is copied
    // byte by byte.
    if (text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos) {
        out.append(text);
        return;
    }
    for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
}

std::string IniLineSafe(std::string_view text) {
    std::string out;
    AppendIniLineSafe(out, text);
    return out;
}

}  // namespace tallowin
