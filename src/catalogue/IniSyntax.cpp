#include "catalogue/IniSyntax.h"

#include <cstring>

namespace tallowin {

void AppendIniLineSafe(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    // Line breaks are rare: two vectorised scans find out, where find_first_of would run a
    // memchr for every byte of every value of a catalogue.
    if (std::memchr(text.data(), '\n', text.size()) == nullptr &&
        std::memchr(text.data(), '\r', text.size()) == nullptr) {
        return;
    }
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    }
}

std::string IniLineSafe(std::string_view text) {
    std::string out;
    AppendIniLineSafe(out, text);
    return out;
}

}  // namespace tallowin
