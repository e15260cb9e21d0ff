// Start-up to the first complete paint of the main window with a catalogue of 100,000 entries:
// the window is created (which loads Replays.dat), shown, and the clock stops when the list
// reports its first finished paint. Goal: under 1 second. Median of several starts.
//
// Each run starts the window twice, in turn: once as the program starts, and once with the
// preparation of the filter's and the code page's texts left out (Services::prepareWhileIdle),
// which is the floor of the start. Goal: the start at most 1.1 times that floor, that is,
// nothing the first paint does not need runs before it. After the first paint of the normal
// start, the texts are prepared while the window is idle: a 1 ms heartbeat timer measures the
// longest the event loop could not answer meanwhile. Goal: at most 16 ms.
// Run on demand: build/release/bench/startup_bench [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "desktop/Prompter.h"
#include "platform/AtomicFileWriter.h"
#include "support/CatalogueGenerator.h"
#include "view/ReplayListView.h"

namespace {

double ProcessorMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Start {
    double wall = 0, processor = 0;
    // Only when the texts are prepared after the paint: how long that took and the longest
    // gaps of the event loop meanwhile, on the wall clock and on the thread's processor clock.
    double prepared = 0, gap = 0, processorGap = 0;
};

Start StartWindow(const std::string& folder, bool prepare) {
    tallowin::QtPrompter prompter;
    tallowin::TMainForm::Services services;
    services.prompter = &prompter;
    services.catalogueFolder = folder;
    services.animate = false;
    services.prepareWhileIdle = prepare;
    Start start;
    const double processor = ProcessorMs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    tallowin::TMainForm window(std::move(services));
    QEventLoop loop;
    QObject::connect(window.ReplayList, &tallowin::ReplayListView::painted, &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    window.resize(1280, 800);
    window.show();
    loop.exec();
    start.wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    start.processor = ProcessorMs(CLOCK_PROCESS_CPUTIME_ID) - processor;
    if (window.catalogue().size() != 100000) std::printf("catalogue not loaded!\n");

    if (prepare) {
        QElapsedTimer beat;
        double beatProcessor = ProcessorMs(CLOCK_THREAD_CPUTIME_ID);
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            start.gap = std::max(start.gap, static_cast<double>(beat.nsecsElapsed()) / 1e6);
            beat.restart();
            const double now = ProcessorMs(CLOCK_THREAD_CPUTIME_ID);
            start.processorGap = std::max(start.processorGap, now - beatProcessor);
            beatProcessor = now;
            if (!window.PreparingWhileIdle()) loop.quit();
        });
        QElapsedTimer preparing;
        preparing.start();
        beat.start();
        heartbeat.start();
        loop.exec();
        start.prepared = static_cast<double>(preparing.nsecsElapsed()) / 1e6;
        if (window.PreparingWhileIdle()) std::printf("texts not prepared!\n");
    }
    window.hide();
    return start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Report(const char* what, const std::vector<double>& values, const char* unit) {
    std::printf("%-44s median %7.1f%s (min %.1f, max %.1f)\n", what, Median(values), unit,
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}

}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "tallowin-startup-bench";
    fs::create_directories(folder);
    const std::string file = (folder / "Replays.dat").string();
    tallowin::bench::WriteCatalogueFile(file, 100000, 1, tallowin::platform::SystemFileWriter());
    std::printf("catalogue: %.1f MB, 100000 entries, %d runs\n", fs::file_size(file) / 1e6, runs);

    std::vector<double> wall, processor, floorWall, floorProcessor, ratio, prepared, gaps,
        processorGaps;
    (void)StartWindow(folder.string() + "/", false);  // warm up: fonts, the file in the cache
    for (int run = 0; run < runs; ++run) {
        // In turn, so that a change of load on the machine falls on both alike.
        const Start floor = StartWindow(folder.string() + "/", false);
        const Start start = StartWindow(folder.string() + "/", true);
        floorWall.push_back(floor.wall);
        floorProcessor.push_back(floor.processor);
        wall.push_back(start.wall);
        processor.push_back(start.processor);
        ratio.push_back(start.wall / floor.wall);
        prepared.push_back(start.prepared);
        gaps.push_back(start.gap);
        processorGaps.push_back(start.processorGap);
    }
    Report("start-up to first paint, wall", wall, " ms");
    Report("  processor", processor, " ms");
    Report("without preparation, wall", floorWall, " ms");
    Report("  processor", floorProcessor, " ms");
    std::printf(
        "start-up / without preparation: %.2f (goal 1.1); of the medians: wall %.2f, "
        "processor %.2f\n",
        Median(ratio), Median(wall) / Median(floorWall),
        Median(processor) / Median(floorProcessor));
    Report("texts prepared after the first paint in", prepared, " ms");
    Report("largest event-loop gap meanwhile, wall", gaps, " ms");
    Report("  on the thread's processor clock", processorGaps, " ms");
    std::printf("goal: first paint under 1000 ms; event-loop gap at most 16 ms\n");
    double load[3] = {};
    if (getloadavg(load, 3) > 0) std::printf("load average: %.2f\n", load[0]);
    fs::remove_all(folder);
    return 0;
}
