// The filter as the user meets it: 100,000 generated entries in the main window, 1920 by 1080,
// on the offscreen platform. Each query is typed a character at a time and then taken back; each
// keystroke is timed from the text to the painted list: parse, match every row, the proxy's
// new mapping, the count in the status bar and a repaint of the list.
// Goal: every keystroke under 30 ms. The time of the whole process on the processor is shown
// beside the wall-clock time: on a machine shared with other work the two part. The slowest
// keystrokes follow, split into the filter (parse, match, the proxy's mapping and the list's
// layout of its rows), the event pass that follows (scroll bars, the count and, as a rule, the
// list's paint) and a paint that pass left for later, if any. The first keystroke of the session
// is shown on its own: it is typed once the window is idle after its first paint (what the
// window prepares then is done), and is the one that meets whatever was left to do.
#include <QApplication>
#include <QStatusBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "search/ListFilterModel.h"
#include "support/GeneratedWindow.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

constexpr std::size_t kRows = 100'000;

const char* const kQueries[] = {
    "temple", "p:storm map:temple rating>=5", "zvt temple -gg length>20m",
    "\"nothing like this\"", "date>=2004-01 -bw", "foo:x map:lost",
};

// Processor time of the three steps of one keystroke.
struct Steps {
    std::string text;
    double filter = 0, after = 0, paint = 0;
    double Total() const { return filter + after + paint; }
};

struct Times {
    std::vector<double> wall, processor;
    void Add(const Times& more) {
        wall.insert(wall.end(), more.wall.begin(), more.wall.end());
        processor.insert(processor.end(), more.processor.begin(), more.processor.end());
    }
};

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace
}  // namespace tallowin

int main(int argc, char** argv) {
    using namespace tallowin;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    bench::GeneratedWindow window(kRows, QSize(1920, 1080));
    TMainForm& form = window.form();

    // A keystroke whose list is painted twice (a paint that had to lay the rows out first asks
    // for another) is counted: it should not happen.
    int paints = 0;
    QObject::connect(form.ReplayList, &ReplayListView::painted, [&paints] { ++paints; });
    int doubles = 0;
    int late = 0;
    Times times;
    std::vector<Steps> steps;
    const auto keystroke = [&form, &times, &steps, &paints, &doubles, &late](const std::string& text) {
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = bench::ProcessorMs();
        form.FilterChanged(QString::fromStdString(text));
        const double filtered = bench::ProcessorMs();
        paints = 0;
        // What the keystroke posted (scroll bars, the count) and, as a rule, the list's paint.
        QCoreApplication::processEvents();
        const double laidOut = bench::ProcessorMs();
        // A paint the event pass left for later is made now, so that each keystroke is timed
        // to its painted list.
        if (paints == 0) {
            ++late;
            form.ReplayList->viewport()->repaint();
        }
        QCoreApplication::processEvents();
        doubles += paints > 1;
        const double end = bench::ProcessorMs();
        steps.push_back({text, filtered - startProcessor, laidOut - filtered, end - laidOut});
        times.processor.push_back(end - startProcessor);
        times.wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    };
    // The first character of the first query, as a user starts typing.
    keystroke(std::string(kQueries[0], 1));
    const Steps first = steps.front();
    const double firstWall = times.wall.front();
    keystroke("");
    steps.clear();
    late = doubles = 0;
    std::printf("texts prepared while idle after the fill in %.0f ms\n", window.PreparedMs());
    std::printf(
        "first keystroke \"%s\": wall %.2f ms, processor %.2f ms (filter %.2f, events "
        "%.2f, paint %.2f)%s\n\n",
        first.text.c_str(), firstWall, first.Total(), first.filter, first.after, first.paint,
        firstWall >= 30 ? "  over 30 ms" : "");

    const auto report = [](const char* name, const Times& t, const std::string& note) {
        std::printf("%-30s %6.2f %6.2f %6.2f   %6.2f %6.2f %6.2f  %s\n", name,
                    Percentile(t.wall, 0.5), Percentile(t.wall, 0.9),
                    *std::max_element(t.wall.begin(), t.wall.end()), Percentile(t.processor, 0.5),
                    Percentile(t.processor, 0.9),
                    *std::max_element(t.processor.begin(), t.processor.end()), note.c_str());
    };
    Times all;
    std::printf("%-30s %22s   %22s\n%-30s %6s %6s %6s   %6s %6s %6s  %s\n", "", "wall ms",
                "processor ms", "query (typed, then erased)", "median", "p90", "max", "median",
                "p90", "max", "shown");
    for (const char* query : kQueries) {
        const std::string text = query;
        times = {};
        for (int round = 0; round < 3; ++round) {
            for (std::size_t n = 1; n <= text.size(); ++n) keystroke(text.substr(0, n));
            for (std::size_t n = text.size(); n-- > 0;) keystroke(text.substr(0, n));
        }
        const Times typed = times;
        keystroke(text);
        const std::size_t shown = form.Filter->ShownCount();
        keystroke("");
        report(query, typed, std::to_string(shown));
        all.Add(typed);
    }
    report("all", all,
           std::to_string(all.wall.size()) + " keystrokes, " + std::to_string(kRows) + " entries");
    const auto over =
        std::count_if(all.wall.begin(), all.wall.end(), [](double ms) { return ms >= 30; });
    std::printf("keystrokes of 30 ms or more (wall): %td\n", over);

    std::printf("\nsteps, processor ms               median     p90     max\n");
    const auto step = [&steps](const char* name, double Steps::*part) {
        std::vector<double> values;
        for (const Steps& s : steps) values.push_back(s.*part);
        std::printf("%-33s %7.2f %7.2f %7.2f\n", name, Percentile(values, 0.5),
                    Percentile(values, 0.9), *std::max_element(values.begin(), values.end()));
    };
    step("filter", &Steps::filter);
    step("events", &Steps::after);
    step("paint", &Steps::paint);

    std::sort(steps.begin(), steps.end(),
              [](const Steps& a, const Steps& b) { return a.Total() > b.Total(); });
    std::printf(
        "\nslowest keystrokes, processor ms   filter  events   paint  (field after the key)\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(8, steps.size()); ++i)
        std::printf("%33.2f %7.2f %7.2f %7.2f  \"%s\"\n", steps[i].Total(), steps[i].filter,
                    steps[i].after, steps[i].paint, steps[i].text.c_str());
    std::printf("keystrokes whose list was painted twice: %d; painted after the event pass: %d\n",
                doubles, late);

    // A user who types at once, before the window has prepared its texts: the keystroke builds
    // what it needs itself.
    {
        bench::GeneratedWindow eager(kRows, QSize(1920, 1080), std::nullopt, false);
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = bench::ProcessorMs();
        eager.form().FilterChanged(QStringLiteral("t"));
        eager.form().ReplayList->viewport()->repaint();
        QCoreApplication::processEvents();
        std::printf(
            "\na keystroke typed before the texts are prepared: wall %.2f ms, processor "
            "%.2f ms, %zu rows shown\n",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count(),
            bench::ProcessorMs() - startProcessor, eager.form().Filter->ShownCount());
    }
    return 0;
}
