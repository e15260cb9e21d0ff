#include "catalogue/IniSyntax.h"

namespace tallowin {

namespace {

bool HoldsLineBreak(std::string_view text) {
    // Most values are short: a plain loop beats two calls of memchr there.
    if (text.size() < 64) {
        for (char c : text) {
            if (c == '\r' || c == '\n') return true;
        }
        return false;
    }
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

}  // namespace

void AppendIniLineSafe(std::string& out, std::string_view text) {
    if (!HoldsLineBreak(text)) {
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
