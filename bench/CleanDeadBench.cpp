// Clean dead and duplicate files over large catalogues: finding the rows (one probe per row,
// a hashed set of the names kept) and removing them in one step. A third of the rows are dead
// and a fifth repeat an earlier name, scattered. The disk is an in-memory set, so the figures
// are the algorithm's; with a real disk each row adds one stat call.
// The plain Catalogue::DeleteRows is shown beside it: scattered rows make it quadratic.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>

#include "catalogue/Catalogue.h"
#include "editing/CleanDead.h"
#include "catalogue/Catalogue.h"

namespace tallowin {
namespace {

struct Fixture {
    Catalogue catalogue;
    std::unordered_set<std::string> existing;
};

void Fill(Fixture& f, std::size_t rows) {
    f.catalogue.Clear();
    const std::size_t first = f.catalogue.AppendMany(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        // Every fifth row repeats the name of a row 7 before it, in other letter case.
        const std::size_t n = i % 5 == 4 && i >= 7 ? i - 7 : i;
        std::string name = "/home/player/replays/season " + std::to_string(n % 97) + "/game " +
                           std::to_string(n) + ".rep";
        if (i % 5 == 4) name.replace(name.size() - 3, 3, "REP");
        TReplayEntry& e = f.catalogue.Entry(first + i);
        e.FileName = name;
        e.Map = "The Lost Temple";
        e.Winners[0].Name = "player" + std::to_string(i);
        if (i % 3 != 0) f.existing.insert(name);
    }
}

// The disk of the fixture. The repeated names differ in case only, so the rows are compared
// as Windows compares names, which folds them.
ExistingFileProbe Probe(const Fixture& f) {
    return [&f](const std::string& p) { return f.existing.count(p) > 0; };
}

void BM_CleanDead(benchmark::State& state) {
    Fixture f;
    std::size_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(f, static_cast<std::size_t>(state.range(0)));
        state.ResumeTiming();
        const auto rows = DeadAndDuplicateRows(f.catalogue, Probe(f), PathStyle::Windows).All();
        removed = rows.size();
        f.catalogue.DeleteRows(rows);
        benchmark::DoNotOptimize(f.catalogue.size());
    }
    state.counters["removed"] = static_cast<double>(removed);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CleanDead)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_FindDeadRowsOnly(benchmark::State& state) {
    Fixture f;
    Fill(f, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DeadAndDuplicateRows(f.catalogue, Probe(f), PathStyle::Windows));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindDeadRowsOnly)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PlainDeleteRows(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(f, static_cast<std::size_t>(state.range(0)));
        const auto rows = DeadAndDuplicateRows(f.catalogue, Probe(f), PathStyle::Windows).All();
        state.ResumeTiming();
        f.catalogue.DeleteRows(rows);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainDeleteRows)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace tallowin
