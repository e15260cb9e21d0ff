// The Statistics window over 100,000 generated entries. Goals: the player table counted in at
// most 100 ms, one player's page in at most 50 ms, the window opened and painted (counted
// included) in at most 300 ms. Also shown: how long the list waits while the window takes its
// copy of the catalogue (the count itself runs on a thread of its own). Each figure is the
// median of several runs, with the fastest and slowest beside it; wall-clock times, so a machine
// busy with other work shows more, so the processor time of the whole process (both threads)
// is shown beside each: what the wall-clock time comes to on an idle machine, as the steps run
// one after the other.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <vector>

#include "app/MainForm.h"
#include "catalogue/CodePage.h"
#include "platform/CodePages.h"
#include "statistics/PlayerStatistics.h"
#include "statistics/StatisticsForm.h"
#include "support/GeneratedWindow.h"

namespace tallowin {
namespace {

constexpr std::size_t kRows = 100'000;

struct Times {
    std::vector<double> wall, processor;
};

double Median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void Report(const char* what, const Times& t, double goal) {
    const double median = Median(t.wall);
    std::printf(
        "%-40s median %7.1f ms (fastest %6.1f, slowest %6.1f), processor %6.1f ms; "
        "goal %4.0f ms %s\n",
        what, median, *std::min_element(t.wall.begin(), t.wall.end()),
        *std::max_element(t.wall.begin(), t.wall.end()), Median(t.processor), goal,
        median <= goal ? "met" : "MISSED");
}

Times Runs(int count, const std::function<void()>& run) {
    Times t;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        const double processor = bench::ProcessorMs();
        timer.start();
        run();
        t.wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        t.processor.push_back(bench::ProcessorMs() - processor);
    }
    return t;
}

}  // namespace
}  // namespace tallowin

int main(int argc, char** argv) {
    using namespace tallowin;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Texts that are not UTF-8 read as Korean, the costly case.
    bench::GeneratedWindow window(kRows, QSize(1600, 900), 949);
    TMainForm& form = window.form();

    std::vector<TReplayEntry> entries;
    for (std::size_t i = 0; i < form.catalogue().size(); ++i)
        entries.push_back(form.catalogue().Entry(i));
    const std::shared_ptr<CodePageConverter> converter = platform::OpenCodePage(949);
    const TextDecoder decode = [converter](std::string_view bytes) {
        return DisplayText(bytes, *converter);
    };
    const AliasGroups aliases = {{"Storm", "Storm2"}};

    PlayerStatistics st;
    Report("player table (count of 100,000 entries)",
           Runs(9, [&] { st = PlayerStatistics::Count(entries, decode, aliases); }), 100);
    std::size_t busiest = 0;
    for (std::size_t p = 0; p < st.Players().size(); ++p) {
        if (st.Players()[p].record.games > st.Players()[busiest].record.games) busiest = p;
    }
    std::printf("%zu players; the busiest has %d games\n", st.Players().size(),
                st.Players()[busiest].record.games);
    Report("one player's page (the busiest player)", Runs(21, [&] { (void)st.Page(busiest); }), 50);

    double copyMs = 0;
    const Times open = Runs(7, [&] {
        delete std::exchange(form.Statistics, nullptr);
        QElapsedTimer copy;
        copy.start();
        form.StatisticsBtnClick();
        copyMs = std::max(copyMs, static_cast<double>(copy.nsecsElapsed()) / 1e6);
        while (form.Statistics->Counting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        form.Statistics->repaint();
        QCoreApplication::processEvents();
    });
    Report("window opened, counted and painted", open, 300);
    std::printf("%-44s slowest  %8.1f ms\n", "the list waits while the window opens", copyMs);
    return 0;
}
