#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tallowin {

// One record of a CSV file as RFC 4180 writes it: fields separated by commas, a field quoted
// when it holds a comma, a quote, a line break or a blank at either end (inner quotes doubled),
// the record ended by CR LF. Texts are UTF-8 and go out as they are.
void AppendCsvRecord(std::string& out, std::span<const std::string> fields);

}  // namespace tallowin
