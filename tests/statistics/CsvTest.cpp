/*
 * Checks that AppendCsvRecord writes records that a strict RFC 4180 reader gets back unchanged.
 * The records hold commas, quotes, CR LF and bare LF inside fields, non-ASCII text and empty
 * fields, and the exact text of two written lines is pinned.
 */
#include "statistics/Csv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tallowin {
namespace {

using Records = std::vector<std::vector<std::string>>;

// RFC 4180 read strictly: a quote only opens a field or doubles inside one, every record ends
// with CR LF; anything else is no CSV.
std::optional<Records> ParseStrictly(std::string_view text) {
    Records records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        // A quoted field runs to the next lone quote. A doubled quote adds one quote to the field,
        // and text that ends before the closing quote is refused.
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            // An unquoted field may hold no quote and no LF, so the writer must quote any field
            // that has one.
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n') return std::nullopt;
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == ',') {
            record.push_back(std::exchange(field, {}));
            ++i;
        } else if (text.substr(i, 2) == "\r\n") {
            record.push_back(std::exchange(field, {}));
            records.push_back(std::exchange(record, {}));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    // The text must end right after a CR LF. A line that is just CR LF reads as one empty field,
    // which is how the record {""} comes back.
    if (!record.empty() || !field.empty()) return std::nullopt;
    return records;
}

TEST(Csv, RecordsReadBackAsWritten) {
    const Records written = {
        {"Player", "Games", "Win %"},   {"bob", "12", "58.3"},
        {"lee, jae", "say \"gg\"", ""}, {"two\r\nlines", "one\nbreak", " blank at the ends "},
        {"이영호", "René", "\"", ","},  {""},
    };
    std::string out;
    for (const auto& record : written) AppendCsvRecord(out, record);
    EXPECT_EQ(out.substr(0, out.find("bob")), "Player,Games,Win %\r\n");
    EXPECT_NE(out.find("\"lee, jae\",\"say \"\"gg\"\"\",\r\n"), std::string::npos);
    const auto read = ParseStrictly(out);
    ASSERT_TRUE(read) << out;
    EXPECT_EQ(*read, written);
}

}  // namespace
}  // namespace tallowin
