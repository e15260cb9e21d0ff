#include "editing/BulkAdd.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "editing/FileNameRules.h"

namespace tallowin {
namespace {

// Progress is reported, and the user may stop, after every so many files.
constexpr std::size_t kReportEvery = 256;

}  // namespace

BulkAddResult AppendReplayFiles(Catalogue& catalogue, std::vector<std::string> files,
                                const FileInfoReader& readInfo, const AddProgress& progress) {
    BulkAddResult result;
    // Out of the catalogue's sight until all are read: `progress` may let the views repaint.
    Catalogue::NewRows read;
    read.Reserve(files.size());
    for (std::size_t done = 0; done < files.size(); ++done) {
        if (done % kReportEvery == 0 && progress && !progress(done, files.size())) {
            result.Cancelled = true;
            break;
        }
        TReplayEntry& entry = read.Add();
        entry.FileName = std::move(files[done]);
        try {
            readInfo(entry);
        } catch (const std::runtime_error&) {
            result.Skipped.push_back(std::move(entry.FileName));
            read.DropLast();
        }
    }
    // One append for all: the list is told once, and the rows grow once rather than per batch.
    result.Added = read.size();
    catalogue.AppendNew(std::move(read));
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
    if (items.size() > listed) text += "\n(and " + std::to_string(items.size() - listed) + " more)";
    return text;
}

}  // namespace tallowin
