// The filter as the user meets it: 100,000 generated entries in the main window, 1920 by 1080,
// on the offscreen platform. Each query is typed a character at a time and then taken back; each
// keystroke is timed from the text to the painted list: parse, match every row, the proxy's
// new mapping, the count in the status bar and a repaint of the list.
// Goal: every keystroke under 30 ms.
#include <QApplication>
#include <QStatusBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "search/ListFilterModel.h"
#include "support/CatalogueGenerator.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

constexpr std::size_t kRows = 100'000;

const char* const kQueries[] = {
    "temple", "p:storm map:temple rating>=5", "zvt temple -gg length>20m",
    "\"nothing like this\"", "date>=2004-01 -bw", "foo:x map:lost",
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
    QTemporaryDir folder;
    QtPrompter prompter;  // nothing in the run asks
    TMainForm::Services services;
    services.prompter = &prompter;
    services.catalogueFolder = folder.path().toStdString() + "/";
    services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
    services.animate = false;
    TMainForm form(std::move(services));
    form.resize(1920, 1080);
    form.show();
    bench::CatalogueGenerator(17).Fill(form.catalogue(), kRows);
    QCoreApplication::processEvents();

    const auto keystroke = [&form](const std::string& text) {
        const auto start = std::chrono::steady_clock::now();
        form.FilterChanged(QString::fromStdString(text));
        form.ReplayList->viewport()->repaint();
        QCoreApplication::processEvents();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    keystroke("warm up");
    keystroke("");

    std::vector<double> all;
    std::printf("%-32s %8s %8s %8s %10s\n", "query (typed, then erased)", "median", "p90", "max",
                "shown");
    for (const char* query : kQueries) {
        const std::string text = query;
        std::vector<double> times;
        for (int round = 0; round < 3; ++round) {
            for (std::size_t n = 1; n <= text.size(); ++n) times.push_back(keystroke(text.substr(0, n)));
            for (std::size_t n = text.size(); n-- > 0;) times.push_back(keystroke(text.substr(0, n)));
        }
        keystroke(text);
        const std::size_t shown = form.Filter->ShownCount();
        keystroke("");
        std::printf("%-32s %6.2fms %6.2fms %6.2fms %10zu\n", query, Percentile(times, 0.5),
                    Percentile(times, 0.9), *std::max_element(times.begin(), times.end()), shown);
        all.insert(all.end(), times.begin(), times.end());
    }
    std::printf("%-32s %6.2fms %6.2fms %6.2fms   (%zu keystrokes over %zu entries)\n", "all",
                Percentile(all, 0.5), Percentile(all, 0.9), *std::max_element(all.begin(), all.end()),
                all.size(), kRows);
    return 0;
}
