#include "catalogue/IniSyntax.h"

namespace tallowin {

void AppendIniLineSafe(std::string& out, std::string_view text) {
    for (;;) {
        const std::size_t brk = text.find_first_of("\r\n");
        if (brk == std::string_view::npos) break;
        out.append(text.substr(0, brk));
        out += ' ';
        text.remove_prefix(brk + 1);
    }
    out.append(text);
}

std::string IniLineSafe(std::string_view text) {
    std::string out;
    AppendIniLineSafe(out, text);
    return out;
}

}  // namespace tallowin
