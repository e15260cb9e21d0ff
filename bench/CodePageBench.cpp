// Texts of a Korean catalogue written by the Windows program (CP949):
// - decoding 100,000 entry texts with one converter, against opening iconv for each text;
// - Find Next over 100,000 such entries on the decoded texts (warm: every row decoded before,
//   cold: decoding each row on the way), against the plain walk over the bytes, which is given
//   the criteria in CP949 so that it finds the same row. Every row passes the first six
//   criteria and only the last has the player, so each walk does every comparison on every row.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalogue/DecodedTexts.h"
#include "platform/CodePages.h"
#include "search/FindNext.h"

namespace tallowin {
namespace {

constexpr std::size_t kRows = 100'000;

// A name of Hangul syllables, in UTF-8.
std::string Korean(std::minstd_rand& random, std::size_t minLength, std::size_t maxLength) {
    const std::size_t length = minLength + random() % (maxLength - minLength + 1);
    std::string s;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<char32_t>(0xAC00 + random() % 11172);
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string Cp949(CodePageConverter& korean, const std::string& text) {
    return korean.Encode(text).value();
}

struct Fixture {
    std::unique_ptr<CodePageConverter> korean = platform::OpenCodePage(949);
    Catalogue catalogue;
    std::vector<std::string> texts;  // every text field of every entry, in CP949

    Fixture() {
        const char* maps[] = {"(2)투혼 1.3", "(4)신 개마고원", "(2)라데온", "(4)매치포인트",
                              "(3)네오 메두사"};
        const char* comments[] = {"gg 좋은 게임", "GG 좋은 게임"};
        std::minstd_rand gen;
        const std::size_t first = catalogue.AppendMany(kRows);
        for (std::size_t i = first; i < catalogue.size(); ++i) {
            TReplayEntry& e = catalogue.Entry(i);
            std::string path = "C:\\스타\\리플레이\\";
            path += Korean(gen, 2, 6);
            path += ".rep";
            e.FileName = Cp949(*korean, path);
            e.GameType = 1;
            e.Map = Cp949(*korean, maps[gen() % 5]);
            e.Platform = {true, Cp949(*korean, "1.16 한글")};
            e.Comments = Cp949(*korean, comments[gen() % 2]);
            e.Rating = 3 + static_cast<int>(gen() % 8);
            e.Length = (10 + gen() % 50) / 1440.0;
            for (auto& p : e.Winners) p.Name = Cp949(*korean, Korean(gen, 2, 4));
            for (auto& p : e.Losers) p.Name = Cp949(*korean, Korean(gen, 2, 4));
        }
        catalogue.Entry(catalogue.size() - 1).Losers[3].Name = Cp949(*korean, "최강이영호짱");
        for (std::size_t i = 0; i < kRows; ++i) {
            const EntryTexts t = RawTexts(catalogue.Entry(i));
            texts.emplace_back(t.Map);
            texts.emplace_back(t.Winners[0]);
            texts.emplace_back(t.Losers[0]);
            texts.emplace_back(t.Comments);
        }
        texts.resize(kRows);
    }

    // Every criterion, texts in UTF-8 as the dialog gives them.
    static TReplaySearchRec Criteria() {
        TReplaySearchRec rec;
        rec.UseGameType = rec.UseMapName = rec.UsePlatform = rec.UseComments = true;
        rec.UseRating = rec.UseLength = rec.UsePlayer = true;
        rec.GameType = 1;
        rec.MapName = std::string(1, ')');  // every map name is "(n)..."
        rec.Platform = {true, "1.16"};
        rec.Comments = "Gg 좋은 게임";
        rec.Rating = 3;
        rec.Length = 10 / 1440.0;
        rec.PlayerName = "이영호";
        return rec;
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_Decode100kTexts(benchmark::State& state) {
    Fixture& f = Shared();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& text : f.texts) bytes += DisplayText(text, *f.korean).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.texts.size()));
}
BENCHMARK(BM_Decode100kTexts)->Unit(benchmark::kMillisecond);

// The same with iconv opened and closed for every text, which the converter avoids.
void BM_Decode100kTextsOpeningEach(benchmark::State& state) {
    Fixture& f = Shared();
    std::string out;
    for (auto _ : state) {
        for (const std::string& text : f.texts) {
            iconv_t cd = iconv_open("UTF-8", "CP949");
            out.assign(text.size() * 3, '\0');
            char* src = const_cast<char*>(text.data());
            std::size_t srcLeft = text.size();
            char* dst = out.data();
            std::size_t dstLeft = out.size();
            iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            iconv_close(cd);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.texts.size()));
}
BENCHMARK(BM_Decode100kTextsOpeningEach)->Unit(benchmark::kMillisecond)->Iterations(1);

void ExpectLastRow(benchmark::State& state, const FindNextResult& r) {
    if (r.Position != kRows - 1) state.SkipWithError("wrong row found");
}

void BM_PlainLoopOnBytes(benchmark::State& state) {
    Fixture& f = Shared();
    TReplaySearchRec rec = Fixture::Criteria();
    rec.Platform.Version = Cp949(*f.korean, rec.Platform.Version);
    rec.Comments = Cp949(*f.korean, rec.Comments);
    rec.PlayerName = Cp949(*f.korean, rec.PlayerName);
    for (auto _ : state) ExpectLastRow(state, FindNext(f.catalogue, rec, std::nullopt));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_PlainLoopOnBytes)->Unit(benchmark::kMillisecond);

// The same catalogue held in UTF-8, searched over the bytes: the floor of any decoded search.
void BM_PlainLoopOnUtf8(benchmark::State& state) {
    Fixture& f = Shared();
    static Catalogue utf8;
    if (utf8.empty()) {
        DecodedTexts texts(f.catalogue, *f.korean);
        for (std::size_t i = 0; i < f.catalogue.size(); ++i) {
            const EntryTexts t = texts.Texts(i);
            TReplayEntry e = f.catalogue.Entry(i);
            e.FileName = t.FileName;
            e.Map = t.Map;
            e.Comments = t.Comments;
            e.Platform.Version = t.Version;
            for (int k = 0; k < kTeamSlots; ++k) {
                e.Winners[k].Name = t.Winners[k];
                e.Losers[k].Name = t.Losers[k];
            }
            utf8.AppendEntry() = std::move(e);
        }
    }
    const TReplaySearchRec rec = Fixture::Criteria();
    for (auto _ : state) ExpectLastRow(state, FindNext(utf8, rec, std::nullopt));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_PlainLoopOnUtf8)->Unit(benchmark::kMillisecond);

void BM_FindNextDecodedWarm(benchmark::State& state) {
    Fixture& f = Shared();
    const TReplaySearchRec rec = Fixture::Criteria();
    const std::size_t heapBefore = mallinfo2().uordblks;
    DecodedTexts texts(f.catalogue, *f.korean);
    ExpectLastRow(state, FindNext(texts, rec, std::nullopt));
    const std::size_t heapAfter = mallinfo2().uordblks;
    for (auto _ : state) ExpectLastRow(state, FindNext(texts, rec, std::nullopt));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
    state.counters["cache_bytes_per_row"] =
        static_cast<double>(heapAfter - heapBefore) / static_cast<double>(kRows);
}
BENCHMARK(BM_FindNextDecodedWarm)->Unit(benchmark::kMillisecond);

// Opening a converter builds its decoding tables; it happens at start and on a change of code
// page.
void BM_OpenCodePage(benchmark::State& state) {
    const auto number = static_cast<CodePageNumber>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(platform::OpenCodePage(number));
}
BENCHMARK(BM_OpenCodePage)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("cp")
    ->Arg(1252)
    ->Arg(1258)
    ->Arg(874)
    ->Arg(932)
    ->Arg(936)
    ->Arg(949)
    ->Arg(950);

void BM_FindNextDecodedCold(benchmark::State& state) {
    Fixture& f = Shared();
    const TReplaySearchRec rec = Fixture::Criteria();
    DecodedTexts texts(f.catalogue, *f.korean);
    for (auto _ : state) {
        texts.SetConverter(*f.korean);  // forgets every row
        ExpectLastRow(state, FindNext(texts, rec, std::nullopt));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_FindNextDecodedCold)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
