#pragma once

#include <string>

namespace tallowin::platform {

// Folder of the running executable, ending in the native separator; empty when unknown.
std::string ExecutableFolder();

}  // namespace tallowin::platform
