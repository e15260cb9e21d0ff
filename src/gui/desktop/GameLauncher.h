#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "platform/WineRegistry.h"

namespace tallowin::platform {

// The game's program in its install folder.
inline constexpr const char* kGameFileName = "Starcraft.exe";

// Starts what the game needs from the system: merging a version's registry file and starting
// the game itself. Neither waits for the started program. On Windows this is the shell's open
// action and a process start of the quoted "Starcraft.exe"; here both run inside Wine.
class GameLauncher {
public:
    virtual ~GameLauncher() = default;

    // Why this system cannot start the game or merge a registry file, as a clause for a
    // message ("Wine is not installed ..."); empty when it can.
    virtual QString Unavailable() = 0;
    // Hands `registryFile` to the registry of `install`; false when nothing could be started.
    virtual bool MergeRegistryFile(const StarCraftInstall& install,
                                   const std::string& registryFile) = 0;
    // Starts "Starcraft.exe" of `install.Path`, with that folder as working folder.
    virtual bool StartGame(const StarCraftInstall& install) = 0;
};

// A program to start with its arguments: never a command line, so no shell ever parses a path.
struct ProcessCommand {
    QString Program;
    QStringList Arguments;
    QString WorkingFolder;  // empty: the caller's
    QString WinePrefix;     // empty: Wine's own default
};

// "wine regedit FILE" in the install's prefix.
ProcessCommand WineRegeditCommand(const QString& wine, const StarCraftInstall& install,
                                  const std::string& registryFile);
// "wine <install>/Starcraft.exe" from the install folder, in the install's prefix.
ProcessCommand WineGameCommand(const QString& wine, const StarCraftInstall& install);

// Starts the command without waiting; false when it could not be started.
bool StartDetached(const ProcessCommand& command);

class WineGameLauncher final : public GameLauncher {
public:
    QString Unavailable() override;
    bool MergeRegistryFile(const StarCraftInstall& install,
                           const std::string& registryFile) override;
    bool StartGame(const StarCraftInstall& install) override;

private:
    // The wine program found on the search path now, empty when there is none.
    static QString FindWine();
};

// The launcher of this system.
GameLauncher& SystemGameLauncher();

}  // namespace tallowin::platform
