/*
 * Reads each selected entry's replay inside a progress window and keeps only the facts that would
 * change that entry, found by applying them to a copy and comparing. It then asks one question
 * before applying those facts to the catalogue, notifying it row by row. Replays that fail to read
 * are gathered with their error text and shown either in a warning or inside the question. Nothing
 * is written to the catalogue before the user answers Yes.
 */
#include "editing/RereadFacts.h"

#include <QCoreApplication>
#include <string>
#include <utility>

#include "desktop/Prompter.h"
#include "editing/BulkAdd.h"
#include "editing/BulkAddProgress.h"
#include "games/GameFactsReading.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

constexpr const char* kUnreadableHeading =
    "The game facts of these replays could not be read; their entries stay as they are:";

}  // namespace

QString ReadGameFactsAgain(const EditingContext& context,
                           const std::vector<std::size_t>& selected) {
    Catalogue& catalogue = context.catalogue;
    // An empty selection opens no progress window and asks nothing.
    if (selected.empty()) return {};
    std::vector<std::pair<std::size_t, replay::GameFacts>> changes;
    std::vector<std::string> unreadable;
    {
        // The block scope ends the progress window's life before any message box below is shown.
        BulkAddProgress progress(context.parent);
        for (std::size_t i = 0; i < selected.size(); ++i) {
            const std::size_t row = selected[i];
            const TReplayEntry& entry = catalogue.Entry(row);
            GameFactsReading reading = ReadGameFacts(entry.FileName);
            if (!reading.Facts) {
                unreadable.push_back(entry.FileName + ": " + reading.Error);
            } else {
                // The facts go into a copy, so the catalogue stays untouched until the answer, and
                // the comparison keeps only rows whose entry would differ.
                TReplayEntry filled = entry;
                replay::ApplyGameFacts(*reading.Facts, filled);
                if (!(filled == entry)) changes.emplace_back(row, std::move(*reading.Facts));
            }
            // Stopping here drops everything read so far; no entry has been changed yet.
            if (!progress.Files(i + 1, selected.size())) return {};
        }
        progress.Close();
    }

    const QString title = QStringLiteral("Read game facts again");
    if (changes.empty()) {
        if (!unreadable.empty())
            context.prompter.Message(context.parent, Prompter::Icon::Warning, title,
                                     ToQString(ListMessage(kUnreadableHeading, unreadable)),
                                     QMessageBox::Ok, QMessageBox::Ok);
        // With no changes, every replay that was read already matches its entry.
        const std::size_t read = selected.size() - unreadable.size();
        if (read == 0) return QStringLiteral("No replay could be read: nothing changed");
        return QStringLiteral("The game facts of %1 already match their replays")
            .arg(CountText(read, "entry", "entries"));
    }

    std::string question =
        "Replace the game facts of " + CountText(changes.size(), "entry", "entries").toStdString() +
        " with those of their replays?\nGame type, players and races, winners and losers, "
        "map, length and platform are read; ratings and comments stay as they are.";
    // Example: 5 selected, 1 unreadable and 2 changes leave 2 entries that already match.
    if (const std::size_t same = selected.size() - unreadable.size() - changes.size(); same > 0)
        question += "\n\n" + CountText(same, "other entry already matches its replay.",
                                       "other entries already match their replays.")
                                 .toStdString();
    if (!unreadable.empty()) question += "\n\n" + ListMessage(kUnreadableHeading, unreadable);
    if (context.prompter.Message(context.parent, Prompter::Icon::Question, title,
                                 ToQString(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) != QMessageBox::Yes)
        return {};
    // The facts are applied to the live entries only now, each followed by its change notice.
    for (const auto& [row, facts] : changes) {
        replay::ApplyGameFacts(facts, catalogue.Entry(row));
        catalogue.NotifyChanged(row);
    }
    return QStringLiteral("Read the game facts of %1 again")
        .arg(CountText(changes.size(), "entry", "entries"));
}

}  // namespace tallowin
