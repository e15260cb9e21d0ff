#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "app/MainForm.h"
#include "editing/WatchCommands.h"
#include "platform/WineRegistry.h"

namespace tallowin {

// Watching replay folders: new replays join the catalogue as they are written.

void TMainForm::ApplyWatchSettings(WatchStart start) {
    StopWatching();
    const WatchSettings& settings = Settings.Watch;
    if (!settings.Watch || settings.Folders.empty()) return;
    WatchSession::Context context{catalogue_,
                                  [this] { return Settings.ReadReplayFacts; },
                                  [this](const QString& text) { ShowStatus(text); },
                                  fileWriter(),
                                  services_.watchLimit};
    context.guard = [this](const std::function<void()>& work) { Guarded(work); };
    if (start == WatchStart::AfterLoad) {
        std::error_code error;
        const auto saved = std::filesystem::last_write_time(CatalogueFilePath(), error);
        if (!error) context.startAfter = saved;
    } else if (start == WatchStart::Resume) {
        context.startAfter = watchFinishedAt_;
    }
    watch_ = new WatchSession(settings, std::move(context), this);
    // After the window is up: the folders may hold many files.
    QTimer::singleShot(0, watch_,
                       [this, session = watch_] { Guarded([session] { session->Start(); }); });
}

void TMainForm::StopWatching() { delete std::exchange(watch_, nullptr); }

void TMainForm::FinishWatching() {
    if (!watch_) return;
    watchFinishedAt_ = std::filesystem::file_time_type::clock::now();
    // Stopped before the replays that came are added: whatever fails there, nothing is left
    // watching a window that closes.
    const std::unique_ptr<WatchSession> session(std::exchange(watch_, nullptr));
    session->Finish();
}

void TMainForm::ResumeWatching() {
    if (!watch_) ApplyWatchSettings(WatchStart::Resume);
}

std::vector<std::string> TMainForm::OfferedWatchFolders() const {
    return platform::ExistingReplayFolders(SCPath, WinePrefix);
}

}  // namespace tallowin
