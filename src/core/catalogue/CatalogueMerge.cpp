/*
 * Three-way merge of the catalogue and its settings. A CatalogueBase records each row's id, a name
 * key and one fingerprint per field at the moment the list was taken. MergeCatalogues later pairs
 * this window's rows with that base by RowId, and the file's rows by name key. For each field it
 * takes the side that changed it, this window's when both did, and lists the rows whose edits
 * clash or are lost. StampOf reports a file's size and write time.
 */
#include "catalogue/CatalogueMerge.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "catalogue/Text.h"

namespace tallowin {

// Windows names compare without ASCII case, so "A.rep" and "a.rep" give one key there; any other
// style keeps the bytes as they are.
std::string FileNameKey(std::string_view path, PathStyle style) {
    return style == PathStyle::Windows ? FoldedAscii(path) : std::string(path);
}

// Any error from either query returns the stamp {} rather than a partial one.
FileStamp StampOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const auto size = fs::file_size(file, ec);
    if (ec) return {};
    const auto modified = fs::last_write_time(file, ec);
    if (ec) return {};
    // The write time is kept as a raw count in the file clock's own units.
    return {true, static_cast<std::uint64_t>(size),
            static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

namespace {

// Eight bytes a step, as a start-up fingerprints every text of the catalogue. The prints live
// only in this process and only tell whether a field changed, so a good spread is all it takes.
class Hash final {
public:
    Hash& Add(std::string_view bytes) {
        return AddBytes(bytes, [](unsigned char c) { return c; });
    }
    // The text as FileNameKey gives it, without making the key.
    Hash& AddName(std::string_view name, PathStyle style) {
        // On Windows each byte is folded with FoldAscii as it is hashed, so no folded copy of the
        // path is made.
        if (style != PathStyle::Windows) return Add(name);
        return AddBytes(name, [](unsigned char c) { return FoldAscii(c); });
    }
    Hash& Add(std::int64_t value) {
        Mix(static_cast<std::uint64_t>(value));
        return *this;
    }
    // Hashed by bit pattern: equal bits give equal prints, and 0.0 and -0.0 count as different
    // values.
    Hash& Add(double value) {
        std::int64_t bits = 0;
        static_assert(sizeof bits == sizeof value);
        std::memcpy(&bits, &value, sizeof bits);
        return Add(bits);
    }
    // Each slot adds its name and then its race, in slot order.
    Hash& Add(const std::array<TTeamPlayer, kTeamSlots>& team) {
        for (const TTeamPlayer& player : team) Add(player.Name).Add(std::int64_t{player.Race});
        return *this;
    }
    std::uint64_t Value() const { return value_; }

private:
    template <typename Fold>
    Hash& AddBytes(std::string_view bytes, Fold fold) {
        // Whole 8-byte words are mixed in memory order. The 0 to 7 bytes left are packed lowest
        // first into one last word. An 11-byte text mixes one word, a 3-byte tail, then 11; an
        // empty text mixes a zero tail and a zero length.
        std::size_t at = 0;
        unsigned char word[8];
        for (; at + 8 <= bytes.size(); at += 8) {
            for (int i = 0; i < 8; ++i)
                word[i] = fold(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]));
            std::uint64_t w = 0;
            std::memcpy(&w, word, 8);
            Mix(w);
        }
        std::uint64_t tail = 0;
        for (int shift = 0; at < bytes.size(); ++at, shift += 8)
            tail |= std::uint64_t{fold(static_cast<unsigned char>(bytes[at]))} << shift;
        // The length goes in with the last bytes, so that "ab"+"c" and "a"+"bc" differ.
        Mix(tail);
        Mix(bytes.size());
        return *this;
    }
    void Mix(std::uint64_t w) {
        // Xor, multiply by the odd constant, then fold the high bits down so that they reach the
        // low bits used as table slots.
        value_ = (value_ ^ w) * 0x9E3779B97F4A7C15ULL;
        value_ ^= value_ >> 29;
    }
    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

// The fields a merge takes from one side or the other, each as a whole.
enum Field {
    // Each value is an index into CatalogueBase::FieldPrints and a case in both FieldPrint and
    // CopyField.
    kFileName,
    kMap,
    kComments,
    kFileDate,
    kFileSize,
    kGameType,
    kRating,
    kWinners,
    kLosers,
    kLength,
    kPlatform,
};
// A new field needs an enumerator before kPlatform and a case in both switches; otherwise its
// changes are neither seen nor copied.
static_assert(kPlatform + 1 == CatalogueBase::kFieldCount);

// The print of one field alone, so that a merge can tell which fields a side changed.
std::uint64_t FieldPrint(const TReplayEntry& e, int field) {
    Hash h;
    switch (field) {
        case kFileName:
            h.Add(e.FileName);
            break;
        case kMap:
            h.Add(e.Map);
            break;
        case kComments:
            h.Add(e.Comments);
            break;
        case kFileDate:
            h.Add(e.FileDate);
            break;
        case kFileSize:
            h.Add(std::int64_t{e.FileSize});
            break;
        case kGameType:
            h.Add(std::int64_t{e.GameType});
            break;
        case kRating:
            h.Add(std::int64_t{e.Rating});
            break;
        case kWinners:
            h.Add(e.Winners);
            break;
        case kLosers:
            h.Add(e.Losers);
            break;
        case kLength:
            h.Add(e.Length);
            break;
        default:
            // The default case is kPlatform: its flag and its version go into one print.
            h.Add(std::int64_t{e.Platform.Broodwar}).Add(e.Platform.Version);
            break;
    }
    return h.Value();
}

// One print per field index, compared whole to tell whether an entry changed at all.
CatalogueBase::FieldPrints PrintsOf(const TReplayEntry& e) {
    CatalogueBase::FieldPrints prints{};
    for (int f = 0; f < CatalogueBase::kFieldCount; ++f)
        prints[static_cast<std::size_t>(f)] = FieldPrint(e, f);
    return prints;
}

// Copies the same field groups that FieldPrint hashes, so a copied field has the print the other
// side had.
void CopyField(TReplayEntry& to, const TReplayEntry& from, int field) {
    switch (field) {
        case kFileName:
            to.FileName = from.FileName;
            break;
        case kMap:
            to.Map = from.Map;
            break;
        case kComments:
            to.Comments = from.Comments;
            break;
        case kFileDate:
            to.FileDate = from.FileDate;
            break;
        case kFileSize:
            to.FileSize = from.FileSize;
            break;
        case kGameType:
            to.GameType = from.GameType;
            break;
        case kRating:
            to.Rating = from.Rating;
            break;
        case kWinners:
            to.Winners = from.Winners;
            break;
        case kLosers:
            to.Losers = from.Losers;
            break;
        case kLength:
            to.Length = from.Length;
            break;
        default:
            to.Platform = from.Platform;
            break;
    }
}

// The key of each entry: its file name as the file system compares names, and which copy of
// that name it is, so that a catalogue listing a file twice pairs the copies in order.
std::vector<std::uint64_t> EntryKeys(const Catalogue& catalogue, PathStyle style) {
    // Holds one key per row, in catalogue order.
    std::vector<std::uint64_t> keys(catalogue.size());
    // The copies of each name counted in an open table by the name's fingerprint: a start-up
    // makes no copy of the names and no node per entry.
    struct Slot {
        std::uint64_t name = 0;
        std::int64_t copies = 0;  // 0: free
    };
    // The table is a power of two of at least 2n+1 slots, so it is at most half full and each
    // probe ends. For 3 entries that is bit_ceil(7) = 8 slots and mask 7.
    std::vector<Slot> slots(std::bit_ceil(2 * catalogue.size() + 1));
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::uint64_t name = Hash().AddName(catalogue.Entry(i).FileName, style).Value();
        std::size_t at = static_cast<std::size_t>(name) & mask;
        while (slots[at].copies != 0 && slots[at].name != name) at = (at + 1) & mask;
        slots[at].name = name;
        // The first row with a name gets copy 0 and the next gets 1. Two rows listing "x.rep"
        // therefore get different keys, each paired with the same copy on the other side.
        const std::int64_t copy = slots[at].copies++;
        keys[i] = Hash().Add(static_cast<std::int64_t>(name)).Add(copy).Value();
    }
    return keys;
}

// Whether the base rows a side kept stand in the base's order (a side that sorted does not).
bool KeepsBaseOrder(const std::vector<std::optional<std::size_t>>& baseOfRow) {
    // The base index of the last row that had one; rows added on that side are skipped.
    std::optional<std::size_t> last;
    for (const auto& b : baseOfRow) {
        if (!b) continue;
        if (last && *b < *last) return false;
        last = b;
    }
    return true;
}

template <typename T>
T Pick(const T& mine, const T& base, const T& theirs) {
    // This side's value when it differs from the base, otherwise theirs. With base 50 and theirs
    // 80, mine 50 gives 80, and mine 60 gives 60 even though theirs also changed.
    return mine != base ? mine : theirs;
}

}  // namespace

// Snapshots the catalogue as loaded or saved, so that later merges can tell what each side changed
// since then.
CatalogueBase::CatalogueBase(const Catalogue& catalogue, const CatalogueSettings& settings,
                             FileStamp stamp, PathStyle style)
    : settings_(settings), stamp_(stamp) {
    // Keys come from the same EntryKeys as the file's rows at merge time, so the copy numbers line
    // up.
    const std::vector<std::uint64_t> keys = EntryKeys(catalogue, style);
    rows_.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        rows_.push_back({catalogue.Id(i), keys[i], PrintsOf(catalogue.Entry(i))});
}

struct CatalogueMerger {
    static CatalogueSettings Settings(const CatalogueSettings& base, const CatalogueSettings& mine,
                                      const CatalogueSettings& theirs) {
        CatalogueSettings merged;
        merged.Columns = Pick(mine.Columns, base.Columns, theirs.Columns);
        merged.StartColor = Pick(mine.StartColor, base.StartColor, theirs.StartColor);
        merged.EndColor = Pick(mine.EndColor, base.EndColor, theirs.EndColor);
        merged.ReadReplayFacts =
            Pick(mine.ReadReplayFacts, base.ReadReplayFacts, theirs.ReadReplayFacts);
        merged.Watch = Pick(mine.Watch, base.Watch, theirs.Watch);
        merged.WatchReplay = Pick(mine.WatchReplay, base.WatchReplay, theirs.WatchReplay);
        merged.CodePage = Pick(mine.CodePage, base.CodePage, theirs.CodePage);
        merged.WriteInCodePage =
            Pick(mine.WriteInCodePage, base.WriteInCodePage, theirs.WriteInCodePage);
        merged.Aliases = Pick(mine.Aliases, base.Aliases, theirs.Aliases);
        return merged;
    }

    static CatalogueMerge Merge(const CatalogueBase& base, const Catalogue& mine,
                                const CatalogueSettings& mySettings, const Catalogue& theirs,
                                const CatalogueSettings& theirSettings, PathStyle style) {
        const std::vector<CatalogueBase::Row>& rows = base.rows_;
        // Row ids pair this window's rows; keys pair the file's rows, which carry no ids.
        std::unordered_map<RowId, std::size_t> baseById;
        std::unordered_map<std::uint64_t, std::size_t> baseByKey;
        baseById.reserve(rows.size());
        baseByKey.reserve(rows.size());
        for (std::size_t b = 0; b < rows.size(); ++b) {
            baseById.emplace(rows[b].Id, b);
            baseByKey.emplace(rows[b].Key, b);
        }

        // This window's rows meet the base by identity (a relinked entry is still the same),
        // the file's by name.
        std::vector<std::optional<std::size_t>> mineBase(mine.size());
        // The inverse maps: base row to the row that keeps it on each side, empty when that side
        // removed it.
        std::vector<std::optional<std::size_t>> mineOf(rows.size());
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (const auto it = baseById.find(mine.Id(i)); it != baseById.end()) {
                mineBase[i] = it->second;
                mineOf[it->second] = i;
            }
        }
        const std::vector<std::uint64_t> theirKeys = EntryKeys(theirs, style);
        std::vector<std::optional<std::size_t>> theirBase(theirs.size());
        std::vector<std::optional<std::size_t>> theirsOf(rows.size());
        // A key of the file with no base row marks a row added there.
        std::unordered_map<std::uint64_t, std::size_t> theirNew;  // added there, by key
        for (std::size_t j = 0; j < theirs.size(); ++j) {
            if (const auto it = baseByKey.find(theirKeys[j]); it != baseByKey.end()) {
                theirBase[j] = it->second;
                theirsOf[it->second] = j;
            } else {
                theirNew.emplace(theirKeys[j], j);
            }
        }
        // Both sides added the same file: one entry, this window's.
        const std::vector<std::uint64_t> myKeys = EntryKeys(mine, style);
        // A row added here whose key also was added there is its twin; the two become one entry,
        // and the file's copy is marked taken.
        std::vector<std::optional<std::size_t>> mineTwin(mine.size());
        std::vector<bool> theirsTaken(theirs.size(), false);
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (mineBase[i]) continue;
            if (const auto it = theirNew.find(myKeys[i]); it != theirNew.end()) {
                mineTwin[i] = it->second;
                theirsTaken[it->second] = true;
            }
        }

        CatalogueMerge result;
        result.Settings = Settings(base.settings_, mySettings, theirSettings);
        // What becomes of each base row: nothing when removed.
        std::vector<std::optional<TReplayEntry>> merged(rows.size());
        std::vector<bool> conflict(rows.size(), false);
        // Merges each base row from what both sides did to it; merged[b] stays empty when the row
        // goes.
        for (std::size_t b = 0; b < rows.size(); ++b) {
            const auto& prints = rows[b].Prints;
            const TReplayEntry* my = mineOf[b] ? &mine.Entry(*mineOf[b]) : nullptr;
            const TReplayEntry* their = theirsOf[b] ? &theirs.Entry(*theirsOf[b]) : nullptr;
            const auto changed = [&prints](const TReplayEntry& e) { return PrintsOf(e) != prints; };
            if (my && their) {
                // Starts from the file's entry and copies each field this window changed. If mine
                // changed Rating and theirs changed Comments, both edits stay. If both set Rating
                // to different values, mine wins and the row is marked as a conflict.
                TReplayEntry entry = *their;
                for (int f = 0; f < CatalogueBase::kFieldCount; ++f) {
                    const std::uint64_t was = prints[static_cast<std::size_t>(f)];
                    if (FieldPrint(*my, f) == was) continue;
                    if (FieldPrint(*their, f) != was && FieldPrint(*their, f) != FieldPrint(*my, f))
                        conflict[b] = true;
                    CopyField(entry, *my, f);
                }
                merged[b] = std::move(entry);
            } else if (my) {
                // Removed there: an edit here keeps it.
                if (changed(*my)) {
                    merged[b] = *my;
                    conflict[b] = true;
                }
            } else if (their) {
                // Removed here: the removal wins over an edit there.
                if (changed(*their)) conflict[b] = true;
            }
        }

        // Adds an entry to the result, and its file name to the conflicts when the entry clashed.
        auto take = [&](TReplayEntry entry, bool clash) {
            if (clash) result.Conflicts.push_back(entry.FileName);
            result.Entries.push_back(std::move(entry));
        };
        auto takeMine = [&](std::size_t i) {
            // A base row is emitted only if it survived the merge; removed rows produce nothing.
            if (const auto b = mineBase[i]) {
                if (merged[*b]) take(std::move(*merged[*b]), conflict[*b]);
            } else {
                const TReplayEntry& entry = mine.Entry(i);
                // A twin is a conflict only when the two added entries differ; this window's entry
                // is the one kept.
                take(entry, mineTwin[i] && !(theirs.Entry(*mineTwin[i]) == entry));
            }
        };
        result.Entries.reserve(mine.size() + theirNew.size());
        // The file's order is followed only when the file reordered its base rows and this window
        // kept them in base order. Otherwise rows go in this window's order, followed by the
        // file's own additions.
        if (KeepsBaseOrder(theirBase) || !KeepsBaseOrder(mineBase)) {
            for (std::size_t i = 0; i < mine.size(); ++i) takeMine(i);
            for (std::size_t j = 0; j < theirs.size(); ++j)
                if (!theirBase[j] && !theirsTaken[j]) take(theirs.Entry(j), false);
        } else {
            // Each file row places its matching row from this window at the same spot, through its
            // base row or its twin.
            std::vector<std::optional<std::size_t>> twinOf(theirs.size());
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (mineTwin[i]) twinOf[*mineTwin[i]] = i;
            std::vector<bool> placed(mine.size(), false);
            for (std::size_t j = 0; j < theirs.size(); ++j) {
                std::optional<std::size_t> i = theirBase[j] ? mineOf[*theirBase[j]] : twinOf[j];
                if (i) {
                    takeMine(*i);
                    placed[*i] = true;
                } else if (!theirBase[j]) {
                    take(theirs.Entry(j), false);
                }
            }
            // What no file row placed goes last: rows added only here, and rows kept here that the
            // file removed.
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (!placed[i]) takeMine(i);
        }
        // Edits there of rows removed here are lost; the list names them too.
        for (std::size_t b = 0; b < rows.size(); ++b)
            if (conflict[b] && !mineOf[b])
                result.Conflicts.push_back(theirs.Entry(*theirsOf[b]).FileName);
        return result;
    }
};

// Forwards to CatalogueMerger, which reads the base's rows and settings directly.
CatalogueMerge MergeCatalogues(const CatalogueBase& base, const Catalogue& mine,
                               const CatalogueSettings& mySettings, const Catalogue& theirs,
                               const CatalogueSettings& theirSettings, PathStyle style) {
    return CatalogueMerger::Merge(base, mine, mySettings, theirs, theirSettings, style);
}

}  // namespace tallowin
