/*
 * Adds replay files to a catalogue in batches of 256. The caller's reader fills each entry, each
 * batch is appended with one AppendMany and announced with one change notification, and a progress
 * callback runs before every batch and can cancel the rest. Files whose reading throws a
 * runtime_error are listed as skipped rather than added. DroppedReplays keeps only paths with
 * replay file names, and ListMessage builds a message that lists a capped number of items.
 */
#include "editing/BulkAdd.h"

#include <algorithm>
#include <stdexcept>

#include "editing/FileNameRules.h"

namespace tallowin {
namespace {

// Rows are appended in batches: one insert notification each, and a progress report between.
constexpr std::size_t kBatch = 256;

}  // namespace

BulkAddResult AppendReplayFiles(Catalogue& catalogue, const std::vector<std::string>& files,
                                const FileInfoReader& readInfo, const AddProgress& progress) {
    BulkAddResult result;
    std::vector<TReplayEntry> batch;
    batch.reserve(std::min(kBatch, files.size()));
    std::size_t done = 0;
    while (done < files.size()) {
        // Checked before each batch, the first with done = 0; a cancel keeps the batches already
        // added.
        if (progress && !progress(done, files.size())) {
            result.Cancelled = true;
            break;
        }
        const std::size_t end = std::min(done + kBatch, files.size());
        batch.clear();
        for (; done < end; ++done) {
            TReplayEntry entry;
            entry.FileName = files[done];
            try {
                readInfo(entry);
            } catch (const std::runtime_error&) {
                // The file that failed to read is left out of the catalogue and reported in
                // Skipped.
                result.Skipped.push_back(files[done]);
                continue;
            }
            batch.push_back(std::move(entry));
        }
        const std::size_t first = catalogue.AppendMany(batch.size());
        // Fills the rows AppendMany added empty, starting at index first.
        for (std::size_t i = 0; i < batch.size(); ++i)
            catalogue.Entry(first + i) = std::move(batch[i]);
        if (!batch.empty()) catalogue.NotifyAllChanged();  // the rows were announced empty
        result.Added += batch.size();
    }
    return result;
}

std::vector<std::string> DroppedReplays(const std::vector<std::string>& paths) {
    std::vector<std::string> replays;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(replays),
                 [](const std::string& path) { return IsReplayFileName(path); });
    return replays;
}

std::string ListMessage(const std::string& heading, const std::vector<std::string>& items,
                        std::size_t shown) {
    std::string text = heading;
    const std::size_t listed = std::min(shown, items.size());
    for (std::size_t i = 0; i < listed; ++i) text += "\n" + items[i];
    // Seven items with five shown list five, then "(and 2 more)".
    if (items.size() > listed) text += "\n(and " + std::to_string(items.size() - listed) + " more)";
    return text;
}

}  // namespace tallowin
