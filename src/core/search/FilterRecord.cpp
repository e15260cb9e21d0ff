/*
 * Builds the flat search records that filter queries test: each replay entry's texts are folded
 * into one NUL-separated string with bounds marking each section, next to numbers for type,
 * rating, length, date and races. A record either owns its texts through Own, used by
 * MakeFilterRecord, or has them point into a FilterRecordTable block. The table keeps every row's
 * text in one block, appends replaced texts at its end, and drops stale bytes only when LayOut
 * rebuilds the block in row order.
 */
#include "search/FilterRecord.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "catalogue/DateTime.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

// One bit per race used by the first `slots` players; any code above kZerg counts as
// kOtherRaceBit.
std::uint8_t RacesInUse(const std::array<TTeamPlayer, kTeamSlots>& team, int slots) {
    std::uint8_t bits = 0;
    for (int s = 0; s < slots; ++s) {
        const std::uint8_t race = team[static_cast<std::size_t>(s)].Race;
        bits = static_cast<std::uint8_t>(bits | (race <= kZerg ? 1u << race : kOtherRaceBit));
    }
    return bits;
}

// A race as two bits: its own code up to kZerg, or 3 for any other code.
unsigned RaceClass(std::uint8_t race) { return race <= kZerg ? race : 3u; }

// The record of the entry without its texts, which go to `t` (emptied first); the bounds count
// from the start of `t`.
template <typename Append>
FilterRecord Build(const TReplayEntry& e, std::string& t, Append&& append) {
    // Section order in `t` is path, map, version, comments, winners, losers; each text ends with a
    // NUL.
    FilterRecord r;
    t.clear();
    const auto start = [&r, &t](FilterRecord::Bound bound) {
        r.bounds[bound] = static_cast<std::uint32_t>(t.size());
    };
    const auto end = [&t] { t += '\0'; };
    append(t, e.FileName);
    const std::size_t slash = t.find_last_of("/\\");
    // The file name section begins after the last '/' or '\', so for "a/b.rep" it starts at 2;
    // with no separator it is the whole path.
    r.bounds[FilterRecord::kFileNameStart] =
        slash == std::string::npos ? 0 : static_cast<std::uint32_t>(slash + 1);
    end();
    start(FilterRecord::kMapStart);
    append(t, e.Map);
    end();
    start(FilterRecord::kVersionStart);
    append(t, e.Platform.Version);
    end();
    start(FilterRecord::kCommentsStart);
    append(t, e.Comments);
    end();
    // Only the slots the game type uses: the list shows no others, so no other name may match.
    const int slots = SlotsInUse(e.GameType);
    start(FilterRecord::kWinnersStart);
    for (int s = 0; s < slots; ++s) {
        append(t, e.Winners[static_cast<std::size_t>(s)].Name);
        end();
    }
    start(FilterRecord::kLosersStart);
    for (int s = 0; s < slots; ++s) {
        append(t, e.Losers[static_cast<std::size_t>(s)].Name);
        end();
    }
    start(FilterRecord::kTextEnd);

    r.gameType = e.GameType;
    r.rating = e.Rating;
    int hour = 0, minute = 0, second = 0, ms = 0;
    DecodeTime(e.Length, hour, minute, second, ms);
    // Milliseconds are dropped: 1:02:03.900 gives 3723.
    r.lengthSeconds = hour * 3600 + minute * 60 + second;
    int year = 0, month = 0, day = 0;
    DecodeDate(e.FileDate, year, month, day);
    // A yyyymmdd key, e.g. 2024-05-17 gives 20240517, the same form the query's date intervals
    // use.
    r.day = year * 10000 + month * 100 + day;
    r.winnerRaces = RacesInUse(e.Winners, slots);
    r.loserRaces = RacesInUse(e.Losers, slots);
    r.broodwar = e.Platform.Broodwar;
    for (int s = 0; s < slots; ++s) {
        const auto slot = static_cast<std::size_t>(s);
        // Two bits per slot, winners in the low byte and losers in the high byte; a loser in slot
        // 1 with class 2 sets 2 << 10.
        r.slotRaces =
            static_cast<std::uint16_t>(r.slotRaces | RaceClass(e.Winners[slot].Race) << (2 * s) |
                                       RaceClass(e.Losers[slot].Race) << (8 + 2 * s));
    }
    return r;
}

FilterRecord Build(const TReplayEntry& entry, std::string& texts, const TextDecoder& decode) {
    if (decode) {
        return Build(entry, texts, [&decode](std::string& out, std::string_view bytes) {
            AppendFolded(out, decode(bytes));
        });
    }
    // Without a decoder, bytes that are not valid UTF-8 are read as Windows-1252.
    return Build(entry, texts, [](std::string& out, std::string_view bytes) {
        // Valid UTF-8 is folded straight from the entry, with no decoded copy.
        if (IsValidUtf8(bytes)) {
            AppendFolded(out, bytes);
        } else {
            AppendFolded(out, Windows1252ToUtf8(bytes));
        }
    });
}

}  // namespace

FilterRecord::FilterRecord(const FilterRecord& other)
    : text(other.text),
      bounds(other.bounds),
      gameType(other.gameType),
      rating(other.rating),
      lengthSeconds(other.lengthSeconds),
      day(other.day),
      winnerRaces(other.winnerRaces),
      loserRaces(other.loserRaces),
      broodwar(other.broodwar) {
    // A copy of an owning record gets its own buffer; otherwise its text keeps pointing at the
    // same storage as `other`.
    if (other.own_) Own(other.text);
}

FilterRecord& FilterRecord::operator=(const FilterRecord& other) {
    // Builds a copy first, then move-assigns it.
    if (this != &other) *this = FilterRecord(other);
    return *this;
}

void FilterRecord::Own(std::string_view texts) {
    // Never empty, so that a copy knows the record had texts of its own.
    own_ = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(texts.size(), 1));
    if (!texts.empty()) std::memcpy(own_.get(), texts.data(), texts.size());
    text = std::string_view(own_.get(), texts.size());
}

FilterRecord MakeFilterRecord(const TReplayEntry& entry) {
    return MakeFilterRecord(entry, TextDecoder());
}

FilterRecord MakeFilterRecord(const TReplayEntry& entry, const TextDecoder& decode) {
    std::string texts;
    FilterRecord record = Build(entry, texts, decode);
    record.Own(texts);
    return record;
}

void FilterRecordTable::Set(std::size_t position, const TReplayEntry& entry,
                            const TextDecoder& decode) {
    FilterRecord record = Build(entry, scratch_, decode);
    // The old text is removed from the live count and its view emptied before Compact, so LayOut
    // neither copies nor counts it.
    live_ -= records_[position].text.size();
    records_[position].text = {};
    // Compact with `extra` leaves room for the new text: at least 2 × (live + extra) bytes.
    if (used_ + scratch_.size() > capacity_) Compact(scratch_.size());
    char* const at = block_.get() + used_;
    if (!scratch_.empty()) std::memcpy(at, scratch_.data(), scratch_.size());
    record.text = std::string_view(at, scratch_.size());
    used_ += scratch_.size();
    live_ += scratch_.size();
    records_[position] = std::move(record);
}

void FilterRecordTable::Insert(std::size_t position, std::size_t count) {
    records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(position), count,
                    FilterRecord{});
}

void FilterRecordTable::Erase(std::size_t first, std::size_t last) {
    // Erased texts stay in the block as dead bytes until the next LayOut; only live_ shrinks.
    for (std::size_t i = first; i < last; ++i) live_ -= records_[i].text.size();
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(first),
                   records_.begin() + static_cast<std::ptrdiff_t>(last));
}

void FilterRecordTable::Clear() {
    records_.clear();
    // The block and its capacity are kept, so later texts are written from its start.
    used_ = live_ = 0;
}

void FilterRecordTable::Reserve(std::size_t rows, std::size_t textBytes) {
    records_.reserve(rows);
    // Never lays out smaller than the live texts, which must all be copied.
    if (textBytes > capacity_) LayOut(std::max(textBytes, live_));
}

void FilterRecordTable::Reorder(std::span<const std::size_t> now) {
    assert(now.size() == records_.size());
    std::vector<FilterRecord> moved(records_.size());
    // `now[old]` is the new row of the old row `old`; it must be a permutation of the rows, or
    // rows are overwritten or left empty.
    for (std::size_t old = 0; old < now.size(); ++old) moved[now[old]] = std::move(records_[old]);
    records_ = std::move(moved);
    // In row order again, so that a keystroke reads the block front to back.
    Compact(0);
}

void FilterRecordTable::Compact(std::size_t extra) {
    // Twice what the rows read: texts replaced or removed since are dropped only when the
    // block is full, and rows added one by one copy the block only now and then.
    LayOut(std::max<std::size_t>(2 * (live_ + extra), 4096));
}

void FilterRecordTable::LayOut(std::size_t capacity) {
    auto block = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    for (FilterRecord& record : records_) {
        // Empty rows keep an empty view and use no bytes.
        if (record.text.empty()) continue;
        std::memcpy(block.get() + used, record.text.data(), record.text.size());
        record.text = std::string_view(block.get() + used, record.text.size());
        used += record.text.size();
    }
    block_ = std::move(block);
    capacity_ = capacity;
    // After the copy no dead bytes remain, so used and live are equal.
    used_ = live_ = used;
}

}  // namespace tallowin
