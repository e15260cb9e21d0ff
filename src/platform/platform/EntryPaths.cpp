/*
 * Finds the local file for a Windows drive path written in a catalogue by following the Wine
 * prefix, and leaves the name as written when it already exists, has no drive letter or no prefix
 * is known. Local passes WindowsPathToLocalName a lookup of one name in one folder, which is Find.
 * Find caches each folder's listing in listings_, so later names in a folder already seen need no
 * new listing.
 */
#include "platform/EntryPaths.h"

#include <system_error>

#include "catalogue/Text.h"
#include "platform/WineRegistry.h"

namespace tallowin::platform {
namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link still counts as existing; an error
    // reads as not existing.
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

EntryPathResolver::EntryPathResolver() : EntryPathResolver(WinePrefixFromEnvironment()) {}

EntryPathResolver::EntryPathResolver(std::string winePrefix) : prefix_(std::move(winePrefix)) {}

std::string EntryPathResolver::Local(const std::string& fileName) {
    if (prefix_.empty() || !HasDriveLetter(fileName) || Exists(fileName)) return fileName;
    std::string local = WindowsPathToLocalName(
        prefix_, fileName,
        [this](const fs::path& folder, const std::string& name) { return Find(folder, name); });
    return local.empty() ? fileName : local;
}

std::optional<std::string> EntryPathResolver::Find(const fs::path& folder,
                                                   const std::string& name) {
    // The exact spelling first: it needs no listing, and Wine prefers it too.
    if (Exists((folder / name).string())) return name;
    // The first visit makes an empty listing; a folder that cannot be listed keeps it empty, so it
    // is not listed again and every name there is not found.
    auto [listing, added] = listings_.try_emplace(folder.string());
    if (added) {
        std::error_code ec;
        // Iteration stops at the first error and keeps the entries already read.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string entry = it->path().filename().string();
            auto [slot, fresh] = listing->second.try_emplace(FoldedAscii(entry), entry);
            // When two entries fold alike, the first in byte order wins whatever order the folder
            // lists them in: "README" beats "Readme" because 'E' sorts before 'e'.
            if (!fresh && entry < slot->second) slot->second = std::move(entry);
        }
    }
    const auto found = listing->second.find(FoldedAscii(name));
    if (found == listing->second.end()) return std::nullopt;
    return found->second;
}

std::string LocalEntryPath(const std::string& fileName) {
    // A fresh resolver each call, so no listing is shared between calls.
    return EntryPathResolver().Local(fileName);
}

}  // namespace tallowin::platform
