// Renaming and sorting 10,000 replays of one folder into folders by a template:
//  - the preview: every entry's template rendered and the batch planned against the disk (each
//    old path and new path looked at). Goal: at most 200 ms.
//  - applying it: every move journaled, made, its entry pointed at the new path, the catalogue
//    saved at the checkpoints and the end, against a minimal loop of rename(2) calls over the
//    same number of files (the folders made beforehand). Goal: at most 1.5 x the loop.
// Run on demand in a release build: build/release/bench/rename_bench [files] [runs]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFile.h"
#include "editing/RenameBatch.h"
#include "editing/RenamePlan.h"
#include "editing/RenameTemplate.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileInfo.h"
#include "platform/FileMove.h"
#include "platform/FileRemoval.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tallowin;

// Fill picks the map by i % 5, the winner by i % 7 and the loser by (i + 3) % 7, so the two
// players never match: i = 4 gives Zero over Flash.
const char* const kMaps[] = {"Lost Temple", "Fighting Spirit", "Python", "Luna", "Destination"};
const char* const kPlayers[] = {"Flash", "Jaedong", "Bisu", "Stork", "Zero", "Light", "Rain"};

// Keeps fractions of a millisecond, so fast runs do not round to zero.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The names rep<i>.rep are the ones Fill gives its entries, so every entry names a real file; the
// bare loop's copy in loose/ is made the same way.
void MakeFiles(const fs::path& folder, int files) {
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder / ("rep" + std::to_string(i) + ".rep")) << "replay " << i;
}

// i / 50 is whole-number division, so entries 0 to 49 share the FileDate 45000.37 and 50 to 99
// share 45001.37; 10,000 files span 200 distinct values for the template's date fields.
void Fill(Catalogue& catalogue, const fs::path& folder, int files) {
    for (int i = 0; i < files; ++i) {
        TReplayEntry& entry = catalogue.AppendEntry();
        entry.FileName = (folder / ("rep" + std::to_string(i) + ".rep")).string();
        entry.Map = kMaps[i % 5];
        entry.Winners[0] = {kPlayers[i % 7], static_cast<std::uint8_t>(i % 3)};
        entry.Losers[0] = {kPlayers[(i + 3) % 7], static_cast<std::uint8_t>((i + 1) % 3)};
        entry.FileDate = 45000 + i / 50 + 0.37;
        entry.Rating = i % 11;
        entry.Comments = "a note";
    }
}

// Each request pairs a row and its current path with base + "/" + the rendered template, and the
// old name's stem is handed to FactsOfEntry; PlanRenames then checks every pair through the
// probe's disk lookups, which is the part timed as the preview.
std::vector<RenameItem> Preview(const Catalogue& catalogue, const RenameTemplate& parsed,
                                const std::string& base) {
    std::vector<RenameRequest> requests;
    requests.reserve(catalogue.size());
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        const TReplayEntry& entry = catalogue.Entry(row);
        const std::string stem = fs::path(entry.FileName).stem().string();
        requests.push_back(
            {row, entry.FileName, base + "/" + parsed.Render(FactsOfEntry(entry, stem), "x").Path});
    }
    RenameProbe probe;
    probe.Exists = [](const std::string& path) { return platform::PathExists(path); };
    // Moving a file changes its folder's entries, which needs write and search rights on the
    // parent folder, not on the file.
    probe.Movable = [](const std::string& path) {
        return access(fs::path(path).parent_path().c_str(), W_OK | X_OK) == 0;
    };
    probe.Identity = [](const std::string& path) { return platform::FileIdentityKey(path); };
    return PlanRenames(requests, probe);
}

}  // namespace

// std::atoi gives 0 for text that is not a number, and std::max lifts that to the floor: at least
// 10 files, one run and a checkpoint of one.
int main(int argc, char** argv) {
    const int files = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::size_t checkpoint = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5000;
    const fs::path root =
        fs::temp_directory_path() / ("tallowin-rename-bench-" + std::to_string(getpid()));
    RenameTemplate::Error error;
    const RenameTemplate parsed =
        RenameTemplate::Parse("{date:yyyy-MM}/{matchup}/{date:yyyy-MM-dd} {players} {map}", error);

    std::vector<double> previews, applies, loops;
    for (int run = 0; run < runs; ++run) {
        // Each run starts from nothing, so every file is back at its old path before the preview
        // plans against the disk.
        fs::remove_all(root);
        const fs::path replays = root / "replays";
        MakeFiles(replays, files);
        Catalogue catalogue;
        Fill(catalogue, replays, files);

        auto start = Clock::now();
        const std::vector<RenameItem> plan = Preview(catalogue, parsed, replays.string());
        previews.push_back(Ms(Clock::now() - start));

        // The yardstick: the same number of renames by a bare loop, folders made first.
        const fs::path loose = root / "loose";
        MakeFiles(loose, files);
        std::vector<std::pair<std::string, std::string>> pairs;
        // Every planned To begins with the replays folder, because Preview prefixed base + "/";
        // swapping that prefix for loose/ gives the loop the same tree, and its folders are made
        // here, before the clock starts.
        for (std::size_t i = 0; i < plan.size(); ++i) {
            std::string to = plan[i].To;
            to.replace(0, replays.string().size(), loose.string());
            fs::create_directories(fs::path(to).parent_path());
            pairs.emplace_back((loose / fs::path(plan[i].From).filename()).string(), to);
        }
        start = Clock::now();
        for (const auto& [from, to] : pairs) {
            // A failed rename is reported but still counted in the loop's time.
            if (rename(from.c_str(), to.c_str()) != 0) std::perror("rename");
        }
        loops.push_back(Ms(Clock::now() - start));

        const std::string catalogueFile = (root / "Replays.dat").string();
        CatalogueSettings settings;
        start = Clock::now();
        {
            platform::AppendOnlyFile journal((root / "Replays.moves").string());
            BatchFiles batch;
            batch.Move = platform::MoveFileNoReplace;
            batch.Journal = [&journal](std::string_view line) { journal.Append(line); };
            batch.Sync = [&journal] { journal.Sync(); };
            batch.Save = [&] {
                SaveList(catalogueFile, catalogue, settings, platform::SystemFileWriter());
            };
            batch.Exists = [](const std::string& path) { return platform::PathExists(path); };
            batch.RemoveEmptyFolder = platform::RemoveFolderIfEmpty;
            // Batch id 1 and the checkpoint from the command line; a shortfall in Moved is
            // printed, but the time is recorded anyway.
            const BatchOutcome outcome = ApplyRenames(catalogue, plan, 1, batch, checkpoint);
            if (outcome.Moved != plan.size()) std::printf("only %zu moved\n", outcome.Moved);
        }
        applies.push_back(Ms(Clock::now() - start));
    }
    fs::remove_all(root);
    // For an even count this takes the upper of the two middle values: with four runs, the third
    // smallest.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%d files, median of %d runs\n", files, runs);
    std::printf("preview (render + plan)      %8.1f ms   goal: at most 200 ms\n", median(previews));
    std::printf("rename(2) loop               %8.1f ms\n", median(loops));
    std::printf("apply (journal, moves, saves)%8.1f ms   ratio %.2f, goal: at most 1.5\n",
                median(applies), median(applies) / median(loops));
    // The one-minute load average is printed only when it can be read, to show whether other work
    // shared the machine during the timings.
    double load[3] = {};
    if (getloadavg(load, 3) > 0) std::printf("load average: %.2f\n", load[0]);
    return 0;
}
