#include "catalogue/CatalogueFile.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "catalogue/CodePageSettings.h"
#include "catalogue/EntrySection.h"
#include "catalogue/IniFile.h"
#include "catalogue/IniSyntax.h"
#include "catalogue/IniValue.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

constexpr std::string_view kColumnPosKey = "ColumnPos";
constexpr std::string_view kDefaultColumnPos = "0123456789";
constexpr std::string_view kStartColorKey = "StartColor";
constexpr std::string_view kEndColorKey = "EndColor";
constexpr std::string_view kReadReplayFactsKey = "ReadReplayFacts";

std::string WidthKey(int column) { return "CW" + std::to_string(column); }

// The first value of each settings key met while the file streams past.
class SettingsValues final {
public:
    void Offer(std::string_view key, std::string_view value) {
        if (watch_.Offer(key, value) || watchReplay_.Offer(key, value) ||
            aliases_.Offer(key, value))
            return;
        const int k = Index(key);
        if (k >= 0 && !values_[static_cast<unsigned>(k)]) values_[static_cast<unsigned>(k)] = value;
    }

    void ApplyTo(CatalogueSettings& settings) const {
        ColumnLayout& layout = settings.Columns;
        const std::string_view pos = Get(kColumnPos).value_or(kDefaultColumnPos);
        for (int k = 1; k < kColumnCount; ++k) {
            // A short or damaged text leaves the columns it cannot place where they are.
            const auto at = static_cast<std::size_t>(k - 1);
            if (at < pos.size() && pos[at] >= '0' && pos[at] <= '9') {
                layout.MoveTo(k, pos[at] - '0' + 1);
            }
            layout.SetWidth(k, Width(k));
        }
        layout.MoveTo(kColFilename, 0);
        layout.SetWidth(kColFilename, Width(kColFilename));
        for (int c = 0; c < kColumnCount; ++c) {
            const ColumnFacts& column = kColumns[static_cast<unsigned>(c)];
            if (!column.StoredWidthApplies) layout.SetWidth(c, column.DesignedWidth);
        }
        const auto start = Get(kStartColor);
        const auto end = Get(kEndColor);
        settings.StartColor = start ? ReadIniColor(*start, kDefaultStartColor) : kDefaultStartColor;
        settings.EndColor = end ? ReadIniColor(*end, kDefaultEndColor) : kDefaultEndColor;
        const auto readFacts = Get(kReadReplayFacts);
        settings.ReadReplayFacts = !readFacts || ReadIniBool(*readFacts, true);
        settings.CodePage.reset();
        // A number the program does not offer reads as no choice, and goes at the next save.
        if (const auto codePage = Get(kCodePage)) {
            const std::int32_t number = ReadIniInteger(*codePage, -1);
            if (number >= 0 && number <= 0xFFFF &&
                FindCodePage(static_cast<CodePageNumber>(number)) != nullptr)
                settings.CodePage = number;
        }
        const auto inCodePage = Get(kWriteInCodePage);
        settings.WriteInCodePage = inCodePage && ReadIniBool(*inCodePage, false);
        settings.Watch = watch_.Result();
        settings.WatchReplay = watchReplay_.Result();
        settings.Aliases = aliases_.Result();
    }

private:
    // CW0 to CW10 by column index, then these.
    static constexpr int kColumnPos = kColumnCount;
    static constexpr int kStartColor = kColumnCount + 1;
    static constexpr int kEndColor = kColumnCount + 2;
    static constexpr int kReadReplayFacts = kColumnCount + 3;
    static constexpr int kCodePage = kColumnCount + 4;
    static constexpr int kWriteInCodePage = kColumnCount + 5;

    static int Index(std::string_view key) {
        if (SameText(key, kColumnPosKey)) return kColumnPos;
        if (SameText(key, kStartColorKey)) return kStartColor;
        if (SameText(key, kEndColorKey)) return kEndColor;
        if (SameText(key, kReadReplayFactsKey)) return kReadReplayFacts;
        if (SameText(key, kCodePageKey)) return kCodePage;
        if (SameText(key, kWriteInCodePageKey)) return kWriteInCodePage;
        // Made once: every key of the settings section is looked up here.
        static const std::array<std::string, kColumnCount> widthKeys = [] {
            std::array<std::string, kColumnCount> keys;
            for (int c = 0; c < kColumnCount; ++c) keys[static_cast<unsigned>(c)] = WidthKey(c);
            return keys;
        }();
        for (int c = 0; c < kColumnCount; ++c) {
            if (SameText(key, widthKeys[static_cast<unsigned>(c)])) return c;
        }
        return -1;
    }

    std::optional<std::string_view> Get(int k) const {
        const auto& v = values_[static_cast<unsigned>(k)];
        if (!v) return std::nullopt;
        return std::string_view(*v);
    }

    int Width(int column) const {
        const auto v = Get(column);
        return v ? ReadIniInteger(*v, kDefaultColumnWidth) : kDefaultColumnWidth;
    }

    std::array<std::optional<std::string>, kColumnCount + 6> values_;
    WatchSettingsReader watch_;
    WatchReplaySettingsReader watchReplay_;
    AliasSettingsReader aliases_;
};

// Room for the rows of a file of `bytes`: entries below this size are rare (the path alone
// takes most of it), and a file of smaller ones only makes the rows grow as they fill.
std::size_t ExpectedEntries(std::uint64_t bytes) {
    constexpr std::uint64_t kSmallEntry = 256;
    return static_cast<std::size_t>(bytes / kSmallEntry) + 16;
}

// The sections and keys of a run of lines, their names and values copied into one block.
struct LineBlock {
    struct Line {
        IniLine::Kind kind;
        std::size_t nameAt, nameSize, valueSize;  // in `bytes`, the value right after the name
    };
    std::string bytes;
    std::vector<Line> lines;

    std::string_view Name(const Line& line) const {
        return {bytes.data() + line.nameAt, line.nameSize};
    }
    std::string_view Value(const Line& line) const {
        return {bytes.data() + line.nameAt + line.nameSize, line.valueSize};
    }
};

// Reads and parses the lines on a thread of its own, blocks ahead of the thread that makes the
// rows: making 100,000 rows in fresh memory takes about as long as reading their lines, and the
// two overlap. Without a thread to be had, each block is read when it is asked for.
class LineBlocks final {
public:
    explicit LineBlocks(LineReader& reader) : reader_(reader) {
        try {
            producer_ = std::jthread([this](std::stop_token stop) { Produce(stop); });
        } catch (const std::system_error&) {
            producer_ = {};
        }
    }
    LineBlocks(const LineBlocks&) = delete;
    LineBlocks& operator=(const LineBlocks&) = delete;

    // The next block in file order, in place of `block`, whose room is used again; false once
    // every line has been given. Throws what stopped the reading (ReadError).
    bool Next(LineBlock& block) {
        if (!producer_.joinable()) {
            if (ended_) return false;
            ended_ = !Fill(block);
            return true;
        }
        std::unique_lock lock(mutex_);
        spare_.push_back(std::move(block));
        changed_.notify_all();
        changed_.wait(lock, [this] { return !ready_.empty() || ended_; });
        if (ready_.empty()) {
            if (failure_) std::rethrow_exception(failure_);
            return false;
        }
        block = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return true;
    }

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kBlocksAhead = 4;

    // Fills `block` anew; false when the file has ended (the block holds its last lines).
    bool Fill(LineBlock& block) {
        block.bytes.clear();
        block.lines.clear();
        std::string_view text;
        while (block.bytes.size() < kBlockBytes) {
            if (!reader_.Next(text)) return false;
            const IniLine line = ParseIniLine(text);
            if (line.kind == IniLine::kOther) continue;
            block.lines.push_back(
                {line.kind, block.bytes.size(), line.name.size(), line.value.size()});
            block.bytes += line.name;
            block.bytes += line.value;
        }
        return true;
    }

    void Produce(const std::stop_token& stop) {
        try {
            for (bool more = true; more;) {
                LineBlock block;
                {
                    std::unique_lock lock(mutex_);
                    if (!changed_.wait(lock, stop, [this] { return ready_.size() < kBlocksAhead; }))
                        return;  // the rows are no longer wanted
                    if (!spare_.empty()) {
                        block = std::move(spare_.back());
                        spare_.pop_back();
                    }
                }
                more = Fill(block);
                const std::lock_guard lock(mutex_);
                ready_.push_back(std::move(block));
                changed_.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    LineReader& reader_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<LineBlock> ready_;
    std::vector<LineBlock> spare_;
    bool ended_ = false;
    std::exception_ptr failure_;
    std::jthread producer_;  // last: stopped and joined before the rest goes
};

// Streams the file into new rows, reserved beforehand so that the rows seldom have to be
// moved while they fill; the lines are read on another thread meanwhile.
void ReadEntries(LineReader& reader, Catalogue& catalogue, SettingsValues& settings,
                 const FormatSettings& fs) {
    EntrySectionReader entry(fs, fs.CurrentYear);
    enum { kSkip, kSettings, kEntry } in = kSkip;
    LineBlocks blocks(reader);
    LineBlock block;
    while (blocks.Next(block)) {
        for (const LineBlock::Line& line : block.lines) {
            const std::string_view name = block.Name(line);
            if (line.kind == IniLine::kSection) {
                if (in == kEntry) entry.Finish();
                if (SameText(name, kSettingsSection)) {
                    in = kSettings;
                } else if (SameText(name, kVersionsSection)) {
                    in = kSkip;
                } else {
                    entry.Begin(catalogue.AppendEntry());
                    in = kEntry;
                }
            } else if (in == kEntry) {
                entry.Key(name, block.Value(line));
            } else if (in == kSettings) {
                settings.Offer(name, block.Value(line));
            }
        }
    }
    if (in == kEntry) entry.Finish();
}

void AppendSettingsSection(std::string& out, const CatalogueSettings& settings) {
    // A column dragged in front of column 0 has no digit of its own; column 0 goes first again
    // at the next start anyway, so the order is saved as if it already stood there.
    ColumnLayout layout = settings.Columns;
    layout.MoveTo(kColFilename, 0);
    out += '[';
    out += kSettingsSection;
    out += "]\r\n";
    std::string columnPos;
    for (int c = 0; c < kColumnCount; ++c) {
        out += WidthKey(c);
        out += '=';
        AppendIniInteger(out, layout.Width(c));
        out += "\r\n";
        if (c > 0) AppendIniInteger(columnPos, layout.Position(c) - 1);
    }
    out += kColumnPosKey;
    out += '=';
    out += columnPos;
    out += "\r\n";
    out += kStartColorKey;
    out += '=';
    AppendIniColor(out, settings.StartColor);
    out += "\r\n";
    out += kEndColorKey;
    out += '=';
    AppendIniColor(out, settings.EndColor);
    out += "\r\n";
    // Only when off: the file of a user who never turned it off stays as it always was, and a
    // missing key reads as on.
    if (!settings.ReadReplayFacts) {
        out += kReadReplayFactsKey;
        out += '=';
        AppendIniBool(out, false);
        out += "\r\n";
    }
    if (settings.CodePage) {
        out += kCodePageKey;
        out += '=';
        AppendIniInteger(out, *settings.CodePage);
        out += "\r\n";
    }
    if (settings.WriteInCodePage) {
        out += kWriteInCodePageKey;
        out += '=';
        AppendIniBool(out, true);
        out += "\r\n";
    }
    AppendWatchSettings(out, settings.Watch);
    AppendWatchReplaySettings(out, settings.WatchReplay);
    AppendAliasSettings(out, settings.Aliases);
}

}  // namespace

void LoadList(const std::string& fileName, Catalogue& catalogue, CatalogueSettings& settings,
              const FormatSettings& fs) {
    LineReader reader(fileName);
    reader.ReadAhead();
    SettingsValues values;
    std::exception_ptr failure;
    catalogue.Rebuild([&](Catalogue& rows) {
        rows.Clear();
        rows.Reserve(ExpectedEntries(reader.Size()));
        try {
            ReadEntries(reader, rows, values, fs);
        } catch (...) {
            rows.Clear();
            failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
    values.ApplyTo(settings);
}

void SaveList(const std::string& fileName, const Catalogue& catalogue,
              const CatalogueSettings& settings, AtomicFileWriter& writer,
              const FormatSettings& fs) {
    std::string text;
    try {
        text = ReadIniSectionsText(fileName, kVersionsSection);
    } catch (const ReadError&) {
        // Writing now would replace a versions section that could not be read.
        throw WriteError(fileName);
    }
    if (!text.empty() && !IsIniLineBreak(text.back())) text += "\r\n";
    writer.ReplaceWith(fileName, [&](ByteSink& sink) {
        AppendSettingsSection(text, settings);
        WriteEntrySections(sink, std::move(text), catalogue.size(),
                           [&](std::string& out, std::size_t i) {
                               AppendEntrySection(out, std::to_string(i), catalogue.Entry(i), fs);
                           });
    });
}

int ReadSavedColumnWidth(const std::string& fileName, int column) {
    try {
        const auto value = ReadIniValue(fileName, kSettingsSection, WidthKey(column));
        return value ? ReadIniInteger(*value, kDefaultColumnWidth) : kDefaultColumnWidth;
    } catch (const ReadError&) {
        return kDefaultColumnWidth;
    }
}

namespace {

void WriteOtherKeys(IniFile& ini, TColor startColor, TColor endColor, bool readReplayFacts,
                    const TextOptions& text) {
    ini.WriteString(kSettingsSection, kStartColorKey, IniColor(startColor));
    ini.WriteString(kSettingsSection, kEndColorKey, IniColor(endColor));
    // The key stands only while the setting is off, so a user who never turns it off keeps
    // the file other copies of the program write, byte for byte.
    if (readReplayFacts) {
        ini.DeleteKey(kSettingsSection, kReadReplayFactsKey);
    } else {
        ini.WriteString(kSettingsSection, kReadReplayFactsKey, "0");
    }
    if (text.CodePage) {
        ini.WriteString(kSettingsSection, kCodePageKey, std::to_string(*text.CodePage));
    } else {
        ini.DeleteKey(kSettingsSection, kCodePageKey);
    }
    if (text.WriteInCodePage) {
        ini.WriteString(kSettingsSection, kWriteInCodePageKey, "1");
    } else {
        ini.DeleteKey(kSettingsSection, kWriteInCodePageKey);
    }
}

}  // namespace

void WriteOtherOptions(const std::string& fileName, TColor startColor, TColor endColor,
                       bool readReplayFacts, const TextOptions& text, AtomicFileWriter& writer) {
    UpdateIniFile(fileName, writer, [&](IniFile& ini) {
        WriteOtherKeys(ini, startColor, endColor, readReplayFacts, text);
    });
}

void WriteSettingsChoices(const std::string& fileName, const CatalogueSettings& settings,
                          const VersionChanges& versions, AtomicFileWriter& writer) {
    IniFile ini;
    try {
        ini = IniFile::Read(fileName);
    } catch (const ReadError&) {
        throw WriteError(fileName);
    }
    const std::string before = ini.Text();
    WriteOtherKeys(ini, settings.StartColor, settings.EndColor, settings.ReadReplayFacts,
                   {settings.CodePage, settings.WriteInCodePage});
    WriteWatchKeys(ini, settings.Watch);
    WriteWatchReplayKeys(ini, settings.WatchReplay);
    for (const std::string& name : versions.Removed) ini.DeleteKey(kVersionsSection, name);
    for (const StoredVersion& version : versions.Written)
        ini.WriteString(kVersionsSection, version.Name, version.Value);
    // Nothing changed: the file keeps its bytes and its date, which tells the next start
    // which replays came after the last save.
    if (ini.Text() != before) ini.Save(fileName, writer);
}

std::vector<StoredVersion> ReadVersions(const std::string& fileName) {
    // Read as the versions menu reads them: a name once, with its first value.
    std::vector<StoredVersion> versions;
    std::unordered_set<std::string> folded;
    try {
        ScanIniSection(fileName, kVersionsSection,
                       [&](std::string_view key, std::string_view value) {
                           if (folded.insert(FoldedAscii(key)).second)
                               versions.push_back({std::string(key), std::string(value)});
                           return false;
                       });
    } catch (const ReadError&) {
        return {};
    }
    return versions;
}

VersionChanges ChangesBetween(const std::vector<StoredVersion>& before,
                              const std::vector<StoredVersion>& after) {
    const auto find = [](const std::vector<StoredVersion>& in, std::string_view name) {
        return std::find_if(in.begin(), in.end(),
                            [name](const StoredVersion& v) { return SameText(v.Name, name); });
    };
    VersionChanges changes;
    for (const StoredVersion& old : before) {
        if (find(after, old.Name) == after.end()) changes.Removed.push_back(old.Name);
    }
    for (const StoredVersion& now : after) {
        const auto old = find(before, now.Name);
        if (old == before.end() || old->Value != now.Value) changes.Written.push_back(now);
    }
    return changes;
}

std::vector<std::string> ReadVersionNames(const std::string& fileName) {
    try {
        return ReadIniKeyNames(fileName, kVersionsSection);
    } catch (const ReadError&) {
        return {};
    }
}

std::string ReadVersionValue(const std::string& fileName, std::string_view name) {
    try {
        return ReadIniValue(fileName, kVersionsSection, name).value_or("|");
    } catch (const ReadError&) {
        return "|";
    }
}

void WriteVersion(const std::string& fileName, std::string_view name, std::string_view value,
                  AtomicFileWriter& writer) {
    UpdateIniFile(fileName, writer,
                  [&](IniFile& ini) { ini.WriteString(kVersionsSection, name, value); });
}

void DeleteVersion(const std::string& fileName, std::string_view name, AtomicFileWriter& writer) {
    UpdateIniFile(fileName, writer, [&](IniFile& ini) { ini.DeleteKey(kVersionsSection, name); });
}

}  // namespace tallowin
