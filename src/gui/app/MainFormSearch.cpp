/*
 * Runs the Find dialog and steps through matching rows, and writes or reads entry files of
 * catalogue entries. FindBtnClick stores the chosen criteria in SearchRec and clears LastFound, so
 * the next step starts afresh. FindNextBtnClick continues from LastFound, and when FindNextInList
 * returns false it opens the Find dialog again. Export writes only the selected rows. Import
 * reports through the status line and warns when a file was cut short or held no entries.
 */
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "app/MainForm.h"
#include "catalogue/EntryFile.h"
#include "search/FindNextCommand.h"
#include "search/SearchForm.h"
#include "view/QtText.h"
#include "view/ReplayListView.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// The name the entry files have always been offered under, typing error included.
const QString kEntryFileFilter = QStringLiteral("Replay Info Riles (*.rif)");
const QString kEntryFileSuffix = QStringLiteral("rif");

}  // namespace

// Searching, and exchanging entries through entry files.

void TMainForm::FindBtnClick() {
    Guarded([this] {
        const auto criteria = TSearchForm::Run(prompter(), this, SearchRec);
        if (!criteria) return;
        SearchRec = *criteria;
        // Without this reset a new search would continue from the previous match.
        LastFound.reset();
        FindNextBtnClick();
    });
}

void TMainForm::FindNextBtnClick() {
    Guarded([this] {
        if (!FindNextInList(texts().Rows(), *ReplayList, SearchRec, LastFound, prompter(), this))
            FindBtnClick();
    });
}

void TMainForm::ExportBtnClick() {
    Guarded([this] {
        const auto file = prompter().SaveFile(this, {}, {}, kEntryFileFilter, kEntryFileSuffix);
        if (!file) return;
        const std::vector<std::size_t> rows = SelectedRows();
        // encodeName gives the path in the file system's own encoding, which the std::string call
        // takes.
        ExportEntries(QFile::encodeName(*file).toStdString(), catalogue(), rows, fileWriter());
        ShowStatus(QStringLiteral("Exported %1 to %2")
                       .arg(CountText(rows.size(), "entry", "entries"), *file));
    });
}

void TMainForm::ImportBtnClick() {
    Guarded([this] { ImportEntryFile(); });
}

void TMainForm::ImportEntryFile() {
    const auto file =
        prompter().OpenFileWithDefaultSuffix(this, {}, {}, kEntryFileFilter, kEntryFileSuffix);
    if (file) ImportEntriesFrom(*file);
}

void TMainForm::ImportEntriesFrom(const QString& file) {
    // Taken before ImportEntries runs, so ReportHiddenAdditions can judge what the import added.
    const AddWatch watch = WatchAdditions();
    const EntryFileImport result =
        ImportEntries(QFile::encodeName(file).toStdString(), catalogue());
    const QString name = QFileInfo(file).fileName();
    const QString imported = CountText(result.Added, "entry", "entries");
    if (result.Added > 0) ShowStatus(QStringLiteral("Imported %1 from %2").arg(imported, name));
    ReportHiddenAdditions(watch);
    QString problem;
    // If the file is cut short after two entries, the warning says the 2 entries before it were
    // imported. If it is cut short before any entry, it says nothing was imported.
    if (result.CutShort) {
        problem = QStringLiteral(
                      "%1 ends in the middle of an entry, as if it had been cut short. "
                      "The unfinished entry was left out; ")
                      .arg(name) +
                  (result.Added > 0 ? QStringLiteral("the %1 before it %2 imported.")
                                          .arg(imported, result.Added == 1 ? "was" : "were")
                                    : QStringLiteral("nothing was imported."));
    } else if (result.Added == 0) {
        problem = QStringLiteral("%1 holds no entries; nothing was imported.").arg(name);
    }
    // A complete file with entries raises no warning, only the status line.
    if (problem.isEmpty()) return;
    prompter().Message(this, Prompter::Icon::Warning, QCoreApplication::applicationName(), problem,
                       QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace tallowin
