// The filter above the list over 100,000 generated entries. Each query is timed as the
// keystroke runs it (MatchAll over records built beforehand), against a plain hand-written loop
// that does the same tests on the same folded records and marks the same rows (the yardstick:
// the matcher should stay within 1.5 times it), row by row through Matches, and as parse plus
// match, the whole core part of a keystroke. BM_MatchOverPlainLoop gives the ratio directly.
// Building the records, once per load, is timed on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "search/FilterQuery.h"
#include "search/FilterRecord.h"
#include "search/FilterText.h"
#include "support/CatalogueGenerator.h"

namespace tallowin {
namespace {

constexpr std::size_t kRows = 100'000;

const Catalogue& SharedCatalogue() {
    static Catalogue catalogue;
    if (catalogue.empty()) bench::CatalogueGenerator(17).Fill(catalogue, kRows);
    return catalogue;
}

// The records as the list keeps them: their texts side by side in row order.
std::unique_ptr<FilterRecordTable> BuildRecords(const Catalogue& catalogue) {
    auto table = std::make_unique<FilterRecordTable>();
    table->Reserve(catalogue.size(), catalogue.size() * 512);  // as the list reserves
    table->Insert(0, catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        table->Set(i, catalogue.Entry(i), TextDecoder());
    return table;
}

std::span<const FilterRecord> SharedRecords() {
    static const std::unique_ptr<FilterRecordTable> table = BuildRecords(SharedCatalogue());
    return table->Records();
}

const char* const kQueries[] = {
    "temple", "p:storm map:temple rating>=5", "zvt temple -gg length>20m",
    "\"nothing like this\"",  // no row has it: every text is searched to its end
};
constexpr std::int64_t kQueryCount = std::size(kQueries);

// The same search the matcher uses, so that the comparison measures only the matcher's own
// work around it.
bool Has(std::string_view area, std::string_view needle) { return ContainsBytes(area, needle); }

template <typename Test>
std::size_t PlainLoop(std::span<const FilterRecord> records, Test&& test,
                      std::vector<std::uint8_t>& visible) {
    visible.assign(records.size(), 0);
    std::size_t count = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (test(records[i])) {
            visible[i] = 1;
            ++count;
        }
    }
    return count;
}

// Each query of kQueries written out by hand, in the order a person would test the fields.
std::size_t Plain(std::int64_t query, std::span<const FilterRecord> records,
                  std::vector<std::uint8_t>& visible) {
    constexpr std::uint8_t kT = 1u << kTerran;
    constexpr std::uint8_t kZ = 1u << kZerg;
    switch (query) {
        case 0:
            return PlainLoop(
                records, [](const FilterRecord& r) { return Has(r.Anywhere(), "temple"); },
                visible);
        case 1:
            return PlainLoop(
                records,
                [](const FilterRecord& r) {
                    return r.rating >= 5 && Has(r.Map(), "temple") && Has(r.Players(), "storm");
                },
                visible);
        case 2:
            return PlainLoop(
                records,
                [](const FilterRecord& r) {
                    return r.gameType == 0 &&
                           ((r.winnerRaces == kZ && r.loserRaces == kT) ||
                            (r.winnerRaces == kT && r.loserRaces == kZ)) &&
                           r.lengthSeconds > 20 * 60 && Has(r.Anywhere(), "temple") &&
                           !Has(r.Anywhere(), "gg");
                },
                visible);
        default:
            return PlainLoop(
                records,
                [](const FilterRecord& r) { return Has(r.Anywhere(), "nothing like this"); },
                visible);
    }
}

void BM_BuildRecords(benchmark::State& state) {
    const Catalogue& catalogue = SharedCatalogue();
    for (auto _ : state) benchmark::DoNotOptimize(BuildRecords(catalogue));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_BuildRecords)->Unit(benchmark::kMillisecond);

void BM_MatchAll(benchmark::State& state) {
    const auto records = SharedRecords();
    const FilterQuery query = FilterQuery::Parse(kQueries[state.range(0)]);
    std::vector<std::uint8_t> visible;
    std::size_t count = 0;
    for (auto _ : state) {
        count = query.MatchAll(records, {}, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["rows"] = static_cast<double>(count);
}

void BM_PlainLoop(benchmark::State& state) {
    const auto records = SharedRecords();
    std::vector<std::uint8_t> visible;
    std::size_t count = 0;
    for (auto _ : state) {
        count = Plain(state.range(0), records, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["rows"] = static_cast<double>(count);
}

void BM_MatchRowByRow(benchmark::State& state) {
    const auto records = SharedRecords();
    const FilterQuery query = FilterQuery::Parse(kQueries[state.range(0)]);
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (const FilterRecord& r : records) count += query.Matches(r) ? 1 : 0;
        benchmark::DoNotOptimize(count);
    }
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["rows"] = static_cast<double>(count);
}

// Parse and mark every row, the core part of one keystroke.
void BM_ParseAndMatch(benchmark::State& state) {
    const auto records = SharedRecords();
    std::vector<std::uint8_t> visible;
    std::size_t count = 0;
    for (auto _ : state) {
        const FilterQuery query = FilterQuery::Parse(kQueries[state.range(0)]);
        count = query.MatchAll(records, {}, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["rows"] = static_cast<double>(count);
}

// The matcher and the plain loop in turns, each keeping its fastest round: on a busy machine
// the best rounds are the ones that were not interrupted, so their ratio is the fair one.
void BM_MatchOverPlainLoop(benchmark::State& state) {
    const auto records = SharedRecords();
    const FilterQuery query = FilterQuery::Parse(kQueries[state.range(0)]);
    using Clock = std::chrono::steady_clock;
    auto bestMatch = Clock::duration::max();
    auto bestPlain = Clock::duration::max();
    std::vector<std::uint8_t> matched;
    std::vector<std::uint8_t> plain;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        query.MatchAll(records, {}, matched);
        const auto t1 = Clock::now();
        Plain(state.range(0), records, plain);
        const auto t2 = Clock::now();
        if (matched != plain) state.SkipWithError("the matcher and the plain loop disagree");
        bestMatch = std::min(bestMatch, t1 - t0);
        bestPlain = std::min(bestPlain, t2 - t1);
    }
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["match_ms"] = ms(bestMatch);
    state.counters["plain_ms"] = ms(bestPlain);
    state.counters["ratio"] = ms(bestMatch) / ms(bestPlain);
}

BENCHMARK(BM_MatchAll)->DenseRange(0, kQueryCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->DenseRange(0, kQueryCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchRowByRow)->DenseRange(0, kQueryCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndMatch)->DenseRange(0, kQueryCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchOverPlainLoop)
    ->DenseRange(0, kQueryCount - 1)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
