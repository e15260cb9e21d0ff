// LoadList and SaveList of a 100,000-entry catalogue against their floors: inih's bare parse
// and counting the lines of the file read into memory for loading; one buffered write and a
// flush of the same bytes for saving. After google-benchmark's own figures it runs the pairs in
// turn, round after round, and prints the median of each round's ratio, so that a load from
// other processes falls on both sides of each ratio alike.
#include <benchmark/benchmark.h>
#include <ini.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CatalogueFile.h"
#include "platform/AtomicFileWriter.h"
#include "support/CatalogueGenerator.h"

namespace {

using namespace tallowin;

constexpr std::size_t kEntries = 100000;

struct Fixture {
    std::filesystem::path folder;
    std::string input;   // the generated catalogue
    std::string output;  // where SaveList writes
    std::string floor;   // where the write floor writes
    std::string bytes;   // the generated file's content
    Catalogue catalogue;
    CatalogueSettings settings = bench::CatalogueGenerator::Settings();

    Fixture() {
        folder = std::filesystem::temp_directory_path() / "tallowin-catalogue-bench";
        std::filesystem::create_directories(folder);
        input = (folder / "Replays.dat").string();
        output = (folder / "Saved.dat").string();
        floor = (folder / "Floor.dat").string();
        bench::WriteCatalogueFile(input, kEntries, 1, platform::SystemFileWriter());
        bytes = *ReadWholeFile(input);
        bench::CatalogueGenerator(1).Fill(catalogue, kEntries);
        std::filesystem::copy_file(input, output,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// One load into a new catalogue; freeing it afterwards is not part of loading.
std::unique_ptr<Catalogue> LoadOnce(const Fixture& f) {
    auto catalogue = std::make_unique<Catalogue>();
    CatalogueSettings settings;
    LoadList(f.input, *catalogue, settings);
    return catalogue;
}

// Frees a loaded catalogue in full: glibc keeps the freed small blocks aside and sorts them only
// at the next large request, which would charge the freeing to whatever runs next.
void Free(std::unique_ptr<Catalogue> catalogue) {
    catalogue.reset();
    ::malloc_trim(0);
}

void BM_LoadList(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        auto catalogue = LoadOnce(f);
        benchmark::DoNotOptimize(catalogue->size());
        state.PauseTiming();
        Free(std::move(catalogue));
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(f.bytes.size()) / 1e6;
}

int CountKey(void* user, const char*, const char*, const char*) {
    ++*static_cast<std::size_t*>(user);
    return 1;
}

void BM_InihParse(benchmark::State& state) {
    Fixture& f = Data();
    // Whole lines of any length, and no comment or continuation rules the file does not have.
    ini_use_stack = false;
    ini_allow_realloc = true;
    ini_initial_alloc = 256;
    ini_max_line = 1 << 20;
    ini_allow_inline_comments = false;
    ini_allow_multiline = false;
    std::size_t keys = 0;
    for (auto _ : state) {
        keys = 0;
        if (ini_parse(f.input.c_str(), CountKey, &keys) < 0) state.SkipWithError("ini_parse");
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = static_cast<double>(keys);
}

std::ptrdiff_t ReadAndCountLines(const Fixture& f) {
    std::FILE* file = std::fopen(f.input.c_str(), "rb");
    std::string buffer(std::filesystem::file_size(f.input), '\0');
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    return std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got), '\n');
}

void BM_ReadAndCountLines(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) benchmark::DoNotOptimize(ReadAndCountLines(f));
}

void SaveOnce(Fixture& f) {
    SaveList(f.output, f.catalogue, f.settings, platform::SystemFileWriter());
}

void BM_SaveList(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) SaveOnce(f);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(f.output)) / 1e6;
}

// The floor of writing: the same bytes in one buffered write and a flush; with `sync`, also
// flushed to disk as SaveList does before it renames.
void WriteFloor(const Fixture& f, bool sync) {
    std::FILE* file = std::fopen(f.floor.c_str(), "wb");
    std::fwrite(f.bytes.data(), 1, f.bytes.size(), file);
    std::fflush(file);
    if (sync) ::fsync(::fileno(file));
    std::fclose(file);
}

template <bool Sync>
void BM_WriteFloor(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) WriteFloor(f, Sync);
}

void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_LoadList)->Apply(Configure);
BENCHMARK(BM_InihParse)->Apply(Configure);
BENCHMARK(BM_ReadAndCountLines)->Apply(Configure);
BENCHMARK(BM_SaveList)->Apply(Configure);
BENCHMARK_TEMPLATE(BM_WriteFloor, false)->Name("BM_WriteFloor")->Apply(Configure);
BENCHMARK_TEMPLATE(BM_WriteFloor, true)->Name("BM_WriteFloorSynced")->Apply(Configure);

// Wall-clock and processor time of one run.
struct Times {
    double wall = 0;
    double cpu = 0;
};

template <typename Fn>
Times Measure(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    fn();
    const std::clock_t cpuEnd = std::clock();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The times of one side of a ratio, one per round.
struct Side {
    std::vector<double> wall, cpu;
    void Add(Times t) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
};

void PrintRatio(const char* name, const Side& side, const Side& floor, const char* goal) {
    std::vector<double> wall, cpu;
    for (std::size_t i = 0; i < side.wall.size(); ++i) {
        wall.push_back(side.wall[i] / floor.wall[i]);
        cpu.push_back(side.cpu[i] / floor.cpu[i]);
    }
    std::printf("%s: %.2f x %s (median times %.1f ms against %.1f ms; processor time %.2f x)\n",
                name, Median(wall), goal, Median(side.wall) * 1e3, Median(floor.wall) * 1e3,
                Median(cpu));
}

void PrintRatios(int rounds) {
    Fixture& f = Data();
    Side load, readAndCount, save, synced, unsynced;
    for (int round = 0; round < rounds; ++round) {
        std::unique_ptr<Catalogue> loaded;
        load.Add(Measure([&] { loaded = LoadOnce(f); }));
        Free(std::move(loaded));
        readAndCount.Add(Measure([&] { benchmark::DoNotOptimize(ReadAndCountLines(f)); }));
        save.Add(Measure([&] { SaveOnce(f); }));
        synced.Add(Measure([&] { WriteFloor(f, true); }));
        unsynced.Add(Measure([&] { WriteFloor(f, false); }));
    }
    std::printf("\nratios of wall-clock time, medians of %d rounds, each pair run in turn:\n",
                rounds);
    PrintRatio("LoadList / read-and-count-lines", load, readAndCount, "(goal at most 1.5)");
    // SaveList flushes its temporary file to disk before the rename: the like floor is synced.
    PrintRatio("SaveList / one write, both flushed to disk (fsync)", save, synced,
               "(goal at most 2)");
    PrintRatio("SaveList / one write not flushed to disk", save, unsynced, "(for reference)");
}

}  // namespace

// --ratio_rounds=N sets the rounds of the ratios (9), 0 leaves them out; --ratios_only leaves
// out google-benchmark's runs.
int main(int argc, char** argv) {
    int rounds = 9;
    bool ratiosOnly = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ratio_rounds=", 15) == 0) {
            rounds = std::atoi(argv[i] + 15);
        } else if (std::strcmp(argv[i], "--ratios_only") == 0) {
            ratiosOnly = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!ratiosOnly) benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (rounds > 0) PrintRatios(rounds);
    return 0;
}
