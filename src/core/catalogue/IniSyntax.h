#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tallowin {

// The line grammar of the program's INI files, shared by the whole-file model (IniFile) and the
// streaming readers of the catalogue file. Bytes are compared as they are; names are matched
// with SameText.

// A line ends at CR LF, at LF, or at a CR alone, as old editors and some conversion tools
// leave it: a file of CR-only lines must not read as one line. So a CR never stands inside a
// line, and is no blank.
constexpr bool IsIniLineBreak(char c) { return c == '\r' || c == '\n'; }

// Most bytes are above the space, which one test settles.
constexpr bool IsIniBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\v' || c == '\f');
}

// The bytes of `v` that may be CR or LF, each marked by its high bit: a byte equal to b leaves
// a zero byte in v ^ (b in every byte), and (x - 0x01..) & ~x & 0x80.. sets the high bit of each
// zero byte of x. Bytes after the first zero may be marked too (by the borrow), never bytes
// before it, so the lowest mark is the first line break, and no mark means none.
constexpr std::uint64_t IniLineBreakMarks(std::uint64_t v) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    return zeroBytes(v ^ (kOnes * '\n')) | zeroBytes(v ^ (kOnes * '\r'));
}

// Where the first CR or LF of the text stands; text.size() when there is none.
inline std::size_t FindIniLineBreak(std::string_view text) {
    // Called for every line read and every value written, so it is inline and tests eight bytes
    // at a time.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, text.data() + i, 8);
        const std::uint64_t marks = IniLineBreakMarks(v);
        if (marks == 0) continue;
        // The byte order decides which mark belongs to the first byte.
        if constexpr (std::endian::native == std::endian::little) {
            return i + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
        } else {
            break;
        }
    }
    for (; i < text.size(); ++i) {
        if (IsIniLineBreak(text[i])) return i;
    }
    return text.size();
}

// The line of `text` that begins at `from`: where its content ends (before the line end) and
// where the next line begins. A CR that is the last byte may still be followed by an LF that
// has not been read; callers reading in pieces decide that first.
struct IniLineSpan {
    std::size_t contentEnd;
    std::size_t next;
};
inline IniLineSpan NextIniLine(std::string_view text, std::size_t from) {
    const std::size_t stop = from + FindIniLineBreak(text.substr(from));
    if (stop == text.size()) return {stop, stop};
    const bool crLf = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n';
    return {stop, stop + (crLf ? 2 : 1)};
}

constexpr std::string_view TrimIniBlanks(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsIniBlank(s[b])) ++b;
    while (e > b && IsIniBlank(s[e - 1])) --e;
    // Bounds known good: substr would check them again on every line read.
    return std::string_view(s.data() + b, e - b);
}

// A value without blanks at its ends, without one pair of matching quotes around it.
constexpr std::string_view UnquotedIniValue(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return std::string_view(v.data() + 1, v.size() - 2);
    }
    return v;
}

// A value as readers see it: blanks at either end dropped, then one pair of matching quotes.
constexpr std::string_view IniValueText(std::string_view raw) {
    return UnquotedIniValue(TrimIniBlanks(raw));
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
            return {IniLine::kSection, std::string_view(t.data() + 1, close - 1), {}};
        }
    }
    // Names are short: a loop finds the '=' sooner than a call to search for it.
    std::size_t eq = 0;
    while (eq < t.size() && t[eq] != '=') ++eq;
    if (eq == t.size()) return {};
    // The line has no blanks at its ends: the name can have them only before the '=', the
    // value only after it. Every line read comes here.
    std::size_t nameEnd = eq;
    while (nameEnd > 0 && IsIniBlank(t[nameEnd - 1])) --nameEnd;
    std::size_t valueBegin = eq + 1;
    while (valueBegin < t.size() && IsIniBlank(t[valueBegin])) ++valueBegin;
    return {IniLine::kKey, std::string_view(t.data(), nameEnd),
            UnquotedIniValue(std::string_view(t.data() + valueBegin, t.size() - valueBegin))};
}

// What a write puts on a line: a name or value cannot hold a line break, or it would add lines
// (sections, keys) of its own to the file, so each CR or LF becomes a blank.
void AppendIniLineSafe(std::string& out, std::string_view text);
std::string IniLineSafe(std::string_view text);

}  // namespace tallowin
