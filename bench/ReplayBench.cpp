// Reading speed of the replay reader over a folder of 10,000 replays (copies of the samples),
// with the files in the page cache: in process, with and without the winner estimate, and as
// the whole tallowin-rep-info --json command; and the game's analysis beside the read with the
// winner estimate, which walks the same commands, over those and over a folder of the real-size
// games alone (13 and 21 minutes). Needs the sample replays; skips without them.
// The folder stays in the temporary directory for later runs (and for hyperfine).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "replayfile/Analysis.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace fs = std::filesystem;
using namespace tallowin::replay;

namespace {

constexpr int kFiles = 10'000;
const std::vector<const char*> kSamples = {
    "things.rep", "scr_replay.rep", "scr_old.rep", "empty.rep",
    "rep2.rep",   "bug1.rep",       "sb.rep",      "raw_trailing_0x78.rep"};
constexpr int kRealGames = 1'000;
const std::vector<const char*> kRealGameSamples = {"rep2.rep", "raw_trailing_0x78.rep"};

// A folder of `count` copies of `samples`, made once; empty when the samples are missing.
std::vector<fs::path> MakeFolder(const char* name, const std::vector<const char*>& samples,
                                 int count) {
    std::vector<fs::path> paths;
    const fs::path from = TALLOWIN_SAMPLE_REPLAYS_DIR;
    if (!fs::is_directory(from)) return paths;
    const fs::path dir = fs::temp_directory_path() / name;
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        const char* sample = samples[static_cast<std::size_t>(i) % samples.size()];
        const fs::path target = dir / (std::to_string(i) + "-" + sample);
        if (!fs::exists(target)) fs::copy_file(from / sample, target);
        paths.push_back(target);
    }
    return paths;
}

const std::vector<fs::path>& Folder() {
    static const std::vector<fs::path> files =
        MakeFolder("tallowin-replay-bench", kSamples, kFiles);
    return files;
}

const std::vector<fs::path>& RealGames() {
    static const std::vector<fs::path> files =
        MakeFolder("tallowin-replay-bench-real", kRealGameSamples, kRealGames);
    return files;
}

// Runs `read` over every file of `files` (first once, into the page cache); `read` returns a
// number to keep the work from being optimised away.
template <class Read>
void RunOverFolder(benchmark::State& state, const std::vector<fs::path>& files, Read read) {
    if (files.empty()) {
        state.SkipWithError("sample replays not found");
        return;
    }
    for (const fs::path& f : files) read(f);
    std::size_t sum = 0;
    for (auto _ : state) {
        for (const fs::path& f : files) sum += read(f);
    }
    benchmark::DoNotOptimize(sum);
    const auto count = static_cast<std::int64_t>(files.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                           benchmark::Counter::kIsRate);
}

void ReadFolder(benchmark::State& state, ReadOptions options) {
    RunOverFolder(state, Folder(),
                  [&](const fs::path& f) { return ReadReplayFile(f, options).Players.size(); });
}

std::size_t Analyse(const fs::path& f) {
    const GameAnalysis game = AnalyseReplayFile(f);
    std::size_t actions = 0;
    for (const PlayerAnalysis& p : game.Players) actions += p.Actions;
    return actions;
}

void BM_ReadFolder_Facts(benchmark::State& state) { ReadFolder(state, {false, false}); }
void BM_ReadFolder_FactsAndWinner(benchmark::State& state) { ReadFolder(state, {true, false}); }
void BM_ReadFolder_Analysis(benchmark::State& state) { RunOverFolder(state, Folder(), Analyse); }
void BM_RealGames_FactsAndWinner(benchmark::State& state) {
    RunOverFolder(state, RealGames(), [](const fs::path& f) {
        return ReadReplayFile(f, {true, false}).Players.size();
    });
}
void BM_RealGames_Analysis(benchmark::State& state) { RunOverFolder(state, RealGames(), Analyse); }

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
BENCHMARK(BM_ReadFolder_Analysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RealGames_FactsAndWinner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RealGames_Analysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepInfoCommand_Facts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepInfoCommand_FactsAndWinner)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
