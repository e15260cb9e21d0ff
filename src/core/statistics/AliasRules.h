#pragma once

#include <optional>
#include <string>

#include "catalogue/AliasSettings.h"

namespace tallowin {

// The groups as they are kept: names without blanks at either end, empty names and groups
// left out. Names are compared as the statistics compare them (folded).
AliasGroups TidyAliasGroups(const AliasGroups& groups);

// Why the groups cannot be kept, or nothing: a group of a single name, a name twice in one
// group, a name in two groups.
std::optional<std::string> AliasGroupsProblem(const AliasGroups& groups);

}  // namespace tallowin
