// Painting the list: 100,000 entries in a 1920 by 1080 list, a full repaint and a page-down
// scroll with its repaint, rendered into an image on the offscreen platform.
// Goal: a full repaint under 16 ms (median), also when every text is CP949 (a Korean catalogue
// of the Windows program), read through the decoded-text cache: warm (the rows were painted
// before) and cold (every shown text decoded anew for the paint). A change of code page, which
// tells the view that every row changed, is timed apart: it happens once, not per paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <array>
#include <cstdlib>
#include <memory>

#include "catalogue/ColumnLayout.h"
#include "support/CatalogueGenerator.h"
#include "platform/CodePages.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// Every text of the catalogue in Korean, as CP949 bytes.
void MakeKorean(Catalogue& catalogue) {
    static const std::array<const char*, 8> kWords = {"투혼", "이영호", "이제동", "송병구",
                                                      "좋은", "경기",   "매크로", "역전승"};
    auto korean = platform::OpenCodePage(949);
    std::array<std::string, kWords.size()> words;
    for (std::size_t i = 0; i < kWords.size(); ++i) words[i] = korean->Encode(kWords[i]).value();
    std::size_t n = 0;
    const auto next = [&] { return words[n++ % words.size()]; };
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        TReplayEntry& e = catalogue.Entry(i);
        e.FileName = "C:\\Replays\\" + next() + " vs " + next() + ".rep";
        e.Map = next();
        e.Platform.Version = next();
        e.Comments.clear();
        for (int w = static_cast<int>(i % 12); w > 0; --w) e.Comments += next() + " ";
        for (std::size_t slot = 0; slot < 4; ++slot) {
            e.Winners[slot].Name = next();
            e.Losers[slot].Name = next();
        }
    }
    catalogue.NotifyAllChanged();
}

struct PaintedList {
    Catalogue catalogue;
    TextCodec texts;
    ReplayListModel model{texts};
    ReplayListView view;
    QImage image;

    explicit PaintedList(CodePageNumber codePage) : texts(catalogue, codePage) {
        bench::CatalogueGenerator(1).Fill(catalogue, 100000);
        if (codePage == 949) MakeKorean(catalogue);
        view.setModel(&model);
        view.resize(1920, 1080);
        // The designed widths, Map and Comments widened to fill the screen.
        for (int column = 0; column < kColumnCount; ++column)
            view.header()->resizeSection(column, kDesignedWidths[static_cast<unsigned>(column)]);
        view.header()->resizeSection(kColMap, 300);
        view.header()->resizeSection(kColComments, 1100);
        view.Delegate().SetStartColor(16758832);
        view.show();
        view.selectionModel()->select(model.index(3, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.setCurrentIndex(model.index(3, 0));
        image = QImage(view.viewport()->size(), QImage::Format_RGB32);
    }

    void Render() { view.viewport()->render(&image); }
};

PaintedList& List() {
    static PaintedList list(kWesternCodePage);
    return list;
}

PaintedList& KoreanList() {
    static PaintedList list(949);
    return list;
}

// Full repaints from the top, each after `before`.
template <typename Before>
void Repaints(benchmark::State& state, PaintedList& list, Before&& before) {
    list.view.verticalScrollBar()->setValue(0);
    for (auto _ : state) {
        before(list);
        list.Render();
        benchmark::DoNotOptimize(list.image.constBits());
    }
}

void BM_FullRepaint(benchmark::State& state) {
    Repaints(state, List(), [](PaintedList&) {});
}

void BM_PageDownAndRepaint(benchmark::State& state) {
    PaintedList& list = List();
    QScrollBar* bar = list.view.verticalScrollBar();
    bar->setValue(0);
    for (auto _ : state) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        if (bar->value() == bar->maximum()) bar->setValue(0);
        list.Render();
        benchmark::DoNotOptimize(list.image.constBits());
    }
}

void BM_FullRepaintCp949(benchmark::State& state) {
    Repaints(state, KoreanList(), [](PaintedList&) {});
}

// The paint decodes every row it shows: the cache forgets every row, the view hears nothing.
void BM_FullRepaintCp949Cold(benchmark::State& state) {
    Repaints(state, KoreanList(), [](PaintedList& list) { list.texts.Rows().Reset(); });
}

// What a change of code page costs once: every row told it changed, then the paint.
void BM_CodePageChangeAndRepaint(benchmark::State& state) {
    Repaints(state, KoreanList(), [](PaintedList& list) { list.catalogue.NotifyAllChanged(); });
}

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_PageDownAndRepaint)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_FullRepaintCp949)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_FullRepaintCp949Cold)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_CodePageChangeAndRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace tallowin

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
