/*
 * Turns a rename template, such as "{date}/{map} {players}", into a relative ".rep" path for a
 * catalogue entry. Parse splits the text at "/" into folder components made of literal and field
 * parts, and rejects unknown fields, stray braces and misplaced formats with a message and an
 * offset. FactsOfEntry reduces an entry to the text of each field. Render fills each component
 * from those facts and passes each value and each whole name through MakePortableName.
 * FormatDateTime serves the date and time fields.
 */
#include "editing/RenameTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/DateTime.h"
#include "editing/PortableNames.h"

namespace tallowin {
namespace {

constexpr std::string_view kExtension = ".rep";

// Only these two fields accept a ":format" suffix, and Parse rejects one on any other field.
bool TakesFormat(std::string_view field) { return field == "date" || field == "time"; }

// Empty names are skipped, so no separator doubles up: {"A", "", "B"} with ", " gives "A, B".
std::string Joined(const std::vector<std::string>& names, std::string_view separator) {
    std::string text;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (!text.empty()) text.append(separator);
        text.append(name);
    }
    return text;
}

void AppendNumber(std::string& out, int value, int width) {
    char digits[16];
    // Zero-pads to at least `width` digits: 7 with width 2 gives "07", and with width 1 gives "7".
    std::snprintf(digits, sizeof digits, "%0*d", width, value);
    out.append(digits);
}

// Returns the text of one field already validated by Parse; a fact that is not there gives an
// empty value.
std::string FieldText(const RenameFacts& facts, std::string_view field, std::string_view format) {
    if (field == "date" || field == "time") {
        if (!facts.Start) return {};
        // Without a format, date reads "yyyy-MM-dd" and time reads "HHmm", so 9:05 renders as
        // "0905".
        if (format.empty()) format = field == "date" ? "yyyy-MM-dd" : "HHmm";
        return FormatDateTime(*facts.Start, format);
    }
    if (field == "matchup") {
        // Both sides need races: "AB" and "C" give "ABvC".
        if (facts.WinnerRaces.empty() || facts.LoserRaces.empty()) return {};
        return facts.WinnerRaces + "v" + facts.LoserRaces;
    }
    if (field == "map") return facts.Map;
    if (field == "players") {
        const std::string winners = Joined(facts.Winners, ", ");
        const std::string losers = Joined(facts.Losers, ", ");
        // When one side is empty, the other is given alone, without " vs ".
        if (winners.empty() || losers.empty()) return winners + losers;
        return winners + " vs " + losers;
    }
    if (field == "winners") return Joined(facts.Winners, ", ");
    if (field == "losers") return Joined(facts.Losers, ", ");
    if (field == "type") return facts.Type;
    if (field == "length") return facts.Length;
    if (field == "rating") return facts.Rating;
    if (field == "version") return facts.Version;
    return facts.Original;  // "original", the only field left
}

}  // namespace

const std::vector<std::string_view>& RenameTemplate::FieldNames() {
    static const std::vector<std::string_view> names = {
        "date",   "time", "matchup", "map",    "players", "winners",
        "losers", "type", "length",  "rating", "version", "original"};
    return names;
}

RenameTemplate RenameTemplate::Parse(std::string_view text, Error& error) {
    RenameTemplate result;
    error = {};
    // Every failure returns an empty template and leaves the reason and the offset of the
    // offending character in `error`.
    const auto fail = [&error](std::string reason, std::size_t position) {
        error = {std::move(reason), position};
        return RenameTemplate();
    };
    Component component;
    bool anyField = false, anyText = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '/') {
            // An empty component, from "//" or from a leading or trailing "/", is dropped instead
            // of becoming an empty folder name.
            if (!component.empty()) result.components_.push_back(std::move(component));
            component.clear();
            ++i;
        } else if (c == '{') {
            const std::size_t close = text.find('}', i + 1);
            const std::size_t nextOpen = text.find('{', i + 1);
            // A "{" found before the next "}" means this brace never closes: "{map{date}" fails at
            // offset 0.
            if (close == std::string_view::npos || nextOpen < close)
                return fail("the brace is not closed", i);
            const std::string_view inside = text.substr(i + 1, close - i - 1);
            const std::size_t colon = inside.find(':');
            Part part{true, std::string(inside.substr(0, colon)), {}};
            if (colon != std::string_view::npos)
                part.format = std::string(inside.substr(colon + 1));
            const auto& names = FieldNames();
            if (std::find(names.begin(), names.end(), part.text) == names.end())
                return fail("there is no field {" + part.text + "}", i);
            if (colon != std::string_view::npos && !TakesFormat(part.text))
                return fail("{" + part.text + "} takes no format", i);
            if (colon != std::string_view::npos && part.format.empty())
                return fail("the format of {" + part.text + "} is empty", i);
            component.push_back(std::move(part));
            anyField = true;
            i = close + 1;
        } else if (c == '}') {
            return fail("a brace closes that was not opened", i);
        } else {
            const std::size_t end = std::min(text.find_first_of("/{}", i), text.size());
            const std::string_view literal = text.substr(i, end - i);
            // Text made only of spaces and dots does not count as naming a file, so " . " fails
            // below unless a field is present.
            if (literal.find_first_not_of(" .") != std::string_view::npos) anyText = true;
            component.push_back({false, std::string(literal), {}});
            i = end;
        }
    }
    if (!component.empty()) result.components_.push_back(std::move(component));
    if (text.empty()) return fail("the template is empty", 0);
    if (!anyField && !anyText) return fail("the template names no file", 0);
    return result;
}

RenameTemplate::Rendered RenameTemplate::Render(const RenameFacts& facts,
                                                std::string_view placeholder) const {
    Rendered rendered;
    // Components become folders joined by "/", and only the last one gets the ".rep" extension.
    // Adjusted records whether any portable pass changed the text.
    for (std::size_t c = 0; c < components_.size(); ++c) {
        const bool last = c + 1 == components_.size();
        std::string name;
        for (const Part& part : components_[c]) {
            if (!part.field) {
                name += part.text;
                continue;
            }
            std::string value = FieldText(facts, part.text, part.format);
            // A value never makes a folder of its own, nor an empty name.
            const PortableName portable = MakePortableName(value, placeholder);
            // A change made to an empty value is not counted, so a missing fact alone never marks
            // the path as adjusted.
            rendered.Adjusted = rendered.Adjusted || (portable.Changed && !value.empty());
            name += portable.Text;
        }
        if (last) name += kExtension;
        // Literal parts reach the path only through this pass; for the last component, kExtension
        // is handed over as the extension.
        const PortableName portable = MakePortableName(name, placeholder, last ? kExtension : "");
        rendered.Adjusted = rendered.Adjusted || portable.Changed;
        if (!rendered.Path.empty()) rendered.Path += '/';
        rendered.Path += portable.Text;
    }
    return rendered;
}

// Start is set only when FileDate is nonzero; otherwise the date and time fields stay empty.
RenameFacts FactsOfEntry(const TReplayEntry& entry, std::string_view original) {
    RenameFacts facts;
    if (entry.FileDate != 0) facts.Start = entry.FileDate;
    // The slot count bounds the loop over both teams and also names the type, so 2 gives "2v2".
    const int slots = SlotsInUse(entry.GameType);
    const auto side = [slots](const std::array<TTeamPlayer, kTeamSlots>& team,
                              std::vector<std::string>& names, std::string& races) {
        for (int slot = 0; slot < slots; ++slot) {
            const TTeamPlayer& player = team[static_cast<std::size_t>(slot)];
            if (player.Name.empty()) continue;
            names.push_back(player.Name);
            // Each named player adds the first letter of its kRaceNames entry, or 'R' when the
            // race is past the table's end. The letters are then sorted, so slot order does not
            // change the matchup.
            races += player.Race < kRaceNames.size() ? kRaceNames[player.Race][0] : 'R';
        }
        std::sort(races.begin(), races.end());
    };
    side(entry.Winners, facts.Winners, facts.WinnerRaces);
    side(entry.Losers, facts.Losers, facts.LoserRaces);
    facts.Map = entry.Map;
    facts.Type = std::to_string(slots) + "v" + std::to_string(slots);
    // Length is in days. 3725 seconds gives "1h02m05s" and 864 gives "14m24s"; a length of zero or
    // less leaves the field empty.
    if (entry.Length > 0) {
        const long seconds = std::lround(entry.Length * 86400.0);
        std::string length;
        if (seconds >= 3600) {
            length += std::to_string(seconds / 3600) + "h";
            AppendNumber(length, static_cast<int>(seconds / 60 % 60), 2);
        } else {
            length += std::to_string(seconds / 60);
        }
        length += "m";
        AppendNumber(length, static_cast<int>(seconds % 60), 2);
        facts.Length = length + "s";
    }
    facts.Rating = std::to_string(entry.Rating);
    facts.Version = entry.Platform.Version;
    facts.Original = std::string(original);
    return facts;
}

std::string FormatDateTime(TDateTime value, std::string_view format) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    struct Token {
        std::string_view text;
        int value;
        int width;
    };
    const Token tokens[] = {{"yyyy", year, 4}, {"yy", year % 100, 2}, {"MM", month, 2},
                            {"M", month, 1},   {"dd", day, 2},        {"d", day, 1},
                            {"HH", hour, 2},   {"H", hour, 1},        {"mm", minute, 2},
                            {"m", minute, 1},  {"ss", second, 2},     {"s", second, 1}};
    std::string out;
    // Tokens are tried in the table's order, longer before shorter for each letter, and case
    // counts ("MM" is the month, "mm" the minute). Any other character is copied, so "yyy" gives
    // the two-digit year followed by a literal "y".
    for (std::size_t i = 0; i < format.size();) {
        const Token* match = nullptr;
        for (const Token& token : tokens) {
            if (format.substr(i).starts_with(token.text)) {
                match = &token;
                break;
            }
        }
        if (match) {
            AppendNumber(out, match->value, match->width);
            i += match->text.size();
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace tallowin
