/*
 * Finds the catalogue rows whose file is missing and those that repeat a file an earlier row
 * already names, so that both can be removed together; All() joins the two ascending lists into
 * one.
 */
#include "editing/CleanDead.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "catalogue/CatalogueMerge.h"

namespace tallowin {

std::vector<std::size_t> CleanDeadRows::All() const {
    std::vector<std::size_t> all;
    all.reserve(Dead.size() + Duplicates.size());
    // A row lands in only one of the lists, so merging them gives ascending rows with none
    // repeated.
    std::merge(Dead.begin(), Dead.end(), Duplicates.begin(), Duplicates.end(),
               std::back_inserter(all));
    return all;
}

CleanDeadRows DeadAndDuplicateRows(const Catalogue& catalogue,
                                   const ExistingFileProbe& isExistingFile, PathStyle style) {
    CleanDeadRows rows;
    std::unordered_set<std::string> kept;
    kept.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::string& name = catalogue.Entry(i).FileName;
        std::string key = FileNameKey(name, style);
        // A name kept before has its file, so the disk need not be asked again.
        if (kept.contains(key)) {
            rows.Duplicates.push_back(i);
        } else if (!isExistingFile(name)) {
            rows.Dead.push_back(i);
        } else {
            // Only files that exist are remembered, so two rows naming the same missing file are
            // both dead and each is probed.
            kept.insert(std::move(key));
        }
    }
    return rows;
}

}  // namespace tallowin
