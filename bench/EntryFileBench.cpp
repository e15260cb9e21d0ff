// Export and import of 10,000 entries against writing and reading the same bytes: the entry
// file's own work (relative names, value forms, parsing, appending rows) should cost little
// next to the file transfer itself. Export is measured with a plain writer (no flush to disk,
// the strict comparison) and with the program's atomic writer; import with the file in the page
// cache (the strict comparison) and dropped from it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/DateTime.h"
#include "catalogue/EntryFile.h"
#include "platform/AtomicFileWriter.h"

namespace tallowin {
namespace {

constexpr std::size_t kEntries = 10'000;

// Writes the bytes in place, as a plain copy of a file would.
class PlainWriter final : public AtomicFileWriter {
public:
    void ReplaceWith(const std::string& path,
                     const std::function<void(ByteSink&)>& produce) override {
        struct Sink final : ByteSink {
            std::FILE* file;
            const std::string& path;
            Sink(std::FILE* f, const std::string& p) : file(f), path(p) {}
            void Write(std::string_view bytes) override {
                if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                    throw WriteError(path);
                }
            }
        };
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) throw WriteError(path);
        Sink sink(file, path);
        produce(sink);
        if (std::fclose(file) != 0) throw WriteError(path);
    }
};

struct Fixture {
    std::string folder;
    std::string entryFile;
    Catalogue catalogue;
    std::vector<std::size_t> rows;
    std::string bytes;

    Fixture() {
        folder = (std::filesystem::temp_directory_path() / "tallowin-entryfile-bench").string();
        std::filesystem::create_directories(folder);
        entryFile = folder + "/exchange.rif";
        const std::size_t first = catalogue.AppendMany(kEntries);
        for (std::size_t i = first; i < catalogue.size(); ++i) {
            TReplayEntry& e = catalogue.Entry(i);
            const std::string n = std::to_string(i);
            e.FileName = folder + (i % 3 == 0 ? "/Reps/" : "/../games/season " + n + "/") +
                         "replay " + n + ".rep";
            e.Map = "(4)The Lost Temple " + n;
            e.Comments = "good game, watch the rush at 12 minutes " + n;
            e.FileDate = 37230 + static_cast<double>(i % 3000);
            e.FileSize = static_cast<std::int32_t>(40'000 + i);
            e.GameType = static_cast<std::int32_t>(i % 4);
            e.Rating = static_cast<std::int32_t>(i % 11);
            e.Length = static_cast<double>(i % 3600) / 86400.0;
            e.Platform = {i % 2 == 0, "1.08b"};
            for (int s = 0; s < 4; ++s) {
                e.Winners[static_cast<unsigned>(s)] = {"Winner" + n,
                                                       static_cast<std::uint8_t>(s % 3)};
                e.Losers[static_cast<unsigned>(s)] = {"Loser" + n,
                                                      static_cast<std::uint8_t>(s % 3)};
            }
            rows.push_back(i);
        }
        bytes = EntryFileText(entryFile, catalogue, rows);
        PlainWriter().Replace(entryFile, bytes);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Report(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["entries"] = kEntries;
}

void BM_ExportPlain(benchmark::State& state) {
    Fixture& f = Shared();
    PlainWriter writer;
    for (auto _ : state) ExportEntries(f.entryFile + ".out", f.catalogue, f.rows, writer);
    Report(state, f.bytes.size());
}
BENCHMARK(BM_ExportPlain)->Unit(benchmark::kMillisecond);

// The text alone, without a file: what export adds to the writing.
void BM_ExportTextOnly(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EntryFileText(f.entryFile + ".out", f.catalogue, f.rows));
    }
    Report(state, f.bytes.size());
}
BENCHMARK(BM_ExportTextOnly)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesPlain(benchmark::State& state) {
    Fixture& f = Shared();
    PlainWriter writer;
    for (auto _ : state) writer.Replace(f.entryFile + ".out", f.bytes);
    Report(state, f.bytes.size());
}
BENCHMARK(BM_WriteSameBytesPlain)->Unit(benchmark::kMillisecond);

void BM_ExportAtomic(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        ExportEntries(f.entryFile + ".out", f.catalogue, f.rows, platform::SystemFileWriter());
    }
    Report(state, f.bytes.size());
}
BENCHMARK(BM_ExportAtomic)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesAtomic(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) platform::SystemFileWriter().Replace(f.entryFile + ".out", f.bytes);
    Report(state, f.bytes.size());
}
BENCHMARK(BM_WriteSameBytesAtomic)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
    Fixture& f = Shared();
    Catalogue into;
    for (auto _ : state) {
        const std::size_t n = ImportEntries(f.entryFile, into).Added;
        if (n != kEntries) state.SkipWithError("wrong number of entries");
        state.PauseTiming();
        into.Clear();
        state.ResumeTiming();
    }
    Report(state, f.bytes.size());
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytes(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        const auto text = ReadWholeFile(f.entryFile);
        if (!text || text->size() != f.bytes.size()) state.SkipWithError("short read");
        benchmark::DoNotOptimize(text);
    }
    Report(state, f.bytes.size());
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond);

// Cold: the file's pages dropped from the page cache before each run, so that the bytes come
// from the disk, as for a file that has not been read since it was written some time ago.
void DropFromCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);  // only clean pages can be dropped
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void BM_ImportCold(benchmark::State& state) {
    Fixture& f = Shared();
    Catalogue into;
    for (auto _ : state) {
        state.PauseTiming();
        into.Clear();
        DropFromCache(f.entryFile);
        state.ResumeTiming();
        if (ImportEntries(f.entryFile, into).Added != kEntries) state.SkipWithError("wrong count");
    }
    Report(state, f.bytes.size());
}
BENCHMARK(BM_ImportCold)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytesCold(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        DropFromCache(f.entryFile);
        state.ResumeTiming();
        const auto text = ReadWholeFile(f.entryFile);
        if (!text || text->size() != f.bytes.size()) state.SkipWithError("short read");
        benchmark::DoNotOptimize(text);
    }
    Report(state, f.bytes.size());
}
BENCHMARK(BM_ReadSameBytesCold)->Unit(benchmark::kMillisecond);

// The plainest text reader: every line of the same file into a string.
void BM_ReadSameLines(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        std::ifstream in(f.entryFile, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    Report(state, f.bytes.size());
}
BENCHMARK(BM_ReadSameLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
