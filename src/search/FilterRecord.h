#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/ReplayEntry.h"
#include "search/FilterText.h"

namespace tallowin {

// What the filter looks at of one entry, decoded and case-folded once. A view keeps one per row
// and rebuilds it when the entry changes, so that each keystroke only searches.
struct FilterRecord {
    // The folded texts, each ended by a NUL: the full path, the map, the version, the comments,
    // the names of the winners in use and those of the losers in use (one NUL after each name).
    // A query never contains a NUL, so no match runs from one text into the next.
    std::string text;
    std::uint32_t fileNameStart = 0;  // the file's own name: the path after its last / or '\'
    std::uint32_t pathEnd = 0;
    std::uint32_t mapEnd = 0;
    std::uint32_t versionEnd = 0;
    std::uint32_t commentsEnd = 0;
    std::uint32_t winnersEnd = 0;
    std::uint32_t losersEnd = 0;

    std::int32_t gameType = 0;
    std::int32_t rating = 0;
    std::int32_t lengthSeconds = 0;  // the time of day of Length, in whole seconds
    std::int32_t day = 0;            // the date of FileDate as yyyymmdd
    // Bit (1 << race) for each slot in use whose race is 0..2.
    std::uint8_t winnerRaces = 0;
    std::uint8_t loserRaces = 0;
    bool broodwar = false;

    // Parts of `text` by what they hold; each excludes its ending NUL.
    std::string_view Path() const { return Part(0, pathEnd); }
    std::string_view Map() const { return Part(pathEnd + 1, mapEnd); }
    std::string_view Version() const { return Part(mapEnd + 1, versionEnd); }
    std::string_view Comments() const { return Part(versionEnd + 1, commentsEnd); }
    std::string_view Winners() const { return Part(commentsEnd + 1, winnersEnd); }
    std::string_view Losers() const { return Part(winnersEnd + 1, losersEnd); }
    std::string_view Players() const { return Part(commentsEnd + 1, losersEnd); }
    // What a plain word looks at: file name, map, version, comments and players.
    std::string_view Anywhere() const { return Part(fileNameStart, losersEnd); }

private:
    std::string_view Part(std::uint32_t begin, std::uint32_t end) const {
        return begin < end ? std::string_view(text).substr(begin, end - begin) : std::string_view();
    }
};

// The record of an entry whose texts are read as the list reads them by default (UTF-8 when
// valid, else Windows-1252).
FilterRecord MakeFilterRecord(const TReplayEntry& entry);
// The same with the caller's reading of the texts (a chosen legacy code page, say).
FilterRecord MakeFilterRecord(const TReplayEntry& entry, const TextDecoder& decode);

}  // namespace tallowin
