/*
 * Reads and writes the folder-watching keys of the settings section: the WatchFolders flag, the
 * numbered WatchFolderN paths and the KeepEveryGame flag. WatchSettingsReader takes keys as they
 * are offered, keeping the first value of each, and Result builds the folder list up to the first
 * gap. AppendWatchSettings builds plain lines, and WriteWatchKeys replaces the keys inside an
 * IniFile. WriteWatchSettings first reads the file back through the same reader and rewrites it
 * only when the settings differ.
 */
#include "catalogue/WatchSettings.h"

#include <charconv>
#include <optional>

#include "catalogue/CatalogueFile.h"
#include "catalogue/IniFile.h"
#include "catalogue/IniValue.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

constexpr std::string_view kWatchKey = "WatchFolders";
constexpr std::string_view kFolderKey = "WatchFolder";
constexpr std::string_view kKeepKey = "KeepEveryGame";
// More folder keys than anyone lists by hand; a damaged number beyond it is not a folder.
constexpr std::size_t kMaxFolders = 4096;

std::string FolderKey(std::size_t number) { return std::string(kFolderKey) + std::to_string(number); }

// The number of a "WatchFolderN" key, N from 1; nothing for any other key.
std::optional<std::size_t> FolderNumber(std::string_view key) {
    if (key.size() <= kFolderKey.size() || !SameText(key.substr(0, kFolderKey.size()), kFolderKey))
        return std::nullopt;
    const std::string_view digits = key.substr(kFolderKey.size());
    // The length check above leaves digits non-empty. A leading zero is refused so that
    // "WatchFolder01" and "WatchFolder0" do not count as folder numbers.
    if (digits.front() == '0') return std::nullopt;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars must use up every character, so a tail such as "3a" is refused, and so is a
    // number too large for size_t.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // The cap also limits how far Offer resizes the folder vectors.
    if (number == 0 || number > kMaxFolders) return std::nullopt;
    return number;
}

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
}

bool IsWatchKey(std::string_view key) {
    return SameText(key, kWatchKey) || SameText(key, kKeepKey) || FolderNumber(key).has_value();
}

WatchSettings ReadFrom(const IniFile& ini) {
    WatchSettingsReader reader;
    for (std::size_t s = 0; s < ini.SectionCount(); ++s) {
        if (!SameText(ini.SectionName(s), kSettingsSection)) continue;
        ini.ForEachKey(s, [&](std::string_view key, std::string_view value) { reader.Offer(key, value); });
    }
    return reader.Result();
}

}  // namespace

bool WatchSettingsReader::Offer(std::string_view key, std::string_view value) {
    if (SameText(key, kWatchKey)) {
        // Text that is not an integer reads as false but still counts as set, so a later duplicate
        // of the key is ignored.
        if (!watchSet_) watch_ = ReadIniBool(value, false);
        watchSet_ = true;
        return true;
    }
    if (SameText(key, kKeepKey)) {
        if (!keepSet_) keep_ = ReadIniBool(value, false);
        keepSet_ = true;
        return true;
    }
    const auto number = FolderNumber(key);
    if (!number) return false;
    const std::size_t at = *number - 1;
    if (at >= folders_.size()) {
        // Both vectors grow together so that folderSet_[i] stays matched to folders_[i].
        // "WatchFolder5" offered alone makes five slots, with slots 1 to 4 unset.
        folders_.resize(at + 1);
        folderSet_.resize(at + 1, false);
    }
    // An empty value is neither stored nor marked as set, so a later non-empty duplicate of the
    // same number can still fill the slot.
    if (!folderSet_[at] && !value.empty()) {
        folders_[at] = std::string(value);
        folderSet_[at] = true;
    }
    return true;
}

WatchSettings WatchSettingsReader::Result() const {
    WatchSettings settings;
    settings.Watch = watch_;
    settings.KeepEveryGame = keep_;
    // The list stops at the first unset slot: with folders 1, 2 and 4, Result holds only 1 and 2,
    // and folder 4 is left out.
    for (std::size_t i = 0; i < folders_.size() && folderSet_[i]; ++i)
        settings.Folders.push_back(folders_[i]);
    return settings;
}

void AppendWatchSettings(std::string& out, const WatchSettings& settings) {
    if (settings.Watch) AppendLine(out, kWatchKey, "1");
    for (std::size_t i = 0; i < settings.Folders.size(); ++i)
        AppendLine(out, FolderKey(i + 1), settings.Folders[i]);
    if (settings.KeepEveryGame) AppendLine(out, kKeepKey, "1");
}

void WriteWatchSettings(const std::string& fileName, const WatchSettings& settings,
                        AtomicFileWriter& writer) {
    try {
        // The file is read with the same reader, so values that read the same but are spelled
        // differently still count as equal and cause no write. A read failure is turned into a
        // WriteError for this file.
        if (ReadFrom(IniFile::Read(fileName)) == settings) return;
    } catch (const ReadError&) {
        throw WriteError(fileName);
    }
    // Otherwise the lambda applies WriteWatchKeys to the file through UpdateIniFile and the given
    // writer.
    UpdateIniFile(fileName, writer, [&](IniFile& ini) { WriteWatchKeys(ini, settings); });
}

void WriteWatchKeys(IniFile& ini, const WatchSettings& settings) {
    std::vector<std::string> stale;
    for (std::size_t s = 0; s < ini.SectionCount(); ++s) {
        if (!SameText(ini.SectionName(s), kSettingsSection)) continue;
        ini.ForEachKey(s, [&](std::string_view key, std::string_view) {
            // Only keys that IsWatchKey accepts are removed, so keys such as "WatchFolder01", or a
            // number above 4096, stay in the file.
            if (IsWatchKey(key)) stale.emplace_back(key);
        });
    }
    for (const std::string& key : stale) ini.DeleteKey(kSettingsSection, key);
    if (settings.Watch) ini.WriteString(kSettingsSection, kWatchKey, "1");
    // Folders are written as 1..n with no gaps, which is the shape Result reads back in full.
    for (std::size_t i = 0; i < settings.Folders.size(); ++i)
        ini.WriteString(kSettingsSection, FolderKey(i + 1), settings.Folders[i]);
    if (settings.KeepEveryGame) ini.WriteString(kSettingsSection, kKeepKey, "1");
}

}  // namespace tallowin
