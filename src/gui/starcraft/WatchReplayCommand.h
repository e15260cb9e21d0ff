#pragma once

#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "catalogue/FileIo.h"
#include "catalogue/WatchReplaySettings.h"
#include "starcraft/StarcraftCommands.h"
#include "starcraft/WatchReplayRules.h"

class QSettings;

namespace tallowin {

// The replay to watch and what the choice of its version goes by.
struct WatchRequest {
    std::string Replay;         // the entry's file name as stored (a Windows name is found in Wine)
    std::string PlatformText;   // the entry's version text
    std::string CatalogueFile;  // where the versions are read
    WatchReplaySettings Settings;
    QPoint MenuAt;  // where the versions are offered when the program cannot tell
};

// Watches a replay in the version it needs: chooses the version (asking when it cannot tell),
// switches to it as the versions menu does, copies the replay into the install's
// "Maps/Replays" under the settings' name (never over a file that `written` does not show to
// be the program's own; a number is added instead) and starts the game without ending the
// program. A missing replay file stops it before anything happens. `written` gets the copy
// made. Returns the status bar's report: which file to open in the game; empty when it stopped.
QString WatchReplay(const StarcraftContext& context, const WatchRequest& request,
                    std::vector<WrittenCopy>& written, AtomicFileWriter& writer);

// The copies written earlier, as the user's settings keep them.
std::vector<WrittenCopy> ReadWrittenCopies(QSettings& settings);
void StoreWrittenCopies(QSettings& settings, const std::vector<WrittenCopy>& written);

}  // namespace tallowin
