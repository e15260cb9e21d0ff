#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallowin {

// Where a StarCraft version's files are: stored as one value, folder "|" registry file.
struct VersionLocation {
    std::string Folder;
    std::string RegistryFile;

    friend bool operator==(const VersionLocation&, const VersionLocation&) = default;
};

// What a missing key reads as: both parts empty.
inline constexpr std::string_view kEmptyVersionValue = "|";

// Splits at the first "|"; a value without one is all registry file.
VersionLocation SplitVersionValue(std::string_view value);
std::string JoinVersionValue(const VersionLocation& location);

enum class VersionNameVerdict {
    Accept,
    Ignore,  // empty, or already listed: dropped without a word
    Refuse,  // cannot be stored as a key: tell the user why
};

struct VersionNameCheck {
    VersionNameVerdict Verdict = VersionNameVerdict::Accept;
    std::string Message;  // set only for Refuse
};

// Judges a name typed for a new version against the names listed (compared without regard to
// case). The name becomes an INI key, so what a key cannot hold is refused.
VersionNameCheck CheckNewVersionName(std::string_view name, const std::vector<std::string>& listed);

}  // namespace tallowin
