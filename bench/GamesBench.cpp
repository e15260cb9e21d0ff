// Games that follow their files, on a generated tree of 100,000 small replays in 1,000 folders:
//  - Find moved replays: 10,000 missing entries (8,000 under their old names, 2,000 renamed, found
//    by the game in their headers) relinked against the tree: one walk, the size of each file,
//    the headers of the files some entry's size has, the new date and size of each entry found.
//    Compared with adding the same tree with the game facts off (walk, date and size, append).
//    Goal: at most 2 x the adding.
//  - Select duplicate games over 100,000 entries naming those files (10% copies of others), the
//    files in the page cache: the identity from each header. Goal: at least 20,000 entries/s.
// Run on demand in a release build: build/release/bench/games_bench [runs] [dense|spread] [folders]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ReplayBuilder.h"
#include "catalogue/Catalogue.h"
#include "editing/BulkAdd.h"
#include "editing/DuplicateGames.h"
#include "editing/Relink.h"
#include "games/GameFiles.h"
#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "platform/FolderWalk.h"
#include "replayfile/EntryMapping.h"
#include "replayfile/ReplayReader.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tallowin::replay::testing;
using Clock = std::chrono::steady_clock;

int kFolders = 1000;  // a third argument makes the tree smaller, for a quick look
constexpr int kPerFolder = 100;
int kMissing = 10000;  // one file in ten
int kRenamed = 2000;   // a fifth of the missing

const char* const kMaps[] = {"Lost Temple", "Fighting Spirit", "Python",    "Luna",
                             "Destination", "Blue Storm",      "Andromeda", "Circuit Breaker"};

struct Made {
    std::string Path;
    std::int64_t Size;
    tallowin::TReplayEntry Entry;  // as Read from replay leaves it
};

rt::ReplayDraft Draft(int game) {
    rt::ReplayDraft draft = rt::TwoPlayerGame(tallowin::replay::Generation::Modern121);
    draft.header.startTime = 1'500'000'000u + static_cast<std::uint32_t>(game) * 977u;
    draft.header.frames = 5000u + static_cast<std::uint32_t>(game % 40000) * 7u;
    draft.header.map = rt::Text(kMaps[game % 8]);
    draft.header.slots[0].name = "P" + std::to_string(game % 5000);
    draft.header.slots[1].name = "Q" + std::to_string(game % 3001);
    draft.names = rt::PlayerNames({{0, draft.header.slots[0].name}, {1, draft.header.slots[1].name}});
    // Sizes spread as real ones do (the map data does not compress), 1 to 4 KB to spare the disk.
    std::mt19937 random(static_cast<std::uint32_t>(game));
    draft.map.resize(1000 + static_cast<std::size_t>((game * 7919) % 3000));
    for (auto& byte : draft.map) byte = static_cast<std::uint8_t>(random());
    return draft;
}

// With `spread`, each file is lengthened by a hole to 20 to 300 KB, the sizes of real replays
// (whose spread decides how many headers a renamed entry's size leads to), without the disk
// space; the header and the sizes are all that relinking and duplicate finding look at.
std::vector<Made> MakeTree(const fs::path& root, bool spread) {
    std::mt19937 sizes(11);
    std::vector<Made> made;
    made.reserve(kFolders * kPerFolder);
    for (int f = 0; f < kFolders; ++f) {
        const fs::path folder =
            root / ("season " + std::to_string(f / 100)) / ("week " + std::to_string(f % 100));
        fs::create_directories(folder);
        for (int i = 0; i < kPerFolder; ++i) {
            const int index = f * kPerFolder + i;
            // One file in ten is a copy of an earlier game under another name.
            const int game = index % 10 == 9 ? index - 5 : index;
            const rt::ReplayDraft draft = Draft(game);
            const rt::BuiltReplay built = rt::Build(draft);
            const fs::path path = folder / ("game " + std::to_string(index) + ".rep");
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(built.bytes.data()),
                       static_cast<std::streamsize>(built.bytes.size()));
            std::int64_t size = static_cast<std::int64_t>(built.bytes.size());
            if (spread) {
                size = 20'000 + static_cast<std::int64_t>(sizes() % 280'000);
                if (::truncate(path.c_str(), size) != 0) std::abort();
            }
            Made m{path.string(), size, {}};
            m.Entry.FileName = m.Path;
            tallowin::replay::ApplyGameFacts(
                tallowin::replay::MapToGameFacts(tallowin::replay::ReadReplay(built.bytes)),
                m.Entry);
            m.Entry.FileSize = static_cast<std::int32_t>(m.Size);
            made.push_back(std::move(m));
        }
    }
    return made;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double AddTree(const fs::path& root, std::size_t& added) {
    const auto start = Clock::now();
    tallowin::Catalogue catalogue;
    tallowin::platform::FolderFileInfoReader reader;
    auto walk = tallowin::platform::CollectFiles(root.string(), "*.rep", true);
    const auto result =
        tallowin::AppendReplayFiles(catalogue, std::move(walk.Files), std::ref(reader));
    added = result.Added;
    return Seconds(Clock::now() - start);
}

double Relink(const fs::path& root, const std::vector<Made>& made, std::size_t& relinked,
              std::size_t& ambiguous) {
    tallowin::Catalogue catalogue;
    std::vector<std::size_t> rows;
    for (int i = 0; i < kMissing; ++i) {
        // Spread over the tree, never a copy (whose game is in the tree twice).
        const std::size_t pick = static_cast<std::size_t>(i) * 10;
        tallowin::TReplayEntry entry = made[pick].Entry;
        const std::string name = i < kRenamed ? "LastReplay " + std::to_string(i) + ".rep"
                                              : tallowin::FileNamePart(entry.FileName);
        entry.FileName = "/gone/replays/" + name;
        catalogue.AppendEntry() = entry;
        rows.push_back(static_cast<std::size_t>(i));
    }
    const auto start = Clock::now();
    const tallowin::ReplayFileWalk walk = tallowin::WalkReplayFiles(root.string());
    const auto walked = Clock::now();
    std::size_t headers = 0;
    Clock::duration reading{};
    const tallowin::RelinkPlan plan =
        tallowin::PlanRelink(catalogue, rows, walk.Files, [&](const std::string& path) {
            const auto from = Clock::now();
            auto game = tallowin::ReadHeaderGame(path);
            reading += Clock::now() - from;
            ++headers;
            return game;
        });
    const auto planned = Clock::now();
    for (const auto& [row, path] : plan.Relinked) {
        if (!tallowin::IsRelinkTarget(path)) continue;
        tallowin::TReplayEntry& entry = catalogue.Entry(row);
        entry.FileName = path;
        tallowin::platform::ReadFileInfo(entry);
    }
    const double seconds = Seconds(Clock::now() - start);
    std::printf("  relink: walk and sizes %.3f s, plan %.3f s (%zu headers read in %.3f s), "
                "new dates and sizes %.3f s\n",
                Seconds(walked - start), Seconds(planned - walked), headers, Seconds(reading),
                seconds - Seconds(planned - start));
    relinked = plan.Relinked.size();
    ambiguous = plan.Ambiguous.size();
    return seconds;
}

double Duplicates(const std::vector<Made>& made, std::size_t& duplicates, std::size_t& games) {
    tallowin::Catalogue catalogue;
    for (const Made& m : made) catalogue.AppendEntry().FileName = m.Path;
    const auto start = Clock::now();
    tallowin::platform::EntryPathResolver resolver;
    std::vector<std::optional<std::string>> identities;
    std::vector<std::string> files;
    identities.reserve(catalogue.size());
    files.reserve(catalogue.size());
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        const std::string& name = catalogue.Entry(row).FileName;
        identities.push_back(tallowin::EntryGameIdentity(resolver, name));
        files.push_back(tallowin::platform::FileIdentityKey(resolver.Local(name)));
    }
    const tallowin::DuplicateGames found =
        tallowin::FindDuplicateGames(catalogue, identities, files);
    const double seconds = Seconds(Clock::now() - start);
    duplicates = found.Duplicates.size();
    games = found.Games;
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const bool spread = !(argc > 2 && std::string(argv[2]) == "dense");
    if (argc > 3) {
        kFolders = std::max(1, std::atoi(argv[3]));
        kMissing = kFolders * kPerFolder / 10;
        kRenamed = kMissing / 5;
    }
    const fs::path root =
        fs::temp_directory_path() / ("tallowin-games-bench-" + std::to_string(::getpid()));
    std::printf("generating %d replays in %d folders below %s\n", kFolders * kPerFolder, kFolders,
                root.c_str());
    std::printf("file sizes: %s\n", spread ? "20 to 300 KB (holes)" : "1 to 4 KB, dense");
    const std::vector<Made> made = MakeTree(root, spread);

    std::size_t added = 0, relinked = 0, ambiguous = 0, duplicates = 0, games = 0;
    AddTree(root, added);  // warm the caches
    std::vector<double> adds, relinks, dups;
    for (int i = 0; i < runs; ++i) {
        adds.push_back(AddTree(root, added));
        relinks.push_back(Relink(root, made, relinked, ambiguous));
        dups.push_back(Duplicates(made, duplicates, games));
    }
    fs::remove_all(root);

    const double a = Median(adds), r = Median(relinks), d = Median(dups);
    std::printf("add the tree, facts off: median %.3f s (%zu entries)\n", a, added);
    std::printf("relink %d missing entries: median %.3f s (%zu relinked, %zu ambiguous)\n",
                kMissing, r, relinked, ambiguous);
    std::printf("ratio: %.2f x adding (goal: at most 2)\n", r / a);
    std::printf(
        "duplicate games over %zu entries: median %.3f s, %.0f entries/s "
        "(goal: at least 20,000); %zu duplicates among %zu games\n",
        made.size(), d, static_cast<double>(made.size()) / d, duplicates, games);
    return 0;
}
