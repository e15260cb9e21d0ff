#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ReplayEntry.h"

namespace tallowin {

// What the fields of a file name template take their texts from, all UTF-8.
struct RenameFacts {
    std::optional<TDateTime> Start;  // the game's start in local time, else the file's date
    std::vector<std::string> Winners, Losers;
    std::string WinnerRaces, LoserRaces;  // one letter per player: "Z", "PP"
    std::string Map;
    std::string Type;    // "1v1" ... "4v4"
    std::string Length;  // "12m05s", "1h02m05s"
    std::string Rating;
    std::string Version;
    std::string Original;  // the file's name without folder and extension
};

// A template for the new path of a replay, relative to a base folder: literal text, fields in
// braces ("{map}", "{date:yyyy-MM-dd}") and "/" between folders. The fields:
//   date, time (with an optional format of yyyy yy MM M dd d HH H mm m ss s; other characters
//   stand as they are; defaults "yyyy-MM-dd" and "HHmm"), matchup ("ZvT", "PPvZZ": the winners'
//   side first), map, players ("A, B vs C, D"), winners, losers, type, length, rating, version,
//   original.
// Every folder or file name the template makes is made portable (PortableNames.h); a field with
// no value gives the placeholder. The file name gets ".rep".
class RenameTemplate {
public:
    // The template, or why it cannot be one (empty, only separators, an unknown field, a brace
    // not closed or not opened, a format for a field that takes none), with the byte where the
    // fault is.
    struct Error {
        std::string Reason;
        std::size_t Position = 0;
    };
    static RenameTemplate Parse(std::string_view text, Error& error);
    bool Valid() const { return !components_.empty(); }

    // The new path relative to the base folder, folders separated by "/", and whether any name
    // had to be changed to be portable (the preview shows it).
    struct Rendered {
        std::string Path;
        bool Adjusted = false;
    };
    Rendered Render(const RenameFacts& facts, std::string_view placeholder) const;

    // The fields a template may hold, in the order the dialog offers them.
    static const std::vector<std::string_view>& FieldNames();

private:
    struct Part {
        bool field = false;
        std::string text;    // the literal text, or the field's name
        std::string format;  // date and time only
    };
    using Component = std::vector<Part>;
    std::vector<Component> components_;
};

// The facts of a catalogue entry, its texts already decoded to UTF-8 by the caller; Start is
// the entry's file date until the caller knows the game's own start.
RenameFacts FactsOfEntry(const TReplayEntry& entry, std::string_view original);

// "yyyy-MM-dd HHmm" applied to a local date and time.
std::string FormatDateTime(TDateTime value, std::string_view format);

}  // namespace tallowin
