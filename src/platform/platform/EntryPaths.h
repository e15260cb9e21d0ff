#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace tallowin::platform {

// Finds the local file of an entry's FileName. A catalogue brought from Windows names its files
// "C:\...": when nothing exists at the name as written, a drive path is followed through the
// Wine prefix's drive links, each component matched without regard to case as Wine matches it.
// The entry keeps its name; only the file is found elsewhere. Folder listings are kept for the
// resolver's life, so one resolver serves a whole command over many entries.
class EntryPathResolver final {
public:
    // The prefix of WinePrefixFromEnvironment().
    EntryPathResolver();
    explicit EntryPathResolver(std::string winePrefix);

    // The name as written when anything exists there or it names no drive; else the local
    // path through the prefix, or the name as written when the drive has no link.
    std::string Local(const std::string& fileName);

private:
    std::optional<std::string> Find(const std::filesystem::path& folder, const std::string& name);

    std::string prefix_;
    // Local folder -> (a-z folded name -> first name in byte order with that folding).
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> listings_;
};

// One entry's file, through a resolver of its own.
std::string LocalEntryPath(const std::string& fileName);

}  // namespace tallowin::platform
