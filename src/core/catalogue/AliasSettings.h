#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallowin {

// Groups of names that are one player (a renamed player, smurf accounts), each name as typed
// (UTF-8). The statistics count each group as one player.
using AliasGroups = std::vector<std::vector<std::string>>;

// Collects the alias keys ("Alias1_1", "Alias1_2", "Alias2_1", ...: group, then name, from 1)
// while the settings section streams past; the first value of a key counts, as for the other
// settings, and a gap in the numbers is closed up.
class AliasSettingsReader final {
public:
    // True when the key is an alias key (and was taken).
    bool Offer(std::string_view key, std::string_view value);
    AliasGroups Result() const;

private:
    std::map<std::pair<std::size_t, std::size_t>, std::string> names_;
};

// The alias keys as lines of the settings section ("Key=value\r\n"); nothing without a group,
// so the file of a user who never makes one keeps its bytes.
void AppendAliasSettings(std::string& out, const AliasGroups& groups);

}  // namespace tallowin
