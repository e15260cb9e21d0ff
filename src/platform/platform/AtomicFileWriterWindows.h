#pragma once

#include <functional>
#include <string>

#include "catalogue/FileIo.h"

namespace tallowin::platform {

// Windows' counterpart of the POSIX writer: the new content goes to a temporary file beside
// the target, is flushed to disk and then takes the target's place with ReplaceFileW, which
// keeps the replaced file's attributes and security, or, for a new file, with MoveFileExW
// written through. A crash or a full disk never leaves a half-written file.
class WindowsAtomicFileWriter final : public AtomicFileWriter {
public:
    void ReplaceWith(const std::string& path,
                     const std::function<void(ByteSink&)>& produce) override;
};

}  // namespace tallowin::platform
