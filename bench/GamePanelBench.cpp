// The Game panel as the user meets it: the main window (offscreen, panel open) over a catalogue of
// 40-minute two-player replays, 300 actions per minute each (about 24,000 commands per game),
// made by the tests' replay builder. Each step moves the current row down the list and is timed
// from the new current row to the panel's `shown` signal (read off the GUI thread, then the
// tables and the chart filled). Meanwhile a 1 ms heartbeat timer measures the event loop: its
// largest gap is the longest time the list could not answer.
// Goals: every update within 100 ms; no gap of the event loop over 30 ms.
// Run on demand in a release build: build/release/bench/game_panel_bench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "desktop/Prompter.h"
#include "support/LongGames.h"
#include "view/GamePanel.h"
#include "view/ReplayListView.h"

namespace {

constexpr int kGames = 8;

double ThreadProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallowin;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    std::string catalogue = "[\xA9Settings\xA9]\r\n";
    std::uintmax_t bytes = 0;
    for (int game = 0; game < kGames; ++game) {
        const std::string path = bench::WriteLongGame(root, game);
        bytes += std::filesystem::file_size(path);
        catalogue.append("[").append(std::to_string(game)).append("]\r\nFileName=");
        catalogue.append(path).append("\r\n");
    }
    std::ofstream(root / "Replays.dat", std::ios::binary) << catalogue;
    std::printf("%d replays of 40 minutes, %d actions per player, %.0f KB each\n", kGames,
                bench::kLongGameActions, static_cast<double>(bytes) / kGames / 1024.0);

    QtPrompter prompter;  // nothing in the run asks
    TMainForm::Services services;
    services.prompter = &prompter;
    services.catalogueFolder = root.string() + "/";
    services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
    services.animate = false;
    TMainForm form(std::move(services));
    form.resize(1280, 900);
    form.show();
    QCoreApplication::processEvents();
    form.GamePanelBtn->click();
    QCoreApplication::processEvents();

    // The event loop's pulse: the longest time between two beats is the longest time the window
    // could not answer the user.
    QElapsedTimer beat;
    double gap = 0;
    // The same on the window thread's processor clock: what the gap would be on an idle machine,
    // when other work shares the processors (as it does while anything else builds).
    double beatProcessor = 0, processorGap = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        gap = std::max(gap, static_cast<double>(beat.nsecsElapsed()) / 1e6);
        beat.restart();
        const double now = ThreadProcessorMs();
        processorGap = std::max(processorGap, now - beatProcessor);
        beatProcessor = now;
    });

    std::vector<double> updates, gaps, processorGaps;
    QEventLoop loop;
    QObject::connect(form.Game, &GamePanel::shown, &loop, &QEventLoop::quit);
    const auto step = [&](int row) {
        QElapsedTimer clock;
        gap = processorGap = 0;
        beat.start();
        beatProcessor = ThreadProcessorMs();
        heartbeat.start();
        clock.start();
        form.ReplayList->selectionModel()->setCurrentIndex(
            form.ReplayList->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (form.Game->Busy()) loop.exec();
        const double update = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();  // the paint the new tables and chart asked for
        heartbeat.stop();
        updates.push_back(update);
        gaps.push_back(gap);
        processorGaps.push_back(processorGap);
    };
    step(kGames - 1);  // warm up: the first chart, fonts and the thread
    updates.clear();
    gaps.clear();
    processorGaps.clear();
    for (int round = 0; round < rounds; ++round)
        for (int row = 0; row < kGames; ++row) step(row);

    std::printf("%-34s %8s %8s %8s\n", "", "median", "p90", "max");
    std::printf("%-34s %8.1f %8.1f %8.1f   goal: at most 100 ms\n", "row to panel shown (ms)",
                Percentile(updates, 0.5), Percentile(updates, 0.9),
                *std::max_element(updates.begin(), updates.end()));
    std::printf("%-34s %8.1f %8.1f %8.1f   goal: at most 30 ms\n", "largest event-loop gap (ms)",
                Percentile(gaps, 0.5), Percentile(gaps, 0.9),
                *std::max_element(gaps.begin(), gaps.end()));
    std::printf("%-34s %8.1f %8.1f %8.1f   (the window thread's processor time)\n",
                "  the same, processor time (ms)", Percentile(processorGaps, 0.5),
                Percentile(processorGaps, 0.9),
                *std::max_element(processorGaps.begin(), processorGaps.end()));
    double load[3] = {};
    if (getloadavg(load, 3) > 0) std::printf("load average: %.2f\n", load[0]);
    return 0;
}
