/*
 * Runs one fuzz input through the filter query. It parses the bytes as filter text, checks that
 * the reported errors lie in order inside the text, then matches three fixed records both in one
 * batch and row by row and checks that the two agree.
 */
#include "QueryFuzzInput.h"

#include <string_view>
#include <vector>

#include "search/FilterQuery.h"

namespace tallowin::fuzz {
namespace {

// Built once for all inputs: a first entry with a non-UTF-8 file name and mixed texts, a second
// that changes the game type, fills all four winner slots alike and clears Broodwar, and a default
// entry.
std::vector<FilterRecord> Records() {
    std::vector<FilterRecord> records;
    TReplayEntry e;
    e.FileName = "C:\\Replays\\caf\xE9" " final.rep";  // Windows-1252
    e.Map = "The Lost Temple";
    e.Comments = "gg \xEC\x9D\xB4\xEC\x9C\xA4\xEC\x97\xB4 \xC3\x89" "clair";  // Korean, then É
    e.Winners[0] = {"Boxer", kTerran};
    e.Losers[0] = {"YellOw", kZerg};
    e.Rating = 7;
    e.Length = 0.01;
    e.FileDate = 45000.5;
    e.Platform = {true, "1.16.1"};
    records.push_back(MakeFilterRecord(e));
    e.GameType = 3;
    for (auto& p : e.Winners) p = {"Stork", kProtoss};
    e.Platform.Broodwar = false;
    records.push_back(MakeFilterRecord(e));
    records.push_back(MakeFilterRecord(TReplayEntry{}));
    return records;
}

}  // namespace

std::string FeedQueryInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<FilterRecord> records = Records();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Dates read as the list shows them too, with a fixed year for two-digit years.
    static const FormatSettings listDates;
    const FilterQuery query = FilterQuery::Parse(text, listDates, 2026);

    std::size_t previousEnd = 0;
    for (const QueryError& error : query.Errors()) {
        // Each error must be non-empty, start no earlier than the previous one ended, and end
        // inside the text. The length is compared with size minus offset, so no sum can overflow.
        // With size 10, an error at 4 of length 3 sets previousEnd to 7, and a next error at 6
        // fails.
        if (error.length == 0 || error.offset < previousEnd || error.offset > size ||
            error.length > size - error.offset) {
            return "an error's extent lies outside the query or before the previous one";
        }
        if (error.message.empty()) return "an error without a message";
        previousEnd = error.offset + error.length;
    }

    const std::vector<std::uint8_t> missing = {1, 0};  // the third row has no flag
    std::vector<std::uint8_t> visible;
    const std::size_t count = query.MatchAll(records, missing, visible);
    std::size_t rowByRow = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Rows past the end of missing are passed as not missing.
        const bool match = query.Matches(records[i], i < missing.size() && missing[i] != 0);
        if (match != (visible[i] != 0)) return "MatchAll and Matches disagree";
        rowByRow += match ? 1 : 0;
    }
    if (count != rowByRow) return "MatchAll miscounts";
    // A query without terms must show every row, the one without a flag included.
    if (query.MatchesEverything() && count != records.size()) {
        return "a query without terms hides a row";
    }
    return {};
}

}  // namespace tallowin::fuzz
