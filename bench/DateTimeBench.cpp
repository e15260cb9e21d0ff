// The date and time readers run twice per entry at every catalogue load (100,000 entries is
// the size to plan for). Besides the time, this counts heap allocations per read.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "catalogue/DateTime.h"

namespace {
// Counts every allocation made through the replaced operator new; relaxed order is enough because
// only totals taken before and after a pass are compared.
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request is raised to 1, so that malloc gives a distinct pointer; if malloc
    // fails, bad_alloc is thrown as operator new must.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// GCC pairs the replaced operator new with free() once both are inlined and warns wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized delete is replaced too, so every form of delete frees with free().
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace tallowin {
namespace {

constexpr int kEntries = 100'000;

std::vector<std::string> Texts(bool dates, const FormatSettings& fs) {
    std::vector<std::string> texts;
    texts.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        // Dates cycle through 20,000 day numbers from 36,000; times step one second at a time over
        // a day, e.g. i = 3,600 gives 3,600 / 86,400 = 1/24.
        texts.push_back(dates ? DateToStr(36'000 + i % 20'000, fs)
                              : TimeToStr((i % 86'400) / 86'400.0, fs));
    }
    return texts;
}

void ReadAll(benchmark::State& state, bool dates, const FormatSettings& fs) {
    const std::vector<std::string> texts = Texts(dates, fs);
    long allocated = 0;
    for (auto _ : state) {
        // Only the read loop is counted: building the texts and the vector stays outside.
        const long before = allocations.load();
        double sum = 0;
        for (const std::string& text : texts) {
            TDateTime v = 0;
            const bool ok = dates ? TryStrToDate(text, v, fs) : TryStrToTime(text, v, fs);
            // A failed read adds -1, so every result feeds the sum that DoNotOptimize keeps alive.
            sum += ok ? v : -1;
        }
        benchmark::DoNotOptimize(sum);
        allocated += allocations.load() - before;
    }
    state.counters["entries"] = kEntries;
    // For example, 200,000 allocations over 2 iterations of 100,000 reads gives 1 per read.
    state.counters["allocs/read"] =
        static_cast<double>(allocated) / (static_cast<double>(state.iterations()) * kEntries);
    // A rate that is inverted reports time per read rather than reads per second.
    state.counters["ns/read"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kEntries,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TryStrToDate(benchmark::State& state) { ReadAll(state, true, FormatSettings{}); }

void BM_TryStrToTime24(benchmark::State& state) { ReadAll(state, false, FormatSettings{}); }

void BM_TryStrToTime12(benchmark::State& state) {
    FormatSettings fs;
    fs.LongTimeFormat = "h:nn:ss AMPM";
    ReadAll(state, false, fs);
}

BENCHMARK(BM_TryStrToDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TryStrToTime24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TryStrToTime12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
