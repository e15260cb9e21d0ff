/*
 * Handles the settings dialog, the menu of StarCraft versions, switching versions, running the
 * game, watching the current row's replay and the about box. The versions section is read and
 * written in one file, the list file or, before the first save, the catalogue path. StoreSettings
 * writes the chosen settings first and only then updates Settings, the watch, the texts, the
 * colours and the menu. Each click handler runs its work inside Guarded.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <utility>

#include "about/AboutForm.h"
#include "about/LinkOpener.h"
#include "app/MainForm.h"
#include "catalogue/CodePageSettings.h"
#include "desktop/GameLauncher.h"
#include "starcraft/StarcraftCommands.h"
#include "starcraft/StarcraftSettingsForm.h"
#include "starcraft/WatchReplayCommand.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListView.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// Before the first save ListFileName is empty; the versions then live where that save will
// write, which keeps the versions section as it finds it.
std::string VersionsFile(const TMainForm& form) {
    return form.listFileName().empty() ? form.CatalogueFilePath() : form.listFileName();
}

}  // namespace

// StarCraft versions, running the game, settings and the about box.

void TMainForm::SettingsBtnClick() {
    Guarded([this] { ApplySettingsDialog(); });
}

void TMainForm::ApplySettingsDialog() {
    RunSettingsDialog(
        {VersionsFile(*this), SCPath, Settings.StartColor, Settings.EndColor,
         Settings.ReadReplayFacts, Settings.Watch, OfferedWatchFolders(), texts().CodePage(),
         Settings.WriteInCodePage, Settings.WatchReplay},
        prompter(),
        [this](const OtherOptions& options) {
            // Becomes true only once StoreSettings has returned; the dialog gets that result.
            bool stored = false;
            Guarded([&] {
                StoreSettings(options);
                stored = true;
            });
            return stored;
        },
        this);
}

void TMainForm::StoreSettings(const OtherOptions& options) {
    CatalogueSettings chosen = Settings;
    chosen.StartColor = options.Colors.Start;
    chosen.EndColor = options.Colors.End;
    chosen.ReadReplayFacts = options.ReadReplayFacts;
    chosen.Watch = options.Watch;
    chosen.CodePage = CodePageToStore(options.CodePage, UserCodePage());
    chosen.WriteInCodePage = options.WriteInCodePage;
    chosen.WatchReplay = options.WatchReplay;
    // Written before anything changes here, in one replacement of the file: a failed write
    // leaves the file and the window as they were.
    WriteSettingsChoices(VersionsFile(*this), chosen, options.Versions, fileWriter());
    // Compared before the move below, which leaves chosen empty and Settings new.
    const bool watchChanged = chosen.Watch != Settings.Watch;
    Settings = std::move(chosen);
    // The watch restarts only when its settings differ, so an unchanged watch keeps running.
    if (watchChanged) ApplyWatchSettings();
    ApplyTextSettings();  // a new code page refreshes every row
    ReplayList->Delegate().SetStartColor(Settings.StartColor);
    ReplayList->Delegate().SetEndColor(Settings.EndColor);
    // The menu is rebuilt because the dialog may have changed the versions.
    BuildSCMenu();
    ReplayList->viewport()->update();
}

void TMainForm::BuildSCMenu() {
    // Every item FillVersionsMenu returns is connected to MIClick.
    for (QAction* item : FillVersionsMenu(*VersionsMenu, VersionsFile(*this)))
        connect(item, &QAction::triggered, this, &TMainForm::MIClick);
}

void TMainForm::MIClick() {
    // Only an action can be the sender; anything else is ignored.
    const auto* item = qobject_cast<QAction*>(sender());
    if (!item) return;
    Guarded([this, item] { SwitchToVersionOf(*item); });
}

void TMainForm::SwitchToVersionOf(const QAction& item) {
    const SwitchOutcome outcome = SwitchVersion(
        {this, &prompter(), services_.gameLauncher, {SCPath, WinePrefix}}, VersionOfItem(item));
    const QString name = VersionNameOfItem(item);
    // Any other outcome leaves the status line as it is.
    if (outcome == SwitchOutcome::Switched) {
        ShowStatus(QStringLiteral("Switched to version %1").arg(name));
    } else if (outcome == SwitchOutcome::SwitchedWithErrors) {
        ShowStatus(QStringLiteral("Switched to version %1, with the errors shown").arg(name));
    }
}

void TMainForm::SCBtnClick() {
    Guarded([this] {
        RunHooks hooks;
        // Saving before the game runs goes through FormCloseQuery, so it follows the same path as
        // closing the window.
        hooks.save = [this] { return FormCloseQuery(); };
        hooks.quit = services_.quit;
        // The save stopped watching; the window that stays watches again.
        hooks.stay = [this] { Guarded([this] { ResumeWatching(); }); };
        hooks.animate = services_.animate;
        RunStarcraft({this, &prompter(), services_.gameLauncher, {SCPath, WinePrefix}}, hooks);
    });
}

void TMainForm::WatchBtnClick() {
    Guarded([this] {
        const std::optional<std::size_t> row = CurrentRow();
        if (!row) return;
        const TReplayEntry& entry = catalogue_.Entry(*row);
        const WatchRequest request{entry.FileName, entry.Platform.Version, VersionsFile(*this),
                                   Settings.WatchReplay,
                                   WatchBtn->mapToGlobal(QPoint(0, WatchBtn->height()))};
        const std::unique_ptr<QSettings> user = UserSettings();
        // Read before WatchReplay, which may add copies it writes; they are stored both on success
        // and on an error.
        std::vector<WrittenCopy> written = ReadWrittenCopies(*user);
        QString report;
        try {
            report = WatchReplay({this, &prompter(), services_.gameLauncher, {SCPath, WinePrefix}},
                                 request, written, fileWriter());
        } catch (...) {
            // A copy made before the error is the program's own all the same.
            StoreWrittenCopies(*user, written);
            throw;
        }
        StoreWrittenCopies(*user, written);
        if (!report.isEmpty()) ShowStatus(report);
    });
}

void TMainForm::AboutBtnClick() {
    Guarded([this] {
        TAboutForm form(*services_.linkOpener, this);
        prompter().Exec(form);
    });
}

}  // namespace tallowin
