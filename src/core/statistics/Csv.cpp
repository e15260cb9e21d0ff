#include "statistics/Csv.h"

namespace tallowin {

void AppendCsvRecord(std::string& out, std::span<const std::string> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        if (i > 0) out += ',';
        // Spreadsheets drop unquoted blanks at the ends of a field; quoted, they stay.
        const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
        if (!quote) {
            out += field;
            continue;
        }
        out += '"';
        for (const char c : field) {
            out += c;
            if (c == '"') out += '"';
        }
        out += '"';
    }
    out += "\r\n";
}

}  // namespace tallowin
