#pragma once

#include <string>
#include <string_view>

namespace tallowin {

// The line grammar of the program's INI files, shared by the whole-file model (IniFile) and the
// streaming readers of the catalogue file. Bytes are compared as they are; names are matched
// with SameText.

constexpr bool IsIniBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

constexpr std::string_view TrimIniBlanks(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsIniBlank(s[b])) ++b;
    while (e > b && IsIniBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A value as readers see it: blanks at either end dropped, then one pair of matching quotes.
constexpr std::string_view IniValueText(std::string_view raw) {
    std::string_view v = TrimIniBlanks(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return v;
}

struct IniLine {
    enum Kind { kOther, kSection, kKey };
    Kind kind = kOther;
    std::string_view name;   // section name, or key name without blanks around it
    std::string_view value;  // for a key: the value as readers see it
};

// Classifies one line (without its line end). "[name]" opens a section: the name runs to the
// last ']' and may be empty. A line holding "=" gives a key; anything else is ignored.
constexpr IniLine ParseIniLine(std::string_view line) {
    const std::string_view t = TrimIniBlanks(line);
    if (!t.empty() && t.front() == '[') {
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            return {IniLine::kSection, t.substr(1, close - 1), {}};
        }
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {};
    return {IniLine::kKey, TrimIniBlanks(t.substr(0, eq)), IniValueText(t.substr(eq + 1))};
}

// What a write puts on a line: a name or value cannot hold a line break, or it would add lines
// (sections, keys) of its own to the file, so each CR or LF becomes a blank.
void AppendIniLineSafe(std::string& out, std::string_view text);
std::string IniLineSafe(std::string_view text);

}  // namespace tallowin
