// Sorting the list by a column, 100,000 entries: the merge sort the list must use against
// std::stable_sort of the same rows with the same comparison. Goal: at most 1.5 times as long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "support/CatalogueGenerator.h"
#include "view/Sort.h"

namespace tallowin {
namespace {

constexpr std::size_t kEntries = 100000;

const std::vector<const TReplayEntry*>& Entries() {
    static Catalogue catalogue;
    // The catalogue is static and never changed after filling, so the pointers into it stay valid
    // for every run; seed 1 keeps the rows the same.
    static std::vector<const TReplayEntry*> entries = [] {
        bench::CatalogueGenerator(1).Fill(catalogue, kEntries);
        std::vector<const TReplayEntry*> out;
        for (std::size_t i = 0; i < catalogue.size(); ++i) out.push_back(&catalogue.Entry(i));
        return out;
    }();
    return entries;
}

void BM_MergeSort(benchmark::State& state) {
    const auto& entries = Entries();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Built inside the loop in both benchmarks, so its cost weighs on each alike.
        const EntryComparer compare(entries, column);
        auto order = MergeSortOrder(compare, entries.size(), SortDirection::Ascending);
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_StableSort(benchmark::State& state) {
    const auto& entries = Entries();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const EntryComparer compare(entries, column);
        std::vector<std::size_t> order(entries.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // The comparer gives a three-way result; testing for below zero turns it into the strict
        // ordering std::stable_sort needs.
        std::stable_sort(order.begin(), order.end(),
                         [&compare](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}

// Columns 0 through 10, one benchmark per column.
BENCHMARK(BM_MergeSort)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StableSort)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
