#pragma once

#include <QList>
#include <functional>
#include <string>

#include "desktop/GameLauncher.h"
#include "desktop/Prompter.h"
#include "platform/WineRegistry.h"
#include "starcraft/VersionValue.h"

class QAction;
class QMenu;
class QWidget;

namespace tallowin {

// Replaces the items of the versions menu with one per version of the catalogue file, in file
// order: "Switch To "name"", with the folder and the registry file as tooltip. Returns the new
// items for the caller to connect.
QList<QAction*> FillVersionsMenu(QMenu& menu, const std::string& catalogueFile);

// The folder and registry file an item of the versions menu stands for, as the file held them
// when the menu was built.
VersionLocation VersionOfItem(const QAction& item);
// The name of the version an item of the versions menu stands for.
QString VersionNameOfItem(const QAction& item);

// What switching versions and running the game work with.
struct StarcraftContext {
    QWidget* window = nullptr;  // owner of the message boxes; hidden by RunStarcraft
    Prompter* prompter = nullptr;
    platform::GameLauncher* launcher = nullptr;
    platform::StarCraftInstall install;  // Path is the install folder, ending in a separator
};

// The reason why nothing can be done, or empty: no installation, or no way to start programs
// in it (asked only when `needsLauncher`: the merge needs it only for a registry file).
QString StarcraftObstacle(const StarcraftContext& context, bool needsLauncher);
// Why the game cannot be started from the install folder: no "Starcraft.exe" there, in any
// case of its name, or one that is no readable Windows program. Empty when it can.
QString GameProgramProblem(const StarcraftContext& context);

enum class SwitchOutcome { NotSwitched, Switched, SwitchedWithErrors };

// After the user confirms: copies the version's files over the install folder and has its
// registry file merged. A missing folder or registry file is skipped without a word; files
// that could not be copied are listed in one message afterwards.
SwitchOutcome SwitchVersion(const StarcraftContext& context, const VersionLocation& version);

struct RunHooks {
    // Saves the catalogue as closing the window does; false (the error shown) when it failed.
    std::function<bool()> save;
    // Ends the program.
    std::function<void()> quit;
    // The game did not start after the save: the window shows again and goes on.
    std::function<void()> stay;
    // Fade the window out before hiding it (never on a platform without a screen).
    bool animate = true;
};

// Saves the catalogue, hides the window, starts the game and ends the program. Nothing of this
// happens when there is no game to start (no "Starcraft.exe" in the install folder, in any case
// of its name, or one that is no readable Windows program) or the save failed.
void RunStarcraft(const StarcraftContext& context, const RunHooks& hooks);

}  // namespace tallowin
