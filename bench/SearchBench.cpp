// Find Next over a large catalogue against a plain loop doing the same folded tests.
// Every row passes the first six criteria and only the last row has the player, so both loops
// do every comparison on every row: the walk's worst case.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "catalogue/Catalogue.h"
#include "catalogue/Text.h"
#include "search/FindNext.h"

namespace tallowin {
namespace {

constexpr std::size_t kRows = 100'000;

// A linear congruential generator with a fixed seed, so every run builds the same catalogue; Next
// drops the low 8 bits because the low bits of this kind of generator repeat with short periods.
class Generator final {
public:
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::string Name(std::size_t minLength, std::size_t maxLength) {
        // The length lies in minLength..maxLength inclusive: Name(6, 20) gives 6 + Next() % 15,
        // that is 6 to 20 letters; maxLength must not be below minLength.
        const std::size_t length = minLength + Next() % (maxLength - minLength + 1);
        std::string s;
        for (std::size_t i = 0; i < length; ++i) {
            // Each letter is randomly upper or lower case, so the searches' text tests must fold
            // case to match.
            const char base = (Next() % 2) ? 'a' : 'A';
            s += static_cast<char>(base + Next() % 26);
        }
        return s;
    }

private:
    std::uint32_t state_ = 12345;
};

void FillCatalogue(Catalogue& catalogue) {
    // Every map name contains "temple" in some case, and every version contains "1.08", so those
    // criteria pass on every row.
    const char* maps[] = {"The Lost Temple", "Lost Temple 2", "(4)Temple of Doom",
                          "Blood Temple Bath", "TEMPLE"};
    const char* versions[] = {"1.08", "1.08b", "1.08 alpha"};
    Generator gen;
    // AppendMany returns the index of the first new row; the loop fills from there to the end.
    const std::size_t first = catalogue.AppendMany(kRows);
    for (std::size_t i = first; i < catalogue.size(); ++i) {
        TReplayEntry& e = catalogue.Entry(i);
        e.FileName = "/home/player/replays/" + gen.Name(6, 20) + ".rep";
        e.GameType = 1;
        e.Map = maps[gen.Next() % 5];
        e.Platform = {true, versions[gen.Next() % 3]};
        // Both "gg" and "GG" must equal the criterion "gG" once folded, so the comments test also
        // passes on every row.
        e.Comments = (gen.Next() % 2) ? "gg" : "GG";
        // Ratings run 3 to 10 and lengths 10 to 59 minutes as a fraction of a day (1440 minutes),
        // so both at-least tests pass on every row.
        e.Rating = 3 + static_cast<int>(gen.Next() % 8);
        e.Length = (10 + gen.Next() % 50) / 1440.0;
        for (auto& p : e.Winners) p.Name = gen.Name(4, 12);
        for (auto& p : e.Losers) p.Name = gen.Name(4, 12);
    }
    // Only the last row holds the needle, which contains "needlepro" once folded; this needs
    // Losers to have at least four slots.
    catalogue.Entry(catalogue.size() - 1).Losers[3].Name = "xxNeedleProxx";
}

TReplaySearchRec AllCriteria() {
    TReplaySearchRec rec;
    rec.UseGameType = rec.UseMapName = rec.UsePlatform = rec.UseComments = true;
    rec.UseRating = rec.UseLength = rec.UsePlayer = true;
    rec.GameType = 1;
    rec.MapName = "temple";
    rec.Platform = {true, "1.08"};
    rec.Comments = "gG";
    rec.Rating = 3;
    rec.RatingMode = kAtLeast;
    rec.Length = 10 / 1440.0;
    rec.LengthMode = kAtLeast;
    rec.PlayerName = "needlepro";
    rec.PlayerTeam = kAnyTeam;
    return rec;
}

const Catalogue& SharedCatalogue() {
    static Catalogue catalogue;
    // Filled on the first call and shared, so both benchmarks walk exactly the same rows.
    if (catalogue.empty()) FillCatalogue(catalogue);
    return catalogue;
}

void BM_FindNextWalk(benchmark::State& state) {
    const Catalogue& catalogue = SharedCatalogue();
    const TReplaySearchRec rec = AllCriteria();
    for (auto _ : state) {
        const FindNextResult r = FindNext(catalogue, rec, std::nullopt);
        // A wrong row skips the benchmark instead of reporting a time for a walk that did
        // different work.
        if (r.Position != catalogue.size() - 1) state.SkipWithError("wrong row found");
        benchmark::DoNotOptimize(r);
    }
    // Every iteration examines all kRows rows, so items per second is rows tested per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_FindNextWalk)->Unit(benchmark::kMillisecond);

// Checks winners, then losers, and stops at the first name containing the text.
bool AnyPlayer(const TReplayEntry& e, std::string_view name) {
    for (const auto& p : e.Winners) {
        if (ContainsText(p.Name, name)) return true;
    }
    for (const auto& p : e.Losers) {
        if (ContainsText(p.Name, name)) return true;
    }
    return false;
}

void BM_PlainLoop(benchmark::State& state) {
    const Catalogue& catalogue = SharedCatalogue();
    const TReplaySearchRec rec = AllCriteria();
    for (auto _ : state) {
        std::size_t found = catalogue.size();
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const TReplayEntry& e = catalogue.Entry(i);
            // The same tests in the same order as the criteria; && stops at the first failure, but
            // here only the player test fails, and only until the last row.
            if (e.GameType == rec.GameType && ContainsText(e.Map, rec.MapName) &&
                e.Platform.Broodwar == rec.Platform.Broodwar &&
                ContainsText(e.Platform.Version, rec.Platform.Version) &&
                SameText(e.Comments, rec.Comments) && e.Rating >= rec.Rating &&
                e.Length >= rec.Length && AnyPlayer(e, rec.PlayerName)) {
                found = i;
                break;
            }
        }
        if (found != catalogue.size() - 1) state.SkipWithError("wrong row found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
