// Painting the list: 100,000 entries in a 1920 by 1080 list, a full repaint and a page-down
// scroll with its repaint, rendered into an image on the offscreen platform.
// Goal: a full repaint under 16 ms (median).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <cstdlib>
#include <memory>

#include "ViewBenchCatalogue.h"
#include "catalogue/ColumnLayout.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

struct PaintedList {
    Catalogue catalogue;
    ReplayListModel model{catalogue};
    ReplayListView view;
    QImage image;

    PaintedList() {
        bench::FillCatalogue(catalogue, 100000);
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
    static PaintedList list;
    return list;
}

void BM_FullRepaint(benchmark::State& state) {
    PaintedList& list = List();
    list.view.verticalScrollBar()->setValue(0);
    for (auto _ : state) {
        list.Render();
        benchmark::DoNotOptimize(list.image.constBits());
    }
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

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_PageDownAndRepaint)->Unit(benchmark::kMillisecond)->Repetitions(10);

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
