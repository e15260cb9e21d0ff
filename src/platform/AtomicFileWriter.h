#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "catalogue/FileIo.h"

namespace tallowin::platform {

// Writes the new content to a temporary file in the target's folder, flushes it to disk and
// renames it over the target, so that a crash or a full disk never leaves a half-written file.
// A target that is a symbolic link is followed, so the link stays a link.
class PosixAtomicFileWriter final : public AtomicFileWriter {
public:
    void ReplaceWith(const std::string& path,
                     const std::function<void(ByteSink&)>& produce) override;
};

// The writer the program uses for every file it saves.
AtomicFileWriter& SystemFileWriter();

}  // namespace tallowin::platform
