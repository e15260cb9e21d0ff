#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/DateTime.h"
#include "catalogue/ReplayEntry.h"

namespace tallowin {

// The value forms of the program's INI files. Readers take the value as IniValueText gives it
// and fall back to the caller's default when the text is not of the form.

// A decimal integer with an optional sign, or a hexadecimal one after "$", "0x" or "0X" (its
// 32 bits taken as they are). Nothing for anything else or a number that needs more than 32 bits.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);
std::int32_t ReadIniInteger(std::string_view text, std::int32_t fallback);
// An integer as above; not 0 is true.
bool ReadIniBool(std::string_view text, bool fallback);
// A colour is an integer as above, its 32 bits the colour value.
TColor ReadIniColor(std::string_view text, TColor fallback);
// A date alone (the time of day 00:00); 0 when the text is not a valid date.
TDateTime ReadIniDate(std::string_view text, const FormatSettings& fs, int currentYear);
// A time of day (date part 0); 0 when the text is not a valid time.
TDateTime ReadIniTime(std::string_view text, const FormatSettings& fs);

// Writers append the written form to `out`, so that a whole file can be built in one buffer.
void AppendIniInteger(std::string& out, std::int64_t value);
void AppendIniBool(std::string& out, bool value);
// Colours are written as the signed 32-bit integer of their bits, which reads back unchanged.
void AppendIniColor(std::string& out, TColor value);

std::string IniInteger(std::int64_t value);
std::string IniColor(TColor value);

}  // namespace tallowin
