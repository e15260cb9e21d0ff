/*
 * Carries out the main window's StarCraft commands: checking that the game can be started, filling
 * and reading the versions menu, switching version files and starting the game. Each command
 * reports problems through the context's prompter over its window. RunStarcraft checks, saves
 * through the hooks, fades the window when it can and only then starts the game; StartGameAndQuit
 * either quits through the hooks or brings the window back with an error. Each versions menu item
 * carries its folder, registry file and name in its data, which VersionOfItem and
 * VersionNameOfItem read back.
 */
#include "starcraft/StarcraftCommands.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPropertyAnimation>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include "catalogue/CatalogueFile.h"
#include "platform/FileCopy.h"
#include "platform/FileInfo.h"
#include "platform/EntryPaths.h"
#include "platform/FolderWalk.h"
#include "platform/ProgramFile.h"
#include "starcraft/VersionSwitch.h"
#include "view/QtText.h"
#include "view/Screen.h"

namespace tallowin {
namespace {

// The length of the window's fade before the game starts, and the width an empty versions menu
// opens with.
constexpr int kHideAnimationMs = 250;
constexpr int kEmptyMenuWidth = 120;

void ShowError(const StarcraftContext& context, const QString& text) {
    ShowErrorBox(*context.prompter, context.window, text);
}

void StartGameAndQuit(const StarcraftContext& context, const RunHooks& hooks) {
    QWidget* window = context.window;
    window->hide();
    // The window is hidden before the launch; if the launch fails, the opacity and enabled state
    // that a fade set to 0 and false are undone and the window is shown again before the error.
    if (context.launcher->StartGame(context.install)) {
        hooks.quit();
        return;
    }
    window->setWindowOpacity(1.0);
    window->setEnabled(true);
    window->show();
    if (hooks.stay) hooks.stay();
    ShowError(context, QStringLiteral("StarCraft could not be started from [%1]")
                           .arg(ToQString(context.install.Path)));
}

// Qt gives a menu without items no size at all: it would open as nothing while its button
// stays pressed. With no versions the menu opens empty instead, the height of one blank item.
void OpenEvenWhenEmpty(QMenu& menu) {
    const QStyle* style = menu.style();
    QStyleOptionMenuItem blank;
    blank.initFrom(&menu);
    const QSize text(0, menu.fontMetrics().height());
    // The height the style gives one menu item whose text is a blank line in the menu's font; the
    // frame adds the panel width and the vertical margin, counted once above and once below.
    const int item = style->sizeFromContents(QStyle::CT_MenuItem, &blank, text, &menu).height();
    const int frame = style->pixelMetric(QStyle::PM_MenuPanelWidth, &blank, &menu) +
                      style->pixelMetric(QStyle::PM_MenuVMargin, &blank, &menu);
    // Only a minimum, so a menu with items is still as large as its items need.
    menu.setMinimumSize(kEmptyMenuWidth, item + 2 * frame);
}

}  // namespace

QString StarcraftObstacle(const StarcraftContext& context, bool needsLauncher) {
    // An empty install path is always an obstacle; otherwise the launcher's answer counts only
    // when the command needs the launcher. Callers treat an empty result as no obstacle.
    if (context.install.Path.empty()) return QStringLiteral("no StarCraft installation was found");
    return needsLauncher ? context.launcher->Unavailable() : QString();
}

QString GameProgramProblem(const StarcraftContext& context) {
    // Both the presence of the game file and whether it reads as a Windows program are checked; an
    // empty result means neither failed.
    const std::string program = platform::FindFile(context.install.Path, platform::kGameFileName);
    if (program.empty())
        return QStringLiteral("StarCraft cannot be started from [%1]")
            .arg(ToQString(context.install.Path));
    if (!platform::IsWindowsProgram(program))
        return QStringLiteral(
                   "StarCraft cannot be started: [%1] is not a Windows program that "
                   "can be read")
            .arg(ToQString(program));
    return {};
}

QList<QAction*> FillVersionsMenu(QMenu& menu, const std::string& catalogueFile) {
    // Drops the previous items; those the menu owns and no other widget shows are deleted, so a
    // list returned earlier must not be used after a refill.
    menu.clear();
    OpenEvenWhenEmpty(menu);
    QList<QAction*> items;
    for (const std::string& name : ReadVersionNames(catalogueFile)) {
        const VersionLocation version = SplitVersionValue(ReadVersionValue(catalogueFile, name));
        QString caption = QStringLiteral("Switch To \"%1\"").arg(ToQString(name));
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));  // an "&" is no mnemonic here
        auto* item = new QAction(caption, &menu);
        item->setToolTip(ToQString(version.Folder) + QLatin1Char('\n') +
                         ToQString(version.RegistryFile));
        // The bytes themselves, so a path no decoding shows faithfully still names its file.
        item->setData(QVariantList{QByteArray::fromStdString(version.Folder),
                                   QByteArray::fromStdString(version.RegistryFile),
                                   ToQString(name)});
        menu.addAction(item);
        items.append(item);
    }
    return items;
}

VersionLocation VersionOfItem(const QAction& item) {
    const QVariantList parts = item.data().toList();
    // Data that is not the three-part list from FillVersionsMenu gives an empty location, and an
    // empty name below.
    if (parts.size() != 3) return {};
    return {parts[0].toByteArray().toStdString(), parts[1].toByteArray().toStdString()};
}

QString VersionNameOfItem(const QAction& item) {
    const QVariantList parts = item.data().toList();
    return parts.size() == 3 ? parts[2].toString() : QString();
}

SwitchOutcome SwitchVersion(const StarcraftContext& context, const VersionLocation& written) {
    // Versions set up on Windows name "C:\..." folders; they are found through the Wine prefix.
    const VersionLocation version{platform::LocalEntryPath(written.Folder),
                                  platform::LocalEntryPath(written.RegistryFile)};
    // The folder gets a trailing separator before the copy and the confirmation text use it.
    const std::string folder = WithTrailingSeparator(version.Folder);
    const std::string& target = context.install.Path;
    // The launcher is needed only when there is a registry file to merge; without one, only a
    // missing installation stops the switch.
    if (const QString obstacle =
            StarcraftObstacle(context, platform::IsExistingRegularFile(version.RegistryFile));
        !obstacle.isEmpty()) {
        ShowError(context, QStringLiteral("The version cannot be switched: ") + obstacle);
        return SwitchOutcome::NotSwitched;
    }
    // Nothing is changed before the user confirms; Yes is the default button.
    const auto answer = context.prompter->Message(
        context.window, Prompter::Icon::Warning, QStringLiteral("Warning"),
        ToQString(SwitchConfirmationText(folder, version.RegistryFile, target)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) return SwitchOutcome::NotSwitched;

    // Copy and merge failures are gathered into one error box, and a partial switch returns
    // SwitchedWithErrors rather than NotSwitched.
    QStringList problems;
    if (const auto failures = CopyVersionFiles(folder, target, platform::CopyFileReplacing); !failures.empty())
        problems << ToQString(CopyFailureText(failures, target));
    if (platform::IsExistingRegularFile(version.RegistryFile) &&
        !context.launcher->MergeRegistryFile(context.install, version.RegistryFile)) {
        problems << QStringLiteral("The registry file [%1] could not be handed over for merging.")
                        .arg(ToQString(version.RegistryFile));
    }
    if (problems.isEmpty()) return SwitchOutcome::Switched;
    ShowError(context, problems.join(QStringLiteral("\n\n")));
    return SwitchOutcome::SwitchedWithErrors;
}

void RunStarcraft(const StarcraftContext& context, const RunHooks& hooks) {
    if (const QString obstacle = StarcraftObstacle(context, true); !obstacle.isEmpty()) {
        ShowError(context, QStringLiteral("StarCraft cannot be started: ") + obstacle);
        return;
    }
    // Once saved and ended, nothing could tell the user that the game never came up.
    if (const QString problem = GameProgramProblem(context); !problem.isEmpty()) {
        ShowError(context, problem);
        return;
    }
    // A failed save stops the run before anything else changes.
    if (!hooks.save()) return;
    // Without the animation hook or a screen, the game starts at once.
    if (!hooks.animate || !HasScreen()) {
        StartGameAndQuit(context, hooks);
        return;
    }
    // The catalogue is saved: nothing may change it while the window fades.
    context.window->setEnabled(false);
    // A child of the window that deletes itself when stopped; it fades from the current opacity to
    // 0 on a cubic ease-in.
    auto* fade = new QPropertyAnimation(context.window, "windowOpacity", context.window);
    fade->setDuration(kHideAnimationMs);
    fade->setStartValue(context.window->windowOpacity());
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InCubic);
    // The lambda holds copies of context and hooks, because this function returns long before the
    // fade ends.
    QObject::connect(fade, &QPropertyAnimation::finished, context.window,
                     [context, hooks] { StartGameAndQuit(context, hooks); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace tallowin
