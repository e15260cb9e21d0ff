#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/DateTime.h"
#include "catalogue/FileIo.h"
#include "catalogue/ReplayEntry.h"

namespace tallowin {

class IniFile;

// One entry as an INI section, the form shared by Replays.dat and entry files (.rif).
//
// Keys in the order they are written: FileName, FileDate (date), FileSize, GameType, Length
// (time), Map, PlatForm (the version), Broodwar (boolean), Rating, Comments, then for each slot
// the game type uses: WinkN, WinkR, LoskN, LoskR. Missing or unreadable values read as their
// defaults: "1.08b" for PlatForm, true for Broodwar, empty or 0 for the rest.

// Takes the keys of one section in file order and fills an entry from them. The first
// occurrence of a key counts. Every field is set, so the entry need not be fresh.
class EntrySectionReader final {
public:
    EntrySectionReader(const FormatSettings& fs, int currentYear);

    void Begin(TReplayEntry& entry);
    // `value` as readers see it (IniValueText).
    void Key(std::string_view key, std::string_view value);
    // Whether the section so far holds every key that an export writes for the entry, the slots
    // of its game type included. Asked before Finish.
    bool Complete() const;
    // Gives missing keys their defaults and empties the slots the game type does not use, as
    // if their keys had never been read.
    void Finish();

private:
    const FormatSettings& fs_;
    int currentYear_;
    TReplayEntry* entry_ = nullptr;
    std::uint32_t seen_ = 0;
};

// Appends the section header and the entry's keys, CR LF after each line.
void AppendEntrySection(std::string& out, std::string_view sectionName, const TReplayEntry& entry,
                        const FormatSettings& fs = CurrentFormatSettings());
// The same with `fileName` written in place of the entry's own (an entry file stores it relative).
void AppendEntrySection(std::string& out, std::string_view sectionName, const TReplayEntry& entry,
                        std::string_view fileName, const FormatSettings& fs);

// Hands `text` and then the sections append(out, i) adds for i in [0, count) to the sink in
// pieces of about 1 MiB, so that a large catalogue is never held whole in memory.
void WriteEntrySections(ByteSink& sink, std::string text, std::size_t count,
                        const std::function<void(std::string&, std::size_t)>& append);

}  // namespace tallowin
