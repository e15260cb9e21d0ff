/*
 * Runs the find dialog and Find Next over the catalogue. It also exports the selected entries to,
 * or imports entries from, an entry file picked in a dialog; errors from export and import go to
 * ShowError.
 */
#include <QFile>

#include "app/MainForm.h"
#include "catalogue/EntryFile.h"
#include "search/FindNextCommand.h"
#include "search/SearchForm.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

// The name the entry files have always been offered under, typing error included.
const QString kEntryFileFilter = QStringLiteral("Replay Info Riles (*.rif)");
const QString kEntryFileSuffix = QStringLiteral("rif");

}  // namespace

// Searching, and exchanging entries through entry files.

void TMainForm::FindBtnClick() {
    const auto criteria = TSearchForm::Run(prompter(), this, SearchRec);
    if (!criteria) return;
    SearchRec = *criteria;
    // Forgets the last hit, so the new search starts afresh rather than after it.
    LastFound.reset();
    FindNextBtnClick();
}

void TMainForm::FindNextBtnClick() {
    // When FindNextInList returns false the dialog opens again, which may lead back here; the loop
    // ends when the dialog is cancelled.
    if (!FindNextInList(catalogue(), *ReplayList, SearchRec, LastFound, prompter(), this)) {
        FindBtnClick();
    }
}

void TMainForm::ExportBtnClick() {
    const auto file = prompter().SaveFile(this, {}, {}, kEntryFileFilter, kEntryFileSuffix);
    if (!file) return;
    try {
        // encodeName gives the chosen name as the system's local file-name bytes.
        ExportEntries(QFile::encodeName(*file).toStdString(), catalogue(), SelectedRows(),
                      fileWriter());
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void TMainForm::ImportBtnClick() {
    const auto file =
        prompter().OpenFileWithDefaultSuffix(this, {}, {}, kEntryFileFilter, kEntryFileSuffix);
    if (!file) return;
    try {
        ImportEntries(QFile::encodeName(*file).toStdString(), catalogue());
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

}  // namespace tallowin
