#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/AliasSettings.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ColumnLayout.h"
#include "catalogue/DateTime.h"
#include "catalogue/FileIo.h"
#include "catalogue/ReplayEntry.h"
#include "catalogue/WatchReplaySettings.h"
#include "catalogue/WatchSettings.h"

namespace tallowin {

// Replays.dat: the settings section (column layout, rating colours), the versions section, and
// one section per catalogue entry named by its row position. The two special names are framed
// by the byte 0xA9 (the sign (c) in Windows-1252).
inline constexpr std::string_view kSettingsSection = "\xA9Settings\xA9";
inline constexpr std::string_view kVersionsSection = "\xA9Versions\xA9";

inline constexpr int kDefaultColumnWidth = 50;
inline constexpr TColor kDefaultStartColor = 16758832;  // red 48, green 184, blue 255
inline constexpr TColor kDefaultEndColor = 0;

// What the main window keeps of the settings section.
struct CatalogueSettings {
    ColumnLayout Columns;
    // As a file without the colour keys has them, also before the first save.
    TColor StartColor = kDefaultStartColor;
    TColor EndColor = kDefaultEndColor;
    // Whether added replays get their game facts from their files; on unless the user turned
    // it off, so that a new user's first entries show real facts rather than the Add dialog's
    // defaults.
    bool ReadReplayFacts = true;
    // Watched replay folders and the copies of every game; all off by default.
    WatchSettings Watch{};
    // The legacy code page of texts that are not UTF-8, as stored: nothing while it is the one
    // of the user's locale (CodePageSettings.h turns it into the code page used).
    std::optional<std::int32_t> CodePage;
    // Whether edited texts are written in that code page when they fit; off unless turned on.
    bool WriteInCodePage = false;
    // The name "Watch replay" copies under and the formats the versions are marked for.
    WatchReplaySettings WatchReplay{};
    // Names the statistics count as one player; none unless the user makes a group.
    AliasGroups Aliases{};
};

// The settings section's keys of the texts (kept apart from the colours so that each dialog
// field's key is written only when it differs from its default).
struct TextOptions {
    std::optional<std::int32_t> CodePage;
    bool WriteInCodePage = false;
};

// Replaces the catalogue with the file's entry sections, in file order, and applies the settings
// section to `settings`: moves and widths on top of the current column layout, and the colours.
// A missing file reads as an empty one. Throws ReadError when the file exists but cannot be read;
// the catalogue is then left empty (or unchanged, when the failure comes before any entry).
void LoadList(const std::string& fileName, Catalogue& catalogue, CatalogueSettings& settings,
              const FormatSettings& fs = CurrentFormatSettings());

// Writes the settings and every row as sections "0", "1", ... in catalogue order, after the
// versions section as the file holds it at this moment; every other section goes. The file is
// replaced in one atomic step: on failure a WriteError is thrown and the old file is untouched.
void SaveList(const std::string& fileName, const Catalogue& catalogue,
              const CatalogueSettings& settings, AtomicFileWriter& writer,
              const FormatSettings& fs = CurrentFormatSettings());

// The width saved for a column in the settings section; 50 when the file, the section or the key
// is missing, unreadable or not a number.
int ReadSavedColumnWidth(const std::string& fileName, int column);

// Writes what the settings dialog keeps in the settings section, in one replacement of the
// file: both rating colours, and "ReadReplayFacts=0" while replay files are not read (the key
// is removed when that is on, the default), "CodePage" while one is stored and "WriteInCodePage=1"
// while on.
void WriteOtherOptions(const std::string& fileName, TColor startColor, TColor endColor,
                       bool readReplayFacts, const TextOptions& text, AtomicFileWriter& writer);

// The versions section. Reads go to the file each time (another copy of the program may have
// changed it); a missing or unreadable file has no versions. Each write replaces the file
// atomically and throws WriteError.
std::vector<std::string> ReadVersionNames(const std::string& fileName);
// The stored value of a version, "|" when it is missing.
std::string ReadVersionValue(const std::string& fileName, std::string_view name);
void WriteVersion(const std::string& fileName, std::string_view name, std::string_view value,
                  AtomicFileWriter& writer);
void DeleteVersion(const std::string& fileName, std::string_view name, AtomicFileWriter& writer);

// Splitting a version's value into its folder and registry file: starcraft/VersionValue.h.

// One version of the versions section: its name (the key) and its stored value.
struct StoredVersion {
    std::string Name;
    std::string Value;
    bool operator==(const StoredVersion&) const = default;
};
// The versions section in file order; a missing or unreadable file has none.
std::vector<StoredVersion> ReadVersions(const std::string& fileName);

// What was done to the versions since they were read: written (added or changed, in the order
// they stand) and removed, names compared without regard to case.
struct VersionChanges {
    std::vector<StoredVersion> Written;
    std::vector<std::string> Removed;
    bool empty() const { return Written.empty() && Removed.empty(); }
};
VersionChanges ChangesBetween(const std::vector<StoredVersion>& before,
                              const std::vector<StoredVersion>& after);

// Writes what the settings dialog decides in one replacement of the file, all or nothing: the
// keys of the settings section that the dialog shows (as WriteOtherOptions and
// WriteWatchSettings write them) from `settings`, and the version changes, applied to the
// versions section as the file holds it now. A file that would not change is not written.
// Throws WriteError.
void WriteSettingsChoices(const std::string& fileName, const CatalogueSettings& settings,
                          const VersionChanges& versions, AtomicFileWriter& writer);

}  // namespace tallowin
