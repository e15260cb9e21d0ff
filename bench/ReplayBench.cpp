// Reading speed of the replay reader over a folder of 10,000 replays (copies of the samples),
// with the files in the page cache: in process, with and without the winner estimate, and as
// the whole tallowin-rep-info --json command. Needs the sample replays; skips without them.
// The folder stays in the temporary directory for later runs (and for hyperfine).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace fs = std::filesystem;
using namespace tallowin::replay;

namespace {

constexpr int kFiles = 10'000;
const char* const kSamples[] = {
    "things.rep", "scr_replay.rep", "scr_old.rep", "empty.rep",
    "rep2.rep",   "bug1.rep",       "sb.rep",      "raw_trailing_0x78.rep"};

// The folder of copies, made once; empty when the samples are missing.
const std::vector<fs::path>& Folder() {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> paths;
        const fs::path samples = TALLOWIN_SAMPLE_REPLAYS_DIR;
        if (!fs::is_directory(samples)) return paths;
        const fs::path dir = fs::temp_directory_path() / "tallowin-replay-bench";
        fs::create_directories(dir);
        for (int i = 0; i < kFiles; ++i) {
            const char* sample = kSamples[i % std::size(kSamples)];
            const fs::path target = dir / (std::to_string(i) + "-" + sample);
            if (!fs::exists(target)) fs::copy_file(samples / sample, target);
            paths.push_back(target);
        }
        return paths;
    }();
    return files;
}

void ReadFolder(benchmark::State& state, ReadOptions options) {
    const auto& files = Folder();
    if (files.empty()) {
        state.SkipWithError("sample replays not found");
        return;
    }
    for (const fs::path& f : files) ReadReplayFile(f, options);  // into the page cache
    std::size_t players = 0;
    for (auto _ : state) {
        for (const fs::path& f : files) players += ReadReplayFile(f, options).Players.size();
    }
    benchmark::DoNotOptimize(players);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles);
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFiles,
                                                   benchmark::Counter::kIsRate);
}

void BM_ReadFolder_Facts(benchmark::State& state) { ReadFolder(state, {false, false}); }
void BM_ReadFolder_FactsAndWinner(benchmark::State& state) { ReadFolder(state, {true, false}); }

// The whole command, start to end: one process over all 10,000 files, output thrown away.
void RunRepInfo(benchmark::State& state, const char* extra) {
    const auto& files = Folder();
    if (files.empty()) {
        state.SkipWithError("sample replays not found");
        return;
    }
    const std::string command = std::string("'") + TALLOWIN_REP_INFO_PATH + "' --json " + extra +
                                " '" + files.front().parent_path().string() + "'/*.rep > /dev/null";
    if (std::system(command.c_str()) != 0) state.SkipWithError("tallowin-rep-info failed");
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("tallowin-rep-info failed");
    }
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFiles,
                                                   benchmark::Counter::kIsRate);
}

void BM_RepInfoCommand_Facts(benchmark::State& state) { RunRepInfo(state, "--no-winner"); }
void BM_RepInfoCommand_FactsAndWinner(benchmark::State& state) { RunRepInfo(state, ""); }

}  // namespace

BENCHMARK(BM_ReadFolder_Facts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFolder_FactsAndWinner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepInfoCommand_Facts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepInfoCommand_FactsAndWinner)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
