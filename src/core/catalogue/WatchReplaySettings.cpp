/*
 * Reads and writes the "Watch replay" keys of the settings section: the copy name and one format
 * mark per StarCraft version. The reader takes keys one at a time through Offer and keeps the
 * first value of each. kMarkTexts maps formats to their stored text in both directions.
 * AppendWatchReplaySettings builds plain lines, and WriteWatchReplayKeys edits an IniFile by first
 * deleting every matching key and then writing the current ones. Both writers leave out the
 * default copy name and Unknown marks.
 */
#include "catalogue/WatchReplaySettings.h"

#include <algorithm>
#include <array>

#include "catalogue/CatalogueFile.h"
#include "catalogue/IniFile.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

constexpr std::string_view kCopyNameKey = "WatchCopyName";
constexpr std::string_view kMarkPrefix = "VersionFormat:";

struct MarkText {
    ReplayFormat Format;
    std::string_view Text;
};
constexpr std::array<MarkText, 3> kMarkTexts = {{
    {ReplayFormat::Before118, "pre-1.18"},
    {ReplayFormat::From118To120, "1.18"},
    {ReplayFormat::From121, "1.21"},
}};

bool IsMarkKey(std::string_view key) {
    // The comparison is strict, so a bare "VersionFormat:" with no version is not a mark key and
    // Offer hands it back with false.
    return key.size() > kMarkPrefix.size() &&
           SameText(key.substr(0, kMarkPrefix.size()), kMarkPrefix);
}

ReplayFormat ReadMark(std::string_view value) {
    for (const MarkText& mark : kMarkTexts) {
        // Matching ignores ASCII case, so "PRE-1.18" reads as Before118; any other text gives
        // Unknown.
        if (SameText(value, mark.Text)) return mark.Format;
    }
    return ReplayFormat::Unknown;
}

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
}

std::string MarkKey(const VersionFormatMark& mark) {
    return std::string(kMarkPrefix) + mark.Version;
}

}  // namespace

std::string_view FormatMarkText(ReplayFormat format) {
    for (const MarkText& mark : kMarkTexts) {
        if (mark.Format == format) return mark.Text;
    }
    return {};
}

bool WatchReplaySettingsReader::Offer(std::string_view key, std::string_view value) {
    if (SameText(key, kCopyNameKey)) {
        // An empty first value keeps the default name but still counts as set, so a later
        // non-empty duplicate of the key is ignored.
        if (!nameSet_ && !value.empty()) settings_.CopyName = std::string(value);
        nameSet_ = true;
        return true;
    }
    if (!IsMarkKey(key)) return false;
    const std::string_view version = key.substr(kMarkPrefix.size());
    std::vector<VersionFormatMark>& marks = settings_.Marks;
    // Versions are compared ignoring ASCII case, so "1.08b" and "1.08B" are one version and the
    // first mark offered wins.
    const bool known = std::any_of(marks.begin(), marks.end(), [&](const VersionFormatMark& mark) {
        return SameText(mark.Version, version);
    });
    // A mark this program does not know reads as none, and goes at the next write.
    if (const ReplayFormat format = ReadMark(value); !known && format != ReplayFormat::Unknown)
        marks.push_back({std::string(version), format});
    // An unreadable or duplicate mark still returns true, so the caller treats the key as taken.
    return true;
}

void AppendWatchReplaySettings(std::string& out, const WatchReplaySettings& settings) {
    if (settings.CopyName != kDefaultWatchCopyName)
        AppendLine(out, kCopyNameKey, settings.CopyName);
    for (const VersionFormatMark& mark : settings.Marks) {
        if (mark.Format != ReplayFormat::Unknown)
            AppendLine(out, MarkKey(mark), FormatMarkText(mark.Format));
    }
}

void WriteWatchReplayKeys(IniFile& ini, const WatchReplaySettings& settings) {
    // Keys are collected from every section whose name folds to the settings section and are
    // deleted only after the walk is over.
    std::vector<std::string> stale;
    for (std::size_t s = 0; s < ini.SectionCount(); ++s) {
        if (!SameText(ini.SectionName(s), kSettingsSection)) continue;
        ini.ForEachKey(s, [&](std::string_view key, std::string_view) {
            if (SameText(key, kCopyNameKey) || IsMarkKey(key)) stale.emplace_back(key);
        });
    }
    for (const std::string& key : stale) ini.DeleteKey(kSettingsSection, key);
    // The default name is not written, so once the old key is deleted the key is absent and a
    // reader falls back to the default.
    if (settings.CopyName != kDefaultWatchCopyName)
        ini.WriteString(kSettingsSection, kCopyNameKey, settings.CopyName);
    for (const VersionFormatMark& mark : settings.Marks) {
        if (mark.Format != ReplayFormat::Unknown)
            ini.WriteString(kSettingsSection, MarkKey(mark), FormatMarkText(mark.Format));
    }
}

}  // namespace tallowin
