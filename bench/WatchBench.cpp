// Watching replay folders: how long from the last write of a new replay to its row in the
// catalogue; whether 1,000 replays written into a watched folder at once leave the event loop
// responsive (the longest gap between two ticks of a 5 ms timer) and arrive in order; and the
// CPU time used over an idle minute with a tree of watched folders.
// Run on demand: build/release/bench/watch_bench [idle seconds, default 60]
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Catalogue.h"
#include "editing/WatchCommands.h"
#include "platform/AtomicFileWriter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string SampleBytes() {
    std::ifstream in(fs::path(TALLOWIN_SAMPLE_REPLAYS_DIR) / "things.rep", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.empty()) bytes.assign(300'000, 'r');  // no samples: plain files, no facts
    return bytes;
}

void WriteReplay(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the event loop until `done` or `seconds` pass; the longest gap between two ticks of a
// 5 ms timer, in milliseconds. The tick also asks `done`.
template <typename Done>
double RunLoop(Done&& done, double seconds) {
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    Clock::time_point last = Clock::now();
    double longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, Ms(now - last));
        last = now;
        if (done()) loop.quit();
    });
    tick.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

// The event loop left to itself for `seconds`, nothing of the bench's own running.
void Idle(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

struct Session {
    tallowin::Catalogue catalogue;
    Clock::time_point lastAdded;
    std::unique_ptr<tallowin::WatchSession> watch;

    explicit Session(const fs::path& folder) {
        tallowin::WatchSettings settings{true, {folder.string()}, false};
        tallowin::WatchSession::Context context{
            catalogue, [] { return true; },
            [this](const QString&) { lastAdded = Clock::now(); },
            tallowin::platform::SystemFileWriter()};
        watch = std::make_unique<tallowin::WatchSession>(settings, std::move(context));
        watch->Start();
        RunLoop([] { return false; }, 0.1);
    }
};

void Latency(const fs::path& root, const std::string& bytes) {
    const fs::path folder = root / "latency";
    fs::create_directories(folder);
    Session session(folder);
    std::vector<double> delays;
    for (int i = 0; i < 10; ++i) {
        const std::size_t before = session.catalogue.size();
        Clock::time_point written;
        std::thread writer([&] {
            // Written in four pieces, as a game being saved.
            std::ofstream out(folder / ("game" + std::to_string(i) + ".rep"), std::ios::binary);
            const std::size_t step = bytes.size() / 4 + 1;
            for (std::size_t at = 0; at < bytes.size(); at += step) {
                out.write(bytes.data() + at, static_cast<std::streamsize>(std::min(step, bytes.size() - at)));
                out.flush();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            out.close();
            written = Clock::now();
        });
        RunLoop([&] { return session.catalogue.size() > before; }, 10);
        writer.join();
        delays.push_back(Ms(session.lastAdded - written));
    }
    std::sort(delays.begin(), delays.end());
    std::printf("last write -> row: median %.0f ms, worst %.0f ms (10 files)\n",
                delays[delays.size() / 2], delays.back());
}

void Burst(const fs::path& root, const std::string& bytes) {
    const fs::path folder = root / "burst";
    fs::create_directories(folder);
    Session session(folder);
    constexpr int kFiles = 1000;
    const auto start = Clock::now();
    std::thread writer([&] {
        for (int i = 0; i < kFiles; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%04d.rep", i);
            WriteReplay(folder / name, bytes);
        }
    });
    const double gap = RunLoop([&] { return session.catalogue.size() == kFiles; }, 120);
    writer.join();
    bool ordered = session.catalogue.size() == kFiles;
    for (std::size_t i = 1; ordered && i < session.catalogue.size(); ++i)
        ordered = session.catalogue.Entry(i - 1).FileName < session.catalogue.Entry(i).FileName;
    std::printf("1,000 replays at once: %zu added in %.0f ms, in order: %s, longest event-loop "
                "gap %.0f ms\n",
                session.catalogue.size(), Ms(Clock::now() - start), ordered ? "yes" : "no", gap);
}

double CpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec * 1e3 + r.ru_utime.tv_usec / 1e3 + r.ru_stime.tv_sec * 1e3 +
           r.ru_stime.tv_usec / 1e3;
}

void IdleCpu(const fs::path& root, double seconds) {
    const fs::path folder = root / "idle";
    for (int i = 0; i < 100; ++i) fs::create_directories(folder / ("season" + std::to_string(i)));
    Session session(folder);
    double before = CpuMs();
    Idle(seconds);
    std::printf("idle %.0f s watching 101 folders: %.1f ms CPU\n", seconds, CpuMs() - before);
    session.watch.reset();
    before = CpuMs();
    Idle(seconds);
    std::printf("idle %.0f s not watching:         %.1f ms CPU\n", seconds, CpuMs() - before);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 60;
    const fs::path root = fs::temp_directory_path() / ("tallowin-watch-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string bytes = SampleBytes();
    std::printf("replay of %zu bytes\n", bytes.size());
    Latency(root, bytes);
    Burst(root, bytes);
    IdleCpu(root, idleSeconds);
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
