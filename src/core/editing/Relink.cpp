/*
 * Plans new paths for catalogue rows whose files are missing, from a list of files found on disk.
 * The Planner indexes only those rows, by folded file name with size and by size alone, and files
 * each found file under the keys it matches. A row tries files of its own name and size first,
 * then files of its size, reading cached headers and asking EntryDescribesGame where one candidate
 * does not settle it; each row ends relinked, ambiguous or missing.
 */
#include "editing/Relink.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

// Length counts in days, so one second is 1/86400 of a day.
constexpr double kOneSecond = 1.0 / 86400.0;
// A header name this long may have been cut by its field (24 bytes, less a split UTF-8 letter).
constexpr std::size_t kCutNameBytes = 21;

bool SamePlayer(std::string_view entryName, std::string_view headerName) {
    if (SameText(entryName, headerName)) return true;
    // A header name of 21 bytes or more also matches a longer entry name that begins with it, in
    // any case, since the field may have cut it.
    return headerName.size() >= kCutNameBytes && entryName.size() > headerName.size() &&
           SameText(entryName.substr(0, headerName.size()), headerName);
}

std::vector<std::string> EntryPlayers(const TReplayEntry& entry) {
    std::vector<std::string> players;
    // Walks the slots the game type uses, taking the winner's and then the loser's name of each,
    // and leaves out empty names.
    for (int slot = 1; slot <= kTeamSlots; ++slot) {
        if (!SlotInUse(entry.GameType, slot)) continue;
        for (const auto* team : {&entry.Winners, &entry.Losers}) {
            const std::string& name = (*team)[static_cast<std::size_t>(slot - 1)].Name;
            if (!name.empty()) players.push_back(name);
        }
    }
    return players;
}

struct NameSizeKey {
    std::string Name;  // folded
    std::int64_t Size = 0;
    bool operator==(const NameSizeKey&) const = default;
};

struct NameSizeHash {
    std::size_t operator()(const NameSizeKey& key) const {
        return std::hash<std::string>()(key.Name) ^ (std::hash<std::int64_t>()(key.Size) * 31);
    }
};

class Planner {
public:
    // Only the names and sizes some missing entry has are indexed: the tree is far larger than
    // the list of missing entries.
    Planner(const Catalogue& catalogue, const std::vector<std::size_t>& rows,
            const std::vector<FoundFile>& files, const HeaderGameReader& readHeader)
        : files_(files), readHeader_(readHeader) {
        for (std::size_t row : rows) {
            const TReplayEntry& entry = catalogue.Entry(row);
            byName_.try_emplace({FoldedAscii(FileNamePart(entry.FileName)), entry.FileSize});
            bySize_.try_emplace(entry.FileSize);
        }
        NameSizeKey key;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Files of a size no missing row has are skipped before their name is folded; any
            // other goes under its size, and under its name too when a row has that name with that
            // size.
            const auto sized = bySize_.find(files[i].Size);
            if (sized == bySize_.end()) continue;
            sized->second.push_back(i);
            key.Name = FoldedAscii(FileNamePart(files[i].Path));
            key.Size = files[i].Size;
            if (const auto named = byName_.find(key); named != byName_.end())
                named->second.push_back(i);
        }
    }

    void Plan(std::size_t row, const TReplayEntry& entry, RelinkPlan& plan) {
        // Always found, since the constructor added a key for each row's name and size.
        const auto named =
            byName_.find({FoldedAscii(FileNamePart(entry.FileName)), entry.FileSize});
        std::vector<std::size_t> fits;
        if (!named->second.empty()) {
            // A single file of the same name and size is taken without reading any header.
            if (named->second.size() == 1) return Relink(row, named->second.front(), plan);
            fits = Fitting(entry, named->second);
            // When the headers leave other than exactly one fit, every file of that name is
            // offered, not only the fitting ones.
            if (fits.size() != 1) return Ambiguous(row, named->second, plan);
            return Relink(row, fits.front(), plan);
        }
        // An entry without players can match no header, so its size candidates are never read and
        // it stays missing.
        if (!EntryPlayers(entry).empty()) fits = Fitting(entry, bySize_.at(entry.FileSize));
        if (fits.empty()) {
            plan.Missing.push_back(row);
        } else if (fits.size() == 1) {
            Relink(row, fits.front(), plan);
        } else {
            Ambiguous(row, fits, plan);
        }
    }

    std::size_t Unreadable() const { return unreadable_; }

private:
    std::vector<std::size_t> Fitting(const TReplayEntry& entry,
                                     const std::vector<std::size_t>& candidates) {
        std::vector<std::size_t> fits;
        for (std::size_t i : candidates) {
            const std::optional<HeaderGame>& game = Header(i);
            if (game && EntryDescribesGame(entry, *game)) fits.push_back(i);
        }
        return fits;
    }

    // Each file's header is read once however many rows ask, and an unreadable one is counted
    // once; the reference stays valid as the map grows, since unordered_map does not move its
    // elements.
    const std::optional<HeaderGame>& Header(std::size_t file) {
        auto [slot, fresh] = headers_.try_emplace(file);
        if (fresh) {
            slot->second = readHeader_(files_[file].Path);
            if (!slot->second) ++unreadable_;
        }
        return slot->second;
    }

    void Relink(std::size_t row, std::size_t file, RelinkPlan& plan) const {
        plan.Relinked.emplace_back(row, files_[file].Path);
    }

    void Ambiguous(std::size_t row, const std::vector<std::size_t>& candidates,
                   RelinkPlan& plan) const {
        std::vector<std::string> paths;
        for (std::size_t i : candidates) paths.push_back(files_[i].Path);
        plan.Ambiguous.emplace_back(row, std::move(paths));
    }

    // Held by reference: the files and reader must outlive the Planner, as they do within
    // PlanRelink.
    const std::vector<FoundFile>& files_;
    const HeaderGameReader& readHeader_;
    std::unordered_map<NameSizeKey, std::vector<std::size_t>, NameSizeHash> byName_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> bySize_;
    std::unordered_map<std::size_t, std::optional<HeaderGame>> headers_;
    std::size_t unreadable_ = 0;
};

}  // namespace

std::string FileNamePart(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool EntryDescribesGame(const TReplayEntry& entry, const HeaderGame& game) {
    if (!SameText(entry.Map, game.Map)) return false;
    // Lengths a little over one second apart still match.
    if (std::abs(entry.Length - game.Length) > kOneSecond * 1.001) return false;
    const std::vector<std::string> players = EntryPlayers(entry);
    if (players.empty()) return false;
    // Each header player stands for one entry player at most.
    std::vector<bool> taken(game.Players.size(), false);
    for (const std::string& name : players) {
        bool found = false;
        for (std::size_t i = 0; i < game.Players.size() && !found; ++i) {
            // Each entry player takes the first free header player with a matching name; a header
            // with more players than the entry still fits.
            if (taken[i] || !SamePlayer(name, game.Players[i])) continue;
            taken[i] = found = true;
        }
        if (!found) return false;
    }
    return true;
}

RelinkPlan PlanRelink(const Catalogue& catalogue, const std::vector<std::size_t>& rows,
                      const std::vector<FoundFile>& files, const HeaderGameReader& readHeader) {
    RelinkPlan plan;
    Planner planner(catalogue, rows, files, readHeader);
    for (std::size_t row : rows) planner.Plan(row, catalogue.Entry(row), plan);
    plan.UnreadableFiles = planner.Unreadable();
    return plan;
}

}  // namespace tallowin
