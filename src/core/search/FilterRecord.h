#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ReplayEntry.h"
#include "search/FilterText.h"

namespace tallowin {

inline constexpr std::uint8_t kOtherRaceBit = 1u << 3;

// What the filter looks at of one entry, decoded and case-folded once. A view keeps one per row
// and rebuilds it when the entry changes, so that each keystroke only searches.
//
// The texts are either the record's own (MakeFilterRecord) or kept for every row side by side
// in a FilterRecordTable, in row order: a keystroke reads them all, and reading one block front
// to back is several times quicker than reading 100,000 separate allocations.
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
    std::string_view text;
    std::array<std::uint32_t, kBoundCount> bounds{};

    std::int32_t gameType = 0;
    std::int32_t rating = 0;
    std::int32_t lengthSeconds = 0;  // the time of day of Length, in whole seconds
    std::int32_t day = 0;            // the date of FileDate as yyyymmdd
    // Bit (1 << race) for each slot in use whose race is 0..2, and kOtherRaceBit for one whose
    // race is any other code (Random, as other programs may write it).
    std::uint8_t winnerRaces = 0;
    std::uint8_t loserRaces = 0;
    bool broodwar = false;
    // The race of each slot in use, two bits each (0 to 2 the race, 3 any other code): the
    // winners' slots from bit 0, the losers' from bit 8. Lets a term tie a race to a name.
    std::uint16_t slotRaces = 0;

    FilterRecord() = default;
    // A copy of a record with its own texts has its own copy of them; one of a table's records
    // reads the table's texts, as long as the table keeps them.
    FilterRecord(const FilterRecord& other);
    FilterRecord& operator=(const FilterRecord& other);
    FilterRecord(FilterRecord&&) noexcept = default;
    FilterRecord& operator=(FilterRecord&&) noexcept = default;
    ~FilterRecord() = default;

    // The text from the start `from` to the one before `to`, without its ending NUL.
    std::string_view Span(Bound from, Bound to) const {
        return text.substr(bounds[from], bounds[to] - 1 - bounds[from]);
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

    // Gives the record its own copy of `texts` to read.
    void Own(std::string_view texts);

private:
    std::unique_ptr<char[]> own_;  // the texts of a record that has its own
};

// The record of an entry whose texts are read as the list reads them by default (UTF-8 when
// valid, else Windows-1252).
FilterRecord MakeFilterRecord(const TReplayEntry& entry);
// The same with the caller's reading of the texts (a chosen legacy code page, say).
FilterRecord MakeFilterRecord(const TReplayEntry& entry, const TextDecoder& decode);

// The records of every row of a list, their texts in one block in row order. Rows inserted or
// changed get their texts at the end of the block; the block is laid out again in row order
// when the rows are reordered and when it is full, which drops the texts no row reads.
class FilterRecordTable final {
public:
    std::span<const FilterRecord> Records() const { return records_; }
    std::size_t size() const { return records_.size(); }
    const FilterRecord& operator[](std::size_t position) const { return records_[position]; }

    // The record of `entry` at `position`, read as MakeFilterRecord reads it (through `decode`
    // when it is set).
    void Set(std::size_t position, const TReplayEntry& entry, const TextDecoder& decode);
    // `count` empty records before `position`, which the caller then Sets.
    void Insert(std::size_t position, std::size_t count);
    void Erase(std::size_t first, std::size_t last);  // last excluded
    void Clear();
    // Room for `rows` records and `textBytes` of their texts. The block is only written as
    // texts come, so room to spare costs address space, not memory.
    void Reserve(std::size_t rows, std::size_t textBytes = 0);
    // Moves each record to its row's new position: `now[old]` is where the record at `old`
    // goes. `now` must be a permutation of the positions.
    void Reorder(std::span<const std::size_t> now);

    // The bytes of the block that rows read, and those written to it (for tests).
    std::size_t LiveBytes() const { return live_; }
    std::size_t HeldBytes() const { return used_; }

private:
    // Lays the texts out again in row order in a block with room for `extra` more bytes.
    void Compact(std::size_t extra);
    // The same in a block of `capacity` bytes (at least what the rows read).
    void LayOut(std::size_t capacity);

    std::vector<FilterRecord> records_;
    std::unique_ptr<char[]> block_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;  // bytes written to the block, read or not
    std::size_t live_ = 0;  // bytes of the block some record reads
    std::string scratch_;   // a record's texts as they are built
};

}  // namespace tallowin
