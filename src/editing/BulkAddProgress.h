#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <chrono>
#include <cstddef>
#include <string>

namespace tallowin {

// Keeps the window alive during a long bulk add and offers to stop it. A folder tree of
// thousands of replays, or one on a slow network share, takes long enough that a frozen window
// with no way out looks like a hang. Nothing shows until the work has taken `delay`, so a quick
// walk passes without a flash of a dialog.
class BulkAddProgress final {
public:
    static constexpr std::chrono::milliseconds kDelay{400};

    explicit BulkAddProgress(QWidget* parent, std::chrono::milliseconds delay = kDelay);

    // Before each folder of the walk is read. False once the user has cancelled.
    bool Folder(const std::string& folder);
    // While the files found are added, `done` of `total`. False once the user has cancelled.
    bool Files(std::size_t done, std::size_t total);

    QProgressDialog& Dialog() { return dialog_; }

private:
    bool Tick();

    QProgressDialog dialog_;
    QElapsedTimer clock_;
    std::chrono::milliseconds delay_;
};

}  // namespace tallowin
