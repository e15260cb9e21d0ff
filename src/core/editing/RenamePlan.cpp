/*
 * Turns rename requests into a preview plan with one item per request, in the given order, and
 * asks the file system only through RenameProbe. Requests whose paths have the same Identity share
 * the first one's target and state, so only that first item moves the file. Each chosen path is
 * reserved in a set of keys, folded when the target ignores case. A target that clashes with the
 * set or with the disk is numbered from 2 upward until neither holds it.
 */
#include "editing/RenamePlan.h"

#include <map>
#include <set>

#include "editing/PortableNames.h"
#include "search/FilterText.h"

namespace tallowin {
namespace {

// The folder part of a path, with its last "/".
std::string FolderOf(const std::string& path) {
    // Only "/" counts as a separator: "a/b/c.rep" gives "a/b/", and a path without one gives "",
    // so the numbered name has no folder.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::vector<RenameItem> PlanRenames(const std::vector<RenameRequest>& requests,
                                    const RenameProbe& probe) {
    const auto key = [&probe](const std::string& path) {
        return probe.CaseInsensitive ? Folded(path) : path;
    };
    std::vector<RenameItem> plan;
    plan.reserve(requests.size());
    std::set<std::string> taken;                     // the batch's new paths, as keys
    std::map<std::string, std::size_t> firstOfFile;  // identity -> the item that moves it
    for (const RenameRequest& request : requests) {
        RenameItem item{request.Row, request.From, request.From, RenameState::Unchanged, {}};
        const bool exists = probe.Exists(request.From);
        // A missing file is keyed by its path, so two requests for one missing path still share
        // the first item.
        const std::string identity = exists ? probe.Identity(request.From) : request.From;
        if (const auto first = firstOfFile.find(identity); first != firstOfFile.end()) {
            const RenameItem& leader = plan[first->second];
            item.To = leader.To;
            item.State = leader.State;
            item.SameFileAs = first->second;
            plan.push_back(std::move(item));
            continue;
        }
        firstOfFile.emplace(identity, plan.size());
        if (!exists) {
            item.State = RenameState::Missing;
        } else if (request.To == request.From) {
            // A path that stays is reserved too, so a later file of the batch aimed at it becomes
            // a Conflict and is numbered.
            taken.insert(key(request.From));
        } else if (!probe.Movable(request.From)) {
            item.State = RenameState::NotWritable;
            taken.insert(key(request.From));
        } else {
            // Only a change of case on a target that ignores it: the same file, no number.
            const bool sameName = key(request.To) == key(request.From);
            item.State = RenameState::Move;
            if (taken.count(key(request.To)))
                item.State = RenameState::Conflict;
            else if (!sameName && probe.Exists(request.To))
                item.State = RenameState::Exists;
            item.To = request.To;
            if (item.State != RenameState::Move) {
                const std::string folder = FolderOf(request.To);
                const std::string name = request.To.substr(folder.size());
                // The loop ends only on a name that is free both in the batch and on disk. Each
                // candidate keeps the folder of the requested target, and a case-only change is
                // checked here as well.
                for (int number = 2;; ++number) {
                    item.To = folder + NumberedName(name, number);
                    if (!taken.count(key(item.To)) && !probe.Exists(item.To)) break;
                }
            }
            taken.insert(key(item.To));
        }
        plan.push_back(std::move(item));
    }
    return plan;
}

}  // namespace tallowin
