/*
 * Builds the main window for the window benchmarks, with a temporary catalogue folder and fixed
 * generated rows, and can time how long it takes to prepare its texts while idle; it also reads
 * the process's CPU time.
 */
#include "support/GeneratedWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <ctime>

#include "support/CatalogueGenerator.h"

namespace tallowin::bench {

GeneratedWindow::GeneratedWindow(std::size_t rows, QSize size,
                                 std::optional<CodePageNumber> userCodePage,
                                 bool waitUntilPrepared) {
    TMainForm::Services services;
    services.prompter = &prompter_;
    services.catalogueFolder = folder_.path().toStdString() + "/";
    services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
    services.animate = false;
    if (userCodePage) services.userCodePage = *userCodePage;
    form_ = std::make_unique<TMainForm>(std::move(services));
    form_->resize(size);
    form_->show();
    // The fixed seed gives every run the same rows.
    CatalogueGenerator(17).Fill(form_->catalogue(), rows);
    // The clock starts after the fill, so the time counts only the first paint and the idle
    // preparation.
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();  // the paint, which starts the preparation
    if (!waitUntilPrepared) return;
    while (form_->PreparingWhileIdle()) QCoreApplication::processEvents();
    // This stays 0 when the constructor does not wait.
    preparedMs_ = static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// `form_` is destroyed before `folder_`, since members are destroyed in reverse order, so the
// folder outlives the window.
GeneratedWindow::~GeneratedWindow() = default;

// Counts the CPU time of all threads of the process; for example, 2 s and 500000000 ns give 2500
// ms.
double ProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace tallowin::bench
