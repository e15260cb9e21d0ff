/*
 * Runs the Add and Properties commands through TAddReplayForm. Each command prepares the form,
 * runs it modally through the prompter, and only on acceptance writes the form's fields into
 * catalogue entries, reads file facts and notifies the catalogue of each changed row. Rows are
 * held as RowId across the dialog and looked up again afterwards, because the catalogue may change
 * while the dialog is up. The code-page notice comes once, after all writes.
 */
#include "editing/EntryCommands.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <optional>
#include <stdexcept>

#include "desktop/Prompter.h"
#include "editing/AddReplayForm.h"
#include "platform/FileInfo.h"
#include "view/QtText.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// Reads the entry's file date and size; the error text when the file is not there.
std::optional<std::string> ReadInfo(TReplayEntry& entry) {
    // Only a std::runtime_error from ReadFileInfo becomes the error text naming the file; any
    // other exception passes on to the caller.
    try {
        platform::ReadFileInfo(entry);
        return std::nullopt;
    } catch (const std::runtime_error&) {
        return FileInfoErrorText(entry.FileName);
    }
}

void UseTexts(const EditingContext& context, TAddReplayForm& form) {
    if (context.texts) form.SetTextCodec(*context.texts);
}

// Once per edit, however many fields it took.
void SayIfNotInCodePage(const EditingContext& context) {
    // With no codec there is nothing to ask, and the codec is asked once per command, after every
    // entry of the edit has been written.
    if (!context.texts || !context.texts->TakeNotInCodePage()) return;
    context.prompter.Message(
        context.parent, Prompter::Icon::Information, QApplication::applicationName(),
        QStringLiteral("The code page %1 cannot hold every character you typed, so the texts "
                       "you changed were written as UTF-8.")
            .arg(CodePageCaption(context.texts->CodePage())),
        QMessageBox::Ok, QMessageBox::Ok);
}

// raise and activateWindow act on the top-level window holding parent, so the main window comes
// back to the front after the modal form closes.
void BringToFront(QWidget* parent) {
    if (!parent) return;
    parent->window()->raise();
    parent->window()->activateWindow();
}

void EditOne(const EditingContext& context, MapNameList& maps, RowId row) {
    Catalogue& catalogue = context.catalogue;
    TAddReplayForm form(maps, context.prompter, context.parent);
    UseTexts(context, form);
    form.SetReadFactsOnBrowse(context.ReadReplayFacts);
    // The row was just taken from a live position, so PositionOf is dereferenced unchecked here;
    // after Exec it is checked, since the row may have gone while the dialog was up.
    form.PrepareEntry(catalogue.Entry(*catalogue.PositionOf(row)));
    if (context.prompter.Exec(form) != QDialog::Accepted) return;
    const auto position = catalogue.PositionOf(row);
    if (!position) return;
    TReplayEntry& entry = catalogue.Entry(*position);
    form.ReadEntry(entry);
    // Fields are written first so a failed read keeps the edits; the row is notified either way,
    // and the error box comes after the code-page notice.
    const auto error = ReadInfo(entry);
    catalogue.NotifyChanged(*position);
    SayIfNotInCodePage(context);
    if (error) ShowErrorBox(context.prompter, context.parent, ToQString(*error));
}

void EditSeveral(const EditingContext& context, MapNameList& maps, const std::vector<RowId>& rows) {
    Catalogue& catalogue = context.catalogue;
    TAddReplayForm form(maps, context.prompter, context.parent);
    UseTexts(context, form);
    std::vector<const TReplayEntry*> entries;
    entries.reserve(rows.size());
    // These pointers into the catalogue are valid only until the rows change, so they serve
    // PrepareMultiple alone and are then dropped.
    for (RowId row : rows) entries.push_back(&catalogue.Entry(*catalogue.PositionOf(row)));
    form.PrepareMultiple(entries);
    entries.clear();  // the rows may change while the dialog is up
    // An accepted dialog with no field changed writes nothing and shows no notice.
    if (context.prompter.Exec(form) != QDialog::Accepted || form.ChangedFields() == 0) return;
    for (RowId row : rows) {
        const auto position = catalogue.PositionOf(row);
        // A row deleted while the dialog was up is skipped; the other rows still get the changed
        // fields.
        if (!position) continue;
        form.ReadChanged(catalogue.Entry(*position));
        catalogue.NotifyChanged(*position);
    }
    SayIfNotInCodePage(context);
}

}  // namespace

std::string FileInfoErrorText(const std::string& path) {
    // Builds the kInvalidDateEncodeText text, then a colon and a space, then the path as given.
    return std::string(platform::kInvalidDateEncodeText) + ": " + path;
}

void AddReplay(const EditingContext& context, MapNameList& maps) {
    TAddReplayForm form(maps, context.prompter, context.parent);
    UseTexts(context, form);
    form.SetReadFactsOnBrowse(context.ReadReplayFacts);
    form.PrepareAdd();
    if (context.prompter.Exec(form) != QDialog::Accepted) return;
    Catalogue& catalogue = context.catalogue;
    // The row is appended only after acceptance, so a cancelled Add leaves no blank entry.
    const std::size_t position = catalogue.Append();
    TReplayEntry& entry = catalogue.Entry(position);
    form.ReadEntry(entry);
    const auto error = ReadInfo(entry);
    catalogue.NotifyChanged(position);
    SayIfNotInCodePage(context);
    if (error) ShowErrorBox(context.prompter, context.parent, ToQString(*error));
}

void EditProperties(const EditingContext& context, MapNameList& maps,
                    const std::vector<std::size_t>& selected) {
    // Rows are held by identity: positions would not survive a change of the rows meanwhile.
    std::vector<RowId> rows;
    rows.reserve(selected.size());
    // Positions become identities before any dialog runs, while they still match the selection.
    for (std::size_t position : selected) rows.push_back(context.catalogue.Id(position));
    // An empty selection also goes to EditSeveral, which prepares the form with no entries and
    // writes to none.
    if (rows.size() == 1)
        EditOne(context, maps, rows.front());
    else
        EditSeveral(context, maps, rows);
    BringToFront(context.parent);
}

}  // namespace tallowin
