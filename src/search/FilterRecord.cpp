/*
 * Builds the FilterRecord of a catalogue entry. Build appends each text, case-folded, to one
 * string, ends each with a NUL, and records where each part starts. It then fills in the numeric
 * fields: game type, rating, length in seconds, date as a number, and the race bits of each side.
 * The two public overloads differ only in how they turn the entry's raw bytes into UTF-8 before
 * folding.
 */
#include "search/FilterRecord.h"

#include "catalogue/DateTime.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

std::uint8_t RacesInUse(const std::array<TTeamPlayer, kTeamSlots>& team, int slots) {
    std::uint8_t bits = 0;
    for (int s = 0; s < slots; ++s) {
        const std::uint8_t race = team[static_cast<std::size_t>(s)].Race;
        // Only races up to kZerg set a bit; any other value in a slot is left out.
        if (race <= kZerg) bits = static_cast<std::uint8_t>(bits | (1u << race));
    }
    return bits;
}

template <typename Append>
FilterRecord Build(const TReplayEntry& e, Append&& append) {
    FilterRecord r;
    std::string& t = r.text;
    const auto start = [&r, &t](FilterRecord::Bound bound) {
        // A part starts at the current length of the text, i.e. just after the previous part's
        // NUL.
        r.bounds[bound] = static_cast<std::uint32_t>(t.size());
    };
    const auto end = [&t] { t += '\0'; };
    append(t, e.FileName);
    // Searched in the folded path, e.g. "maps/a.rep" → 5; with no separator, the file name is the
    // whole path at 0.
    const std::size_t slash = t.find_last_of("/\\");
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
    // Marks the end one byte past the last NUL; Span removes that NUL again.
    start(FilterRecord::kTextEnd);

    r.gameType = e.GameType;
    r.rating = e.Rating;
    int hour = 0, minute = 0, second = 0, ms = 0;
    DecodeTime(e.Length, hour, minute, second, ms);
    // Only hours, minutes and seconds count, e.g. 1:02:03 → 3723.
    r.lengthSeconds = hour * 3600 + minute * 60 + second;
    int year = 0, month = 0, day = 0;
    DecodeDate(e.FileDate, year, month, day);
    // E.g. 4 March 2001 → 20010304, so numeric order is date order and day ranges compare as plain
    // numbers.
    r.day = year * 10000 + month * 100 + day;
    r.winnerRaces = RacesInUse(e.Winners, slots);
    r.loserRaces = RacesInUse(e.Losers, slots);
    r.broodwar = e.Platform.Broodwar;
    return r;
}

}  // namespace

FilterRecord MakeFilterRecord(const TReplayEntry& entry) {
    return Build(entry, [](std::string& out, std::string_view bytes) {
        // Valid UTF-8 is folded straight from the entry, with no decoded copy.
        if (IsValidUtf8(bytes)) {
            AppendFolded(out, bytes);
        } else {
            AppendFolded(out, Windows1252ToUtf8(bytes));
        }
    });
}

FilterRecord MakeFilterRecord(const TReplayEntry& entry, const TextDecoder& decode) {
    return Build(entry, [&decode](std::string& out, std::string_view bytes) {
        // Every text goes through the caller's decoder, even text that is already valid UTF-8.
        AppendFolded(out, decode(bytes));
    });
}

}  // namespace tallowin
