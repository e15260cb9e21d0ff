#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/ReplayEntry.h"
#include "search/FilterText.h"

namespace tallowin {

// What the filter looks at of one entry, decoded and case-folded once. A view keeps one per row
// and rebuilds it when the entry changes, so that each keystroke only searches.
struct FilterRecord {
    // Where each part of `text` starts; a part runs to one byte before the next start.
    enum Bound : std::uint8_t {
        kPathStart,
        kFileNameStart,  // the file's own name: the path after its last / or '\'
        kMapStart,
        kVersionStart,
        kCommentsStart,
        kWinnersStart,
        kLosersStart,
        kTextEnd,
        kBoundCount
    };

    // The folded texts, each ended by a NUL: the full path, the map, the version, the comments,
    // the names of the winners in use and those of the losers in use (one NUL after each name).
    // A query never contains a NUL, so no match runs from one text into the next.
    std::string text;
    std::array<std::uint32_t, kBoundCount> bounds{};

    std::int32_t gameType = 0;
    std::int32_t rating = 0;
    std::int32_t lengthSeconds = 0;  // the time of day of Length, in whole seconds
    std::int32_t day = 0;            // the date of FileDate as yyyymmdd
    // Bit (1 << race) for each slot in use whose race is 0..2.
    std::uint8_t winnerRaces = 0;
    std::uint8_t loserRaces = 0;
    bool broodwar = false;

    // The text from the start `from` to the one before `to`, without its ending NUL.
    std::string_view Span(Bound from, Bound to) const {
        return std::string_view(text).substr(bounds[from], bounds[to] - 1 - bounds[from]);
    }
    std::string_view Path() const { return Span(kPathStart, kMapStart); }
    std::string_view Map() const { return Span(kMapStart, kVersionStart); }
    std::string_view Version() const { return Span(kVersionStart, kCommentsStart); }
    std::string_view Comments() const { return Span(kCommentsStart, kWinnersStart); }
    std::string_view Winners() const { return Span(kWinnersStart, kLosersStart); }
    std::string_view Losers() const { return Span(kLosersStart, kTextEnd); }
    std::string_view Players() const { return Span(kWinnersStart, kTextEnd); }
    // What a plain word looks at: file name, map, version, comments and players.
    std::string_view Anywhere() const { return Span(kFileNameStart, kTextEnd); }
};

// The record of an entry whose texts are read as the list reads them by default (UTF-8 when
// valid, else Windows-1252).
FilterRecord MakeFilterRecord(const TReplayEntry& entry);
// The same with the caller's reading of the texts (a chosen legacy code page, say).
FilterRecord MakeFilterRecord(const TReplayEntry& entry, const TextDecoder& decode);

}  // namespace tallowin
