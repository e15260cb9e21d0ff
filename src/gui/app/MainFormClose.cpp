#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <QStringList>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "view/QtText.h"
#include "view/ReplayListHeader.h"
#include "view/TextCodec.h"

namespace tallowin {

// Saving and closing: the merge with a file another program changed, the way out when the save
// cannot go where it should (a failed write, a catalogue that could not be read at start), and
// the end of the desktop session.

// Closing would otherwise write the empty (or partial) catalogue shown over a file that may
// hold years of ratings and comments, only because it could not be read this time.
void TMainForm::ShowLoadFailure(const std::exception& error) {
    prompter().Message(
        this, Prompter::Icon::Error, QApplication::applicationName(),
        ErrorBoxText(QString::fromStdString(error.what())) +
            QStringLiteral("\n\nThis window will not save the catalogue over that file. When "
                           "you close it, you can save the entries shown to another file."),
        QMessageBox::Ok, QMessageBox::Ok);
}

void TMainForm::SaveList() {
    const std::vector<std::string> conflicts = SaveMerged();
    if (conflicts.empty()) return;
    QStringList names;
    for (const std::string& name : conflicts) names << texts_->Shown(name);
    prompter().DetailedMessage(
        this, Prompter::Icon::Warning, QApplication::applicationName(),
        QStringLiteral("%1 was changed by another program since this window read it. The "
                       "changes of both were saved; where both changed the same entry, this "
                       "window's change was kept (%2, listed in the details).")
            .arg(QString::fromStdString(ListFileName),
                 CountText(conflicts.size(), "entry", "entries")),
        names.join(QLatin1Char('\n')), QMessageBox::Ok, QMessageBox::Ok);
}

std::vector<std::string> TMainForm::SaveMerged() {
    Settings.Columns = Header->CurrentLayout();
    const FileStamp now = StampOf(ListFileName);
    // A file that has gone since has nothing to merge: the window's catalogue is all there is.
    if (!now.Exists || now == base_.Stamp()) {
        tallowin::SaveList(ListFileName, catalogue_, Settings, fileWriter());
        RememberBase(StampOf(ListFileName));
        return {};
    }
    Catalogue theirs;
    CatalogueSettings theirSettings;
    tallowin::LoadList(ListFileName, theirs, theirSettings);
    CatalogueMerge merged = MergeCatalogues(base_, catalogue_, Settings, theirs, theirSettings);
    // Saved before the window takes it, so that a failed save leaves the window as it was and
    // the next try merges again.
    Catalogue result;
    result.AppendEntries(std::vector<TReplayEntry>(merged.Entries));
    tallowin::SaveList(ListFileName, result, merged.Settings, fileWriter());
    catalogue_.Rebuild([&merged](Catalogue& rows) {
        rows.Clear();
        rows.AppendEntries(std::move(merged.Entries));
    });
    Settings = merged.Settings;
    ApplyStoredSettings();
    RememberBase(StampOf(ListFileName));
    return std::move(merged.Conflicts);
}

bool TMainForm::FormCloseQuery() {
    if (closeWithoutSaving_) return true;
    // The replays that came while the window was open belong in the save.
    Guarded([this] { FinishWatching(); });
    const bool mayClose = SaveForClose();
    if (!mayClose) Guarded([this] { ResumeWatching(); });
    return mayClose;
}

bool TMainForm::SaveForClose() {
    ListFileName = CatalogueFilePath();
    if (!unreadCatalogue_.empty()) {
        return OfferWayOut(
            QStringLiteral("The catalogue could not be read from %1 at start, so it is not "
                           "saved there: that would replace the file with the entries shown.")
                .arg(QString::fromStdString(unreadCatalogue_)),
            Prompter::Icon::Warning);
    }
    try {
        SaveList();
        return true;
    } catch (const std::exception& error) {
        // The error box alone would come back at every close of a save that keeps failing (a
        // full disk, a read-only file), and killing the program would lose the session.
        return OfferWayOut(ErrorBoxText(QString::fromStdString(error.what())),
                           Prompter::Icon::Error);
    }
}

bool TMainForm::OfferWayOut(const QString& reason, Prompter::Icon icon) {
    QString why = reason;
    for (;;) {
        const auto answer = prompter().Message(
            this, icon, QApplication::applicationName(),
            why + QStringLiteral("\n\nSave the catalogue to another file (Save), close "
                                 "without saving (Discard), or keep the window open (Cancel)?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Save) {
            if (SaveElsewhere(why)) return true;
            icon = Prompter::Icon::Error;
            continue;
        }
        if (answer != QMessageBox::Discard) return false;
        const auto sure = prompter().Message(
            this, Prompter::Icon::Warning, QApplication::applicationName(),
            QStringLiteral("Close without saving? Every change made to the catalogue in this "
                           "window will be lost."),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (sure == QMessageBox::Yes) {
            closeWithoutSaving_ = true;
            return true;
        }
    }
}

bool TMainForm::SaveElsewhere(QString& reason) {
    const auto file =
        prompter().SaveFile(this, QStringLiteral("Save the catalogue as"),
                            QString::fromStdString(services_.catalogueFolder),
                            QStringLiteral("Catalogue files (*.dat)"), QStringLiteral("dat"));
    if (!file) return false;
    try {
        Settings.Columns = Header->CurrentLayout();
        tallowin::SaveList(file->toStdString(), catalogue_, Settings, fileWriter());
        return true;
    } catch (const std::exception& error) {
        reason = ErrorBoxText(QString::fromStdString(error.what()));
        return false;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    RememberWindowPlace();
    event->accept();
}

void TMainForm::CommitData(QSessionManager& manager) {
    const bool mayAsk = manager.allowsInteraction();
    const bool mayEnd = SaveForSessionEnd(mayAsk);
    if (mayAsk) manager.release();
    if (!mayEnd) manager.cancel();
}

bool TMainForm::SaveForSessionEnd(bool mayAsk) {
    bool mayEnd = true;
    if (mayAsk) {
        mayEnd = FormCloseQuery();
    } else if (!closeWithoutSaving_) {
        // Nobody to ask: only a plain save will do, never one over a file that could not be
        // read; nobody to tell of an error either.
        try {
            FinishWatching();
        } catch (const std::exception&) {
            // The save still keeps what was added.
        }
        ListFileName = CatalogueFilePath();
        try {
            if (unreadCatalogue_.empty()) {
                SaveMerged();
            } else {
                mayEnd = false;
            }
        } catch (const std::exception&) {
            mayEnd = false;
        }
    }
    // The session may go on (another program refused to end it): the window watches again.
    // Replays that come from now on are younger than this save, so the next start finds them
    // should the session end instead.
    try {
        ResumeWatching();
    } catch (const std::exception&) {
    }
    return mayEnd;
}

void TMainForm::CloseBtnClick() {
    Guarded([this] {
        if (close()) QApplication::quit();
    });
}

}  // namespace tallowin
