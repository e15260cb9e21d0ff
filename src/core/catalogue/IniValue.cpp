/*
 * Parses and writes the value forms of INI text: integers, booleans, colours, dates and times.
 * ParseIniInteger is the one integer parser, and the integer, boolean and colour readers reuse it,
 * giving the caller's fallback when it finds nothing. Dates and times go through TryStrToDate and
 * TryStrToTime and give 0 when those fail. The writers put decimal text from std::to_chars onto
 * the end of a buffer, and IniInteger and IniColor wrap them to return a new string.
 */
#include "catalogue/IniValue.h"

#include <charconv>
#include <limits>

namespace tallowin {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The digits add up in 64 bits and are refused once the value passes 0xFFFFFFFF, so at most eight
// significant hex digits fit. The bits are then read as signed, so "FFFFFFFF" gives 4294967295 and
// then -1. An empty tail is refused, so "$" or "0x" alone gives nothing.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The hex prefixes are checked before any sign, so "-$10" or "+0x10" drops into the decimal
    // loop and fails there on '$' or 'x'.
    if (text.front() == '$') return ParseHex(text.substr(1));
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHex(text.substr(2));
    }
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is INT32_MAX + 1 so that "-2147483648" can be read. "2147483648" without a
        // sign also passes here but is refused below once the sign is applied. Checking at every
        // digit keeps a long digit string from overflowing the 64-bit sum.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t ReadIniInteger(std::string_view text, std::int32_t fallback) {
    return ParseIniInteger(text).value_or(fallback);
}

bool ReadIniBool(std::string_view text, bool fallback) {
    const auto value = ParseIniInteger(text);
    // Any integer other than 0 is true, negative and hex ones included. A word such as "true" is
    // not an integer, so it gives the fallback.
    return value ? *value != 0 : fallback;
}

TColor ReadIniColor(std::string_view text, TColor fallback) {
    const auto value = ParseIniInteger(text);
    // A negative integer converts modulo 2^32, so "-1" and "$FFFFFFFF" give the same colour bits.
    return value ? static_cast<TColor>(*value) : fallback;
}

TDateTime ReadIniDate(std::string_view text, const FormatSettings& fs, int currentYear) {
    TDateTime value = 0;
    // A failed parse gives 0, not whatever the try-parser may have left in value.
    return TryStrToDate(text, value, fs, currentYear) ? value : 0;
}

TDateTime ReadIniTime(std::string_view text, const FormatSettings& fs) {
    TDateTime value = 0;
    return TryStrToTime(text, value, fs) ? value : 0;
}

void AppendIniInteger(std::string& out, std::int64_t value) {
    // The longest int64 text, "-9223372036854775808", is 20 characters, so 24 leaves to_chars no
    // room to fail.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendIniBool(std::string& out, bool value) { out += value ? '1' : '0'; }

void AppendIniColor(std::string& out, TColor value) {
    // Narrowing to int32 first means a colour with bit 31 set is written negative: 0xFFFFFFFF is
    // written as "-1". ReadIniColor turns that back into the same bits.
    AppendIniInteger(out, static_cast<std::int32_t>(value));
}

std::string IniInteger(std::int64_t value) {
    std::string out;
    AppendIniInteger(out, value);
    return out;
}

std::string IniColor(TColor value) {
    std::string out;
    AppendIniColor(out, value);
    return out;
}

}  // namespace tallowin
