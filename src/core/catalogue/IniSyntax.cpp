/*
 * Makes text line-safe: text without CR or LF is appended in one step, and otherwise each CR or LF
 * is written as a space.
 */
#include "catalogue/IniSyntax.h"

namespace tallowin {

void AppendIniLineSafe(std::string& out, std::string_view text) {
    if (FindIniLineBreak(text) == text.size()) {
        out.append(text);
        return;
    }
    for (char c : text) out += IsIniLineBreak(c) ? ' ' : c;
}

std::string IniLineSafe(std::string_view text) {
    std::string out;
    AppendIniLineSafe(out, text);
    return out;
}

}  // namespace tallowin
