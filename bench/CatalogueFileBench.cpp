// LoadList and SaveList of a 100,000-entry catalogue against their floors: inih's bare parse
// and counting the lines of the file read into memory for loading; one buffered write and a
// flush of the same bytes for saving. Compare the medians.
#include <benchmark/benchmark.h>
#include <ini.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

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

void BM_LoadList(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        auto catalogue = std::make_unique<Catalogue>();
        CatalogueSettings settings;
        LoadList(f.input, *catalogue, settings);
        benchmark::DoNotOptimize(catalogue->size());
        state.PauseTiming();
        catalogue.reset();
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

void BM_ReadAndCountLines(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        std::FILE* file = std::fopen(f.input.c_str(), "rb");
        std::string buffer(std::filesystem::file_size(f.input), '\0');
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(std::count(buffer.begin(), buffer.begin() + got, '\n'));
    }
}

void BM_SaveList(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        SaveList(f.output, f.catalogue, f.settings, platform::SystemFileWriter());
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(f.output)) / 1e6;
}

// The floor of writing: the same bytes in one buffered write and a flush; with Sync, also
// flushed to disk as SaveList does before it renames.
template <bool Sync>
void BM_WriteFloor(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        std::FILE* file = std::fopen(f.floor.c_str(), "wb");
        std::fwrite(f.bytes.data(), 1, f.bytes.size(), file);
        std::fflush(file);
        if (Sync) ::fsync(::fileno(file));
        std::fclose(file);
    }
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

}  // namespace

BENCHMARK_MAIN();
