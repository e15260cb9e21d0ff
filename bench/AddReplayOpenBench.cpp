// Opening the Add Replay dialog with a large maps folder: 20,000 map files in 400 folders (in
// the page cache), the dialog made and prepared as the Add command does, ten times in a row with
// one list of names, as the main window keeps it. Besides the time to the dialog it reports when
// the walk each dialog asks for has ended, which is when the list shows a map added meanwhile.
// Run on demand: build/release/bench/add_replay_open_bench [opens]
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editing/AddReplayForm.h"
#include "editing/MapNameList.h"
#include "desktop/Prompter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFolders = 400;
constexpr int kMapsPerFolder = 50;

void MakeMaps(const fs::path& starcraft) {
    for (int folder = 0; folder < kFolders; ++folder) {
        const fs::path dir = starcraft / "Maps" / ("pack " + std::to_string(folder));
        fs::create_directories(dir);
        for (int map = 0; map < kMapsPerFolder; ++map)
            std::ofstream(dir / ("(" + std::to_string(map % 8 + 1) + ")Map " + std::to_string(map) +
                                 (map % 2 ? ".scx" : ".scm")))
                << "m";
    }
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int opens = argc > 1 ? std::atoi(argv[1]) : 10;
    const fs::path starcraft = fs::temp_directory_path() / "tallowin-add-replay-open-bench";
    MakeMaps(starcraft);
    const std::string scPath = starcraft.string() + "/";
    tallowin::QtPrompter prompter;
    tallowin::MapNameList maps(scPath);

    for (int i = 0; i < opens; ++i) {
        const auto start = Clock::now();
        tallowin::TAddReplayForm form(maps, prompter);
        form.PrepareAdd();
        const double open = Seconds(start);
        const int shown = form.MapNameEdit->count();
        if (maps.Walking()) {
            QEventLoop loop;
            QObject::connect(&maps, &tallowin::MapNameList::walked, &loop, &QEventLoop::quit);
            loop.exec();
        }
        std::printf(
            "open %2d: %7.1f ms to the dialog (%5d names), %7.1f ms to the walk's end "
            "(%5d names)\n",
            i + 1, open * 1000, shown, Seconds(start) * 1000, form.MapNameEdit->count());
    }
    std::error_code ignored;
    fs::remove_all(starcraft, ignored);
    return 0;
}
