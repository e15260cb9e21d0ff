#include "editing/BulkAddProgress.h"

#include <QCoreApplication>

#include "view/QtText.h"

namespace tallowin {

BulkAddProgress::BulkAddProgress(QWidget* parent, std::chrono::milliseconds delay)
    : dialog_(std::make_unique<QProgressDialog>(parent)), delay_(delay) {
    dialog_->setWindowTitle(QStringLiteral("Adding replays"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setRange(0, 0);
    dialog_->setMinimumDuration(static_cast<int>(delay.count()));
    dialog_->setMinimumWidth(420);
    clock_.start();
}

bool BulkAddProgress::Folder(const std::string& folder) {
    if (!dialog_) return !cancelled_;
    dialog_->setLabelText(QStringLiteral("Reading %1").arg(ToQString(folder)));
    return Tick();
}

bool BulkAddProgress::Files(std::size_t done, std::size_t total) {
    if (!dialog_) return !cancelled_;
    dialog_->setLabelText(QStringLiteral("Adding %1 of %2 replays").arg(done).arg(total));
    dialog_->setMaximum(static_cast<int>(total));
    dialog_->setValue(static_cast<int>(done));
    return Tick();
}

void BulkAddProgress::Close() {
    if (!dialog_) return;
    cancelled_ = dialog_->wasCanceled();
    dialog_.reset();
}

bool BulkAddProgress::Tick() {
    if (!dialog_->isVisible() && clock_.elapsed() >= delay_.count()) dialog_->show();
    // While the modal dialog is up it blocks the other windows, so user input may be handled:
    // its Cancel button needs it. Before that, input waits, so no command can run in between.
    QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
    return !dialog_->wasCanceled();
}

}  // namespace tallowin
