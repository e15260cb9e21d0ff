#include "editing/CleanDead.h"

#include <unordered_set>

#include "catalogue/Text.h"

namespace tallowin {

std::vector<std::size_t> DeadAndDuplicateRows(const Catalogue& catalogue,
                                              const ExistingFileProbe& isExistingFile) {
    std::vector<std::size_t> doomed;
    std::unordered_set<std::string> seen;
    seen.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::string& name = catalogue.Entry(i).FileName;
        std::string folded = FoldedAscii(name);
        // A name seen before was kept, so its file existed: no need to ask the disk again.
        if (seen.contains(folded) || !isExistingFile(name)) {
            doomed.push_back(i);
        } else {
            seen.insert(std::move(folded));
        }
    }
    return doomed;
}

}  // namespace tallowin
