/*
 * Splits and joins the single stored value that holds a version's folder and registry file, and
 * judges a name typed for a new version before it becomes a key. Splitting "a|b" gives folder "a"
 * and registry file "b", and joining gives "a|b" back; a value with no bar is all registry file.
 */
#include "starcraft/VersionValue.h"

#include <algorithm>

#include "catalogue/Text.h"

namespace tallowin {

VersionLocation SplitVersionValue(std::string_view value) {
    const auto bar = value.find('|');
    if (bar == std::string_view::npos) return {{}, std::string(value)};
    // Only the first bar splits, so the registry file keeps any later one: "a|b|c" gives folder
    // "a" and registry file "b|c".
    return {std::string(value.substr(0, bar)), std::string(value.substr(bar + 1))};
}

std::string JoinVersionValue(const VersionLocation& location) {
    return location.Folder + '|' + location.RegistryFile;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

VersionNameCheck CheckNewVersionName(std::string_view name,
                                     const std::vector<std::string>& listed) {
    // The checks run in this order. A name holding both a bracket and a line break gets the
    // bracket message. The listed-name check runs last, so a refused name is refused even when it
    // is already listed.
    if (name.empty()) return {VersionNameVerdict::Ignore, {}};
    if (name.find_first_of("=[]") != std::string_view::npos) {
        return {VersionNameVerdict::Refuse, "A version name cannot contain \"=\", \"[\" or \"]\"."};
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return {VersionNameVerdict::Refuse, "A version name cannot contain a line break."};
    }
    if (IsBlank(name.front()) || IsBlank(name.back())) {
        return {VersionNameVerdict::Refuse, "A version name cannot begin or end with a blank."};
    }
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [name](const std::string& n) { return SameText(n, name); });
    if (known) return {VersionNameVerdict::Ignore, {}};
    return {};
}

}  // namespace tallowin
