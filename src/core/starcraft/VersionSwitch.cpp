/*
 * Builds the texts for switching the installed version and copies a folder's regular files into
 * the install folder. The copying goes through a copier the caller supplies, and any error it
 * returns for a file is kept as a failure. The confirmation and failure messages name the folders
 * involved.
 */
#include "starcraft/VersionSwitch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tallowin {

namespace fs = std::filesystem;

// An empty folder stays empty; in Windows style, "C:\Games" becomes "C:\Games\".
std::string WithTrailingSeparator(std::string folder, PathStyle style) {
    if (!folder.empty() && !IsPathSeparator(folder.back(), style))
        folder += style == PathStyle::Windows ? '\\' : '/';
    return folder;
}

std::string SwitchConfirmationText(std::string_view folder, std::string_view registryFile,
                                   std::string_view installFolder) {
    std::string text = "Warning!!!!!!!\nCopy all the files from directory [";
    text += folder;
    text += "] to [";
    text += installFolder;
    text += "] (overwrite existing files) and \nmerge file [";
    text += registryFile;
    text += "] with registry?";
    return text;
}

std::vector<CopyFailure> CopyVersionFiles(const std::string& folder,
                                          const std::string& installFolder,
                                          const FileCopier& copy) {
    std::vector<CopyFailure> failures;
    std::error_code ec;
    // A path that is empty, missing or not a folder copies nothing and reports no failure.
    if (folder.empty() || !fs::is_directory(folder, ec)) return failures;

    std::vector<fs::path> files;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code statusError;
        // An entry whose status cannot be read counts as not a regular file and is left out, and
        // subfolders are never copied.
        if (it->is_regular_file(statusError)) files.push_back(it->path());
    }
    // An error while listing is reported under the folder's name, and the files listed before it
    // are still copied.
    if (ec) failures.push_back({folder, ec.message()});
    // A stable order, so that the same folder always copies and reports the same way.
    std::sort(files.begin(), files.end());

    for (const fs::path& source : files) {
        const std::string name = source.filename().string();
        // Each file goes to the install folder under its own name; a non-zero error code from the
        // copier records the failure, and copying goes on.
        if (const std::error_code copyError =
                copy(source.string(), (fs::path(installFolder) / name).string()))
            failures.push_back({name, copyError.message()});
    }
    return failures;
}

std::string CopyFailureText(const std::vector<CopyFailure>& failures,
                            std::string_view installFolder) {
    // Enough to see what went wrong without the box outgrowing the screen.
    constexpr std::size_t kListed = 12;
    std::string text = "These files were not copied to [";
    text += installFolder;
    text += "]:";
    for (std::size_t i = 0; i < failures.size() && i < kListed; ++i)
        text += "\n" + failures[i].Name + ": " + failures[i].Reason;
    // With 15 failures, 12 are listed, followed by "... and 3 more".
    if (failures.size() > kListed)
        text += "\n... and " + std::to_string(failures.size() - kListed) + " more";
    return text;
}

}  // namespace tallowin
