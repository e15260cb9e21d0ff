/*
 * Cleans alias groups and finds the first reason a set of groups cannot be kept.
 * AliasGroupsProblem works on the tidied groups, so blank names never cause a problem.
 */
#include "statistics/AliasRules.h"

#include <unordered_map>

#include "search/FilterText.h"

namespace tallowin {

AliasGroups TidyAliasGroups(const AliasGroups& groups) {
    AliasGroups tidy;
    for (const auto& group : groups) {
        std::vector<std::string> names;
        for (const std::string& name : group) {
            if (!TrimName(name).empty()) names.emplace_back(TrimName(name));
        }
        if (!names.empty()) tidy.push_back(std::move(names));
    }
    return tidy;
}

std::optional<std::string> AliasGroupsProblem(const AliasGroups& groups) {
    std::unordered_map<std::string, std::size_t> groupOf;
    const AliasGroups tidy = TidyAliasGroups(groups);
    for (std::size_t g = 0; g < tidy.size(); ++g) {
        // A tidied group is never empty, so front() exists. A one-name group is reported before
        // any of its names are checked.
        if (tidy[g].size() < 2)
            return "The group of \"" + tidy[g].front() + "\" needs a second name.";
        for (const std::string& name : tidy[g]) {
            // Names are keyed folded. The second of two names that are equal after folding is
            // reported: as a repeat when the first is in the same group, otherwise as a name in
            // two groups.
            const auto [at, added] = groupOf.emplace(Folded(name), g);
            if (added) continue;
            if (at->second == g) return "\"" + name + "\" is named twice in one group.";
            return "\"" + name + "\" is in two groups.";
        }
    }
    return std::nullopt;
}

}  // namespace tallowin
