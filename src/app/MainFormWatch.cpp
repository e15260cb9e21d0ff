/*
 * Starts and stops the session that watches replay folders. ApplyWatchSettings stops any old
 * session first and starts none when watching is off or no folder is set. Its callbacks read
 * Settings and call ShowStatus through this window each time they run.
 */
#include <QTimer>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/MainForm.h"
#include "editing/WatchCommands.h"
#include "platform/WatchSupport.h"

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
    if (start == WatchStart::AfterLoad) {
        std::error_code error;
        // If the catalogue file's time cannot be read, startAfter stays unset.
        const auto saved = std::filesystem::last_write_time(CatalogueFilePath(), error);
        if (!error) context.startAfter = saved;
    }
    watch_ = new WatchSession(settings, std::move(context), this);
    // After the window is up: the folders may hold many files.
    QTimer::singleShot(0, watch_, &WatchSession::Start);
}

// exchange clears watch_ before the delete; deleting null does nothing, so a call with no session
// has no effect.
void TMainForm::StopWatching() { delete std::exchange(watch_, nullptr); }

std::vector<std::string> TMainForm::OfferedWatchFolders() const {
    return platform::ExistingReplayFolders(SCPath, WinePrefix);
}

}  // namespace tallowin
