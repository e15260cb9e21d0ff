// Start-up to the first complete paint of the main window with a catalogue of 100,000 entries:
// the window is created (which loads Replays.dat), shown, and the clock stops when the list
// reports its first finished paint. Goal: under 1 second. Median of several starts.
// Run on demand: build/release/bench/startup_bench [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/MainForm.h"
#include "desktop/Prompter.h"
#include "platform/AtomicFileWriter.h"
#include "support/CatalogueGenerator.h"
#include "view/ReplayListView.h"

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "tallowin-startup-bench";
    fs::create_directories(folder);
    const std::string file = (folder / "Replays.dat").string();
    tallowin::bench::WriteCatalogueFile(file, 100000, 1, tallowin::platform::SystemFileWriter());
    std::printf("catalogue: %.1f MB, 100000 entries\n", fs::file_size(file) / 1e6);

    std::vector<double> millis;
    for (int run = 0; run < runs; ++run) {
        tallowin::QtPrompter prompter;
        tallowin::TMainForm::Services services;
        services.prompter = &prompter;
        services.catalogueFolder = folder.string() + "/";
        services.animate = false;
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
        millis.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (window.catalogue().size() != 100000) std::printf("catalogue not loaded!\n");
        window.hide();
    }
    std::sort(millis.begin(), millis.end());
    std::printf("start-up to first paint: median %.0f ms (min %.0f, max %.0f, %d runs)\n",
                millis[millis.size() / 2], millis.front(), millis.back(), runs);
    fs::remove_all(folder);
    return 0;
}
