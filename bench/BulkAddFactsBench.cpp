// Bulk adding with "Read game facts from replay files" on: 10,000 replays (copies of the
// samples, in the page cache) appended as the folder command appends them, each with its date
// and size and then its game facts, with and without the winner estimate, against the plain
// bulk add. Besides the rate it reports the longest stretch between two calls of the progress
// callback: that is how long the window goes without processing events, so it tells whether
// adding many files can feel stuck. Needs the sample replays; says so and stops without them.
// Run on demand: build/release/bench/bulk_add_facts_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "editing/BulkAdd.h"
#include "games/GameFactsReading.h"
#include "platform/FileInfo.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 10'000;
// Every sample that is a whole replay; the damaged ones would only measure the way out.
const char* const kSamples[] = {
    "things.rep", "scr_replay.rep", "scr_old.rep", "empty.rep",
    "rep2.rep",   "bug1.rep",       "sb.rep",      "raw_trailing_0x78.rep"};

std::vector<std::string> MakeFolder(const fs::path& samples, const fs::path& dir) {
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        const char* sample = kSamples[i % std::size(kSamples)];
        const fs::path target = dir / (std::to_string(i) + "-" + sample);
        if (!fs::exists(target)) fs::copy_file(samples / sample, target);
        files.push_back(target.string());
    }
    return files;
}

struct Run {
    double seconds = 0;
    double longestGap = 0;  // between two progress calls, or from the start to the first
};

Run BulkAdd(const std::vector<std::string>& files, const tallowin::FileInfoReader& reader) {
    tallowin::Catalogue catalogue;
    Run run;
    const auto start = Clock::now();
    auto last = start;
    const auto result =
        tallowin::AppendReplayFiles(catalogue, files, reader, [&](std::size_t, std::size_t) {
            const auto now = Clock::now();
            run.longestGap =
                std::max(run.longestGap, std::chrono::duration<double>(now - last).count());
            last = now;
            return true;
        });
    const auto end = Clock::now();
    run.longestGap = std::max(run.longestGap, std::chrono::duration<double>(end - last).count());
    run.seconds = std::chrono::duration<double>(end - start).count();
    if (result.Added != files.size()) std::abort();
    return run;
}

// The facts as the program reads them (with the estimate), or without the estimate for
// comparison.
tallowin::FileInfoReader WithFacts(bool estimateWinner, std::size_t& unreadable) {
    return [estimateWinner, &unreadable](tallowin::TReplayEntry& entry) {
        tallowin::platform::ReadFileInfo(entry);
        if (estimateWinner) {
            if (tallowin::FillGameFacts(entry)) ++unreadable;
            return;
        }
        try {
            const auto facts = tallowin::replay::ReadReplayFile(entry.FileName, {false, false});
            tallowin::replay::ApplyGameFacts(tallowin::replay::MapToGameFacts(facts), entry);
        } catch (const tallowin::replay::ReplayError&) {
            ++unreadable;
        }
    };
}

Run Median(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

void Report(const char* name, const std::vector<Run>& runs) {
    const Run median = Median(runs);
    double longest = 0;
    for (const Run& run : runs) longest = std::max(longest, run.longestGap);
    std::printf("%-34s median %.3f s, %6.0f files/s; longest stretch without events %.1f ms\n",
                name, median.seconds, kFiles / median.seconds, longest * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const fs::path samples = TALLOWIN_SAMPLE_REPLAYS_DIR;
    if (!fs::is_directory(samples)) {
        std::printf("sample replays not found in %s\n", samples.c_str());
        return 0;
    }
    const auto files = MakeFolder(samples, fs::temp_directory_path() / "tallowin-bulk-facts-bench");

    std::size_t unreadable = 0;
    const auto plain = tallowin::FileInfoReader(&tallowin::platform::ReadFileInfo);
    const auto facts = WithFacts(true, unreadable);
    const auto factsNoWinner = WithFacts(false, unreadable);
    BulkAdd(files, facts);  // warm the page cache
    std::vector<Run> plainRuns, factRuns, noWinnerRuns;
    for (int i = 0; i < runs; ++i) {
        plainRuns.push_back(BulkAdd(files, plain));
        unreadable = 0;
        factRuns.push_back(BulkAdd(files, facts));
        if (unreadable != 0) std::printf("unreadable: %zu\n", unreadable);
        noWinnerRuns.push_back(BulkAdd(files, factsNoWinner));
    }
    std::printf("%d files, %d runs\n", kFiles, runs);
    Report("ReadFileInfo only (setting off):", plainRuns);
    Report("with facts and winner (on):", factRuns);
    Report("with facts, no winner estimate:", noWinnerRuns);
    return 0;
}
