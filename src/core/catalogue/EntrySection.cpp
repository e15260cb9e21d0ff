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

// The first N bytes of `p` in one number, put together in registers: bytes copied into a number
// on the stack in pieces and read back whole stall the processor on every key of a load.
template <std::size_t N>
std::uint64_t Packed(const char* p) {
    static_assert(N <= 8);
    if constexpr (N == 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, 8);
        return v;
    } else if constexpr (N >= 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, p, 4);
        return v | Packed<N - 4>(p + 4) << 32;
    } else if constexpr (N >= 2) {
        std::uint16_t v = 0;
        std::memcpy(&v, p, 2);
        return v | Packed<N - 2>(p + 2) << 16;
    } else if constexpr (N == 1) {
        return static_cast<unsigned char>(*p);
    } else {
        return 0;
    }
}

// Whether `key` is `name`, both N bytes of letters, in any case: setting bit 0x20 turns a
// capital into its small letter and no other byte into a letter, so one comparison of the
// bytes packed together does what SameText does byte by byte.
template <std::size_t N>
bool SameLetters(std::string_view key, std::string_view name) {
    constexpr std::uint64_t kSmall = 0x2020202020202020ULL;
    return (Packed<N>(key.data()) | kSmall) == (Packed<N>(name.data()) | kSmall);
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

// Writes an entry's lines through a pointer into room made for their longest form, so that no
// piece asks for room of its own: a save writes every entry of the catalogue.
class LineWriter final {
public:
    // Room for a line's key, '=', a number and the line end.
    static constexpr std::size_t kLineRoom = 32;

    explicit LineWriter(char* at) : at_(at) {}
    char* End() const { return at_; }

    void Section(std::string_view name) {
        *at_++ = '[';
        Safe(name);
        *at_++ = ']';
        LineEnd();
    }
    void Line(std::string_view key, std::string_view value) {
        Key(key);
        Safe(value);
        LineEnd();
    }
    void IntegerLine(std::string_view key, std::int64_t value) {
        Key(key);
        at_ = std::to_chars(at_, at_ + 20, value).ptr;
        LineEnd();
    }

private:
    void Key(std::string_view key) {
        std::memcpy(at_, key.data(), key.size());
        at_ += key.size();
        *at_++ = '=';
    }
    void LineEnd() {
        *at_++ = '\r';
        *at_++ = '\n';
    }
    // The value with each CR or LF made a blank, eight bytes at a time.
    void Safe(std::string_view value) {
        const char* from = value.data();
        const std::size_t size = value.size();
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t v = 0;
            std::memcpy(&v, from + i, 8);
            std::memcpy(at_ + i, &v, 8);
            if (IniLineBreakMarks(v) != 0) Blank(i, i + 8);
        }
        // The rest: the last eight bytes again when there are so many, else byte by byte.
        if (i < size && size >= 8) {
            std::memcpy(at_ + size - 8, from + size - 8, 8);
            Blank(size - 8, size);
        } else if (i < size) {
            std::memcpy(at_ + i, from + i, size - i);
            Blank(i, size);
        }
        at_ += size;
    }
    void Blank(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (IsIniLineBreak(at_[i])) at_[i] = ' ';
        }
    }

    char* at_;
};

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
    // The date and time first, in texts short enough to need no memory of their own. No date
    // (0) is written as none: its text "30/12/99" would read back as a date in 1999.
    std::string date;
    if (e.FileDate != 0) AppendDateToStr(date, e.FileDate, fs);
    std::string length;
    AppendTimeToStr(length, e.Length, fs);
    const int slots = SlotsInUse(e.GameType);
    std::size_t room =
        sectionName.size() + fileName.size() + date.size() + length.size() + e.Map.size() +
        e.Platform.Version.size() + e.Comments.size() +
        (kSlotKeys + 1 + 4 * static_cast<std::size_t>(slots)) * LineWriter::kLineRoom;
    for (int i = 0; i < slots; ++i) {
        const auto slot = static_cast<unsigned>(i);
        room += e.Winners[slot].Name.size() + e.Losers[slot].Name.size();
    }
    const std::size_t start = out.size();
    out.resize(start + room);
    LineWriter w(out.data() + start);
    w.Section(sectionName);
    w.Line(kKeyNames[kFileName], fileName);
    w.Line(kKeyNames[kFileDate], date);
    w.IntegerLine(kKeyNames[kFileSize], e.FileSize);
    w.IntegerLine(kKeyNames[kGameType], e.GameType);
    w.Line(kKeyNames[kLength], length);
    w.Line(kKeyNames[kMap], e.Map);
    w.Line(kKeyNames[kPlatForm], e.Platform.Version);
    w.Line(kKeyNames[kBroodwar], e.Platform.Broodwar ? "1" : "0");
    w.IntegerLine(kKeyNames[kRating], e.Rating);
    w.Line(kKeyNames[kComments], e.Comments);
    for (int i = 0; i < slots; ++i) {
        const auto slot = static_cast<unsigned>(i);
        const std::string_view* names = &kSlotKeyNames[4 * slot];
        w.Line(names[0], e.Winners[slot].Name);
        w.IntegerLine(names[1], e.Winners[slot].Race);
        w.Line(names[2], e.Losers[slot].Name);
        w.IntegerLine(names[3], e.Losers[slot].Race);
    }
    out.resize(static_cast<std::size_t>(w.End() - out.data()));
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
