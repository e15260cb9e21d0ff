#include "catalogue/EntrySection.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "catalogue/IniFile.h"
#include "catalogue/IniSyntax.h"
#include "catalogue/IniValue.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

// Keys by their bit in the reader's mask; the slot keys follow as 4 * (slot - 1) + kSlotKeys
// + {0 winner name, 1 winner race, 2 loser name, 3 loser race}.
enum Key : int {
    kFileName,
    kFileDate,
    kFileSize,
    kGameType,
    kLength,
    kMap,
    kPlatForm,
    kBroodwar,
    kRating,
    kComments,
    kSlotKeys,
    kNoKey = -1,
};

constexpr std::string_view kKeyNames[kSlotKeys] = {
    "FileName", "FileDate", "FileSize", "GameType", "Length",
    "Map",      "PlatForm", "Broodwar", "Rating",   "Comments",
};

// In writing order: slot by slot, winner name and race, then loser name and race.
constexpr std::string_view kSlotKeyNames[4 * kTeamSlots] = {
    "Win1N", "Win1R", "Los1N", "Los1R", "Win2N", "Win2R", "Los2N", "Los2R",
    "Win3N", "Win3R", "Los3N", "Los3R", "Win4N", "Win4R", "Los4N", "Los4R",
};

// Whether `key` is `name`, both N bytes of letters, in any case: setting bit 0x20 turns a
// capital into its small letter and no other byte into a letter, so one comparison of the
// bytes packed together does what SameText does byte by byte.
template <std::size_t N>
bool SameLetters(std::string_view key, std::string_view name) {
    static_assert(N <= 8);
    constexpr std::uint64_t kSmall = 0x2020202020202020ULL;
    std::uint64_t k = 0;
    std::uint64_t n = 0;
    std::memcpy(&k, key.data(), N);
    std::memcpy(&n, name.data(), N);
    return (k | kSmall) == (n | kSmall);
}

template <std::size_t N>
bool Is(std::string_view key, Key k) {
    return SameLetters<N>(key, kKeyNames[k]);
}

// Called for every key of a catalogue, so it sorts by length and a letter before comparing.
int Classify(std::string_view key) {
    switch (key.size()) {
        case 3:
            return Is<3>(key, kMap) ? kMap : kNoKey;
        case 5: {
            const char kind = static_cast<char>(FoldAscii(static_cast<unsigned char>(key[4])));
            const int slot = key[3] - '0';
            if (slot < 1 || slot > kTeamSlots || (kind != 'N' && kind != 'R')) return kNoKey;
            int offset = 0;
            if (SameLetters<3>(key, "Win")) {
                offset = 0;
            } else if (SameLetters<3>(key, "Los")) {
                offset = 2;
            } else {
                return kNoKey;
            }
            return kSlotKeys + 4 * (slot - 1) + offset + (kind == 'R' ? 1 : 0);
        }
        case 6:
            if (Is<6>(key, kLength)) return kLength;
            return Is<6>(key, kRating) ? kRating : kNoKey;
        case 8:
            switch (FoldAscii(static_cast<unsigned char>(key[0]))) {
                case 'F':
                    if (Is<8>(key, kFileName)) return kFileName;
                    if (Is<8>(key, kFileDate)) return kFileDate;
                    return Is<8>(key, kFileSize) ? kFileSize : kNoKey;
                case 'G':
                    return Is<8>(key, kGameType) ? kGameType : kNoKey;
                case 'P':
                    return Is<8>(key, kPlatForm) ? kPlatForm : kNoKey;
                case 'B':
                    return Is<8>(key, kBroodwar) ? kBroodwar : kNoKey;
                case 'C':
                    return Is<8>(key, kComments) ? kComments : kNoKey;
                default:
                    return kNoKey;
            }
        default:
            return kNoKey;
    }
}

TTeamPlayer& SlotPlayer(TReplayEntry& e, int slotKey) {
    const int rel = slotKey - kSlotKeys;
    auto& team = (rel % 4) < 2 ? e.Winners : e.Losers;
    return team[static_cast<unsigned>(rel / 4)];
}

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    AppendIniLineSafe(out, value);
    out += "\r\n";
}

// A value formatted straight into the text (a date or time, rather than through a string of its
// own); what it holds of the locale's texts (an AM marker, say) is made line-safe as any value is.
template <typename Format>
void AppendFormattedLine(std::string& out, std::string_view key, Format&& format) {
    out += key;
    out += '=';
    const std::size_t start = out.size();
    format(out);
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    }
    out += "\r\n";
}

// Put together on the stack and appended at once: most lines of an entry are numbers.
void AppendIntegerLine(std::string& out, std::string_view key, std::int64_t value) {
    char line[64];
    std::copy(key.begin(), key.end(), line);  // keys are names of the table above, all short
    char* at = line + key.size();
    *at++ = '=';
    at = std::to_chars(at, line + sizeof line, value).ptr;
    *at++ = '\r';
    *at++ = '\n';
    out.append(line, at);
}

}  // namespace

EntrySectionReader::EntrySectionReader(const FormatSettings& fs, int currentYear)
    : fs_(fs), currentYear_(currentYear) {}

void EntrySectionReader::Begin(TReplayEntry& entry) {
    entry_ = &entry;
    seen_ = 0;
}

void EntrySectionReader::Key(std::string_view key, std::string_view value) {
    const int k = Classify(key);
    if (k == kNoKey) return;
    const std::uint32_t bit = std::uint32_t{1} << k;
    if ((seen_ & bit) != 0) return;
    seen_ |= bit;
    TReplayEntry& e = *entry_;
    switch (k) {
        case kFileName:
            e.FileName.assign(value);
            break;
        case kFileDate:
            e.FileDate = ReadIniDate(value, fs_, currentYear_);
            break;
        case kFileSize:
            e.FileSize = ReadIniInteger(value, 0);
            break;
        case kGameType:
            e.GameType = ReadIniInteger(value, 0);
            break;
        case kLength:
            e.Length = ReadIniTime(value, fs_);
            break;
        case kMap:
            e.Map.assign(value);
            break;
        case kPlatForm:
            e.Platform.Version.assign(value);
            break;
        case kBroodwar:
            e.Platform.Broodwar = ReadIniBool(value, true);
            break;
        case kRating:
            e.Rating = ReadIniInteger(value, 0);
            break;
        case kComments:
            e.Comments.assign(value);
            break;
        default: {
            TTeamPlayer& p = SlotPlayer(e, k);
            if ((k - kSlotKeys) % 2 == 0) {
                p.Name.assign(value);
            } else {
                p.Race = static_cast<std::uint8_t>(ReadIniInteger(value, 0) & 0xFF);
            }
        }
    }
}

bool EntrySectionReader::Complete() const {
    constexpr std::uint32_t kEntryKeys = (std::uint32_t{1} << kSlotKeys) - 1;
    // Without its game type the slots in use are unknown; the key is missing anyway.
    if ((seen_ & kEntryKeys) != kEntryKeys) return false;
    const int slots = SlotsInUse(entry_->GameType);
    const std::uint32_t slotKeys = ((std::uint32_t{1} << (4 * slots)) - 1) << kSlotKeys;
    return (seen_ & slotKeys) == slotKeys;
}

void EntrySectionReader::Finish() {
    TReplayEntry& e = *entry_;
    const auto missing = [this](int k) { return (seen_ & (std::uint32_t{1} << k)) == 0; };
    if (missing(kFileName)) e.FileName.clear();
    if (missing(kFileDate)) e.FileDate = 0;
    if (missing(kFileSize)) e.FileSize = 0;
    if (missing(kGameType)) e.GameType = 0;
    if (missing(kLength)) e.Length = 0;
    if (missing(kMap)) e.Map.clear();
    if (missing(kPlatForm)) e.Platform.Version.assign(kDefaultVersion);
    if (missing(kBroodwar)) e.Platform.Broodwar = true;
    if (missing(kRating)) e.Rating = 0;
    if (missing(kComments)) e.Comments.clear();
    const int slots = SlotsInUse(e.GameType);
    for (int slot = 1; slot <= kTeamSlots; ++slot) {
        const int base = kSlotKeys + 4 * (slot - 1);
        const bool unused = slot > slots;
        TTeamPlayer& winner = e.Winners[static_cast<unsigned>(slot - 1)];
        TTeamPlayer& loser = e.Losers[static_cast<unsigned>(slot - 1)];
        if (unused || missing(base)) winner.Name.clear();
        if (unused || missing(base + 1)) winner.Race = 0;
        if (unused || missing(base + 2)) loser.Name.clear();
        if (unused || missing(base + 3)) loser.Race = 0;
    }
    entry_ = nullptr;
}

void AppendEntrySection(std::string& out, std::string_view sectionName, const TReplayEntry& e,
                        const FormatSettings& fs) {
    AppendEntrySection(out, sectionName, e, e.FileName, fs);
}

void AppendEntrySection(std::string& out, std::string_view sectionName, const TReplayEntry& e,
                        std::string_view fileName, const FormatSettings& fs) {
    out += '[';
    AppendIniLineSafe(out, sectionName);
    out += "]\r\n";
    AppendLine(out, kKeyNames[kFileName], fileName);
    // No date (0) is written as none: its text "30/12/99" would read back as a date in 1999.
    AppendFormattedLine(out, kKeyNames[kFileDate], [&](std::string& text) {
        if (e.FileDate != 0) AppendDateToStr(text, e.FileDate, fs);
    });
    AppendIntegerLine(out, kKeyNames[kFileSize], e.FileSize);
    AppendIntegerLine(out, kKeyNames[kGameType], e.GameType);
    AppendFormattedLine(out, kKeyNames[kLength],
                        [&](std::string& text) { AppendTimeToStr(text, e.Length, fs); });
    AppendLine(out, kKeyNames[kMap], e.Map);
    AppendLine(out, kKeyNames[kPlatForm], e.Platform.Version);
    AppendLine(out, kKeyNames[kBroodwar], e.Platform.Broodwar ? "1" : "0");
    AppendIntegerLine(out, kKeyNames[kRating], e.Rating);
    AppendLine(out, kKeyNames[kComments], e.Comments);
    const int slots = SlotsInUse(e.GameType);
    for (int i = 0; i < slots; ++i) {
        const auto slot = static_cast<unsigned>(i);
        const std::string_view* names = &kSlotKeyNames[4 * slot];
        AppendLine(out, names[0], e.Winners[slot].Name);
        AppendIntegerLine(out, names[1], e.Winners[slot].Race);
        AppendLine(out, names[2], e.Losers[slot].Name);
        AppendIntegerLine(out, names[3], e.Losers[slot].Race);
    }
}

void WriteEntrySections(ByteSink& sink, std::string text, std::size_t count,
                        const std::function<void(std::string&, std::size_t)>& append) {
    constexpr std::size_t kPiece = 1 << 20;
    // Room for a piece and the entry that ends it, but no more than the entries are likely to
    // need: small catalogues are saved often, and a megabyte for each save costs more than
    // filling it.
    constexpr std::size_t kEntryGuess = 512;
    text.reserve(text.size() + std::min(kPiece, count * kEntryGuess) + 64 * 1024);
    for (std::size_t i = 0; i < count; ++i) {
        append(text, i);
        if (text.size() >= kPiece) {
            sink.Write(text);
            text.clear();
        }
    }
    sink.Write(text);
}

}  // namespace tallowin
