#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalogue/PathStyle.h"

namespace tallowin {

// The folder with a separator appended when it is not empty and does not end in one.
std::string WithTrailingSeparator(std::string folder, PathStyle style = kNativePathStyle);

// The question asked before a switch, three lines: the warning, the copy, the merge. `folder`
// is shown as given (already with its trailing separator).
std::string SwitchConfirmationText(std::string_view folder, std::string_view registryFile,
                                   std::string_view installFolder);

// A file of the version's folder that could not be copied, and why.
struct CopyFailure {
    std::string Name;
    std::string Reason;
};

// Copies one file over another (or to a new name); the reason when it could not. The system
// does the copy: platform::CopyFileReplacing.
using FileCopier = std::function<std::error_code(const std::string& from, const std::string& to)>;

// Copies every plain file of `folder` (links to files included, subfolders neither copied nor
// entered) into `installFolder` under the same name, replacing a file that is there. A copy
// that fails is passed over so that the others are still made; the failures are returned.
// A folder that is empty text or no existing folder copies nothing.
std::vector<CopyFailure> CopyVersionFiles(const std::string& folder,
                                          const std::string& installFolder, const FileCopier& copy);

// The message that lists the files a switch could not copy.
std::string CopyFailureText(const std::vector<CopyFailure>& failures,
                            std::string_view installFolder);

}  // namespace tallowin
