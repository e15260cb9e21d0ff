/*
 * Reads and writes the alias groups kept as numbered keys of the settings section.
 * AliasSettingsReader::Offer splits a key of the form Alias<group>_<name> into two numbers and
 * files the value in a map ordered by (group, name). Result walks that map once and opens a new
 * group whenever the group number changes, so gaps in either number vanish. AppendAliasSettings
 * writes the groups back numbered densely from 1.
 */
#include "catalogue/AliasSettings.h"

#include <charconv>
#include <optional>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

constexpr std::string_view kAliasKey = "Alias";
// More groups and names than anyone makes by hand; a damaged number beyond it is no alias.
constexpr std::size_t kMaxNumber = 100'000;

std::optional<std::size_t> NumberOf(std::string_view digits) {
    // A leading zero is refused, so "01" cannot be a second key for 1, and 0 itself is no number.
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars refuses a sign and an overflow; the end check refuses trailing text such as "3a".
    if (error != std::errc() || end != digits.data() + digits.size() || number > kMaxNumber)
        return std::nullopt;
    return number;
}

}  // namespace

bool AliasSettingsReader::Offer(std::string_view key, std::string_view value) {
    if (key.size() <= kAliasKey.size() || !SameText(key.substr(0, kAliasKey.size()), kAliasKey))
        return false;
    const std::string_view numbers = key.substr(kAliasKey.size());
    const std::size_t underscore = numbers.find('_');
    if (underscore == std::string_view::npos) return false;
    const auto group = NumberOf(numbers.substr(0, underscore));
    const auto name = NumberOf(numbers.substr(underscore + 1));
    if (!group || !name) return false;
    // emplace keeps the first value of a repeated key; an empty value is still claimed but not
    // stored.
    if (!value.empty()) names_.emplace(std::pair(*group, *name), value);
    return true;
}

AliasGroups AliasSettingsReader::Result() const {
    AliasGroups groups;
    std::size_t group = 0;
    for (const auto& [at, name] : names_) {
        // The empty check opens the first group whatever its number: keys Alias2_1, Alias2_3 and
        // Alias5_1 give two groups, of two names and of one.
        if (groups.empty() || at.first != group) {
            groups.emplace_back();
            group = at.first;
        }
        groups.back().push_back(name);
    }
    return groups;
}

void AppendAliasSettings(std::string& out, const AliasGroups& groups) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t n = 0; n < groups[g].size(); ++n) {
            out += kAliasKey;
            out += std::to_string(g + 1);
            out += '_';
            out += std::to_string(n + 1);
            out += '=';
            out += groups[g][n];
            out += "\r\n";
        }
    }
}

}  // namespace tallowin
