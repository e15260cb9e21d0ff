#include "editing/RemoveCommands.h"

#include <QCoreApplication>

#include "editing/BulkAdd.h"
#include "editing/CleanDead.h"

#include "platform/FileInfo.h"
#include "platform/FileManager.h"
#include "platform/FileRemoval.h"
#include "platform/Prompter.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

bool Confirmed(const EditingContext& context, const QString& question) {
    return context.prompter.Message(context.parent, Prompter::Icon::Error, QStringLiteral("Error"),
                                    question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace

void DeleteEntries(const EditingContext& context, const std::vector<std::size_t>& selected) {
    if (!Confirmed(context,
                   QStringLiteral("Are you sure want delete the replay(s) from the list?")))
        return;
    context.catalogue.DeleteRows(selected);
}

void DeleteEntryFiles(const EditingContext& context, const std::vector<std::size_t>& selected) {
    if (!Confirmed(context,
                   QStringLiteral("Are you sure want delete the replay file(s) from the Hard "
                                  "Drive?\nWarning! There is no way to restore them later")))
        return;
    std::vector<std::size_t> gone;
    std::vector<std::string> kept;
    for (std::size_t position : selected) {
        const std::string& file = context.catalogue.Entry(position).FileName;
        const std::error_code error = platform::DeleteFilePermanently(file);
        if (!error || !platform::PathExists(file)) {
            gone.push_back(position);
        } else {
            kept.push_back(file + " (" + error.message() + ")");
        }
    }
    context.catalogue.DeleteRows(std::move(gone));
    if (kept.empty()) return;
    context.prompter.Message(
        context.parent, Prompter::Icon::Warning, QCoreApplication::applicationName(),
        ToQString(
            ListMessage("These replay files could not be deleted and stay in the list:", kept)),
        QMessageBox::Ok, QMessageBox::Ok);
}

void CleanDeadEntries(Catalogue& catalogue) {
    catalogue.DeleteRows(DeadAndDuplicateRows(catalogue, &platform::IsExistingRegularFile));
}

void ExploreEntry(FileManager& fileManager, const Catalogue& catalogue,
                  const std::vector<std::size_t>& selected) {
    if (selected.empty()) return;
    fileManager.ShowFile(catalogue.Entry(selected.front()).FileName);
}

}  // namespace tallowin
