#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/FileIo.h"

namespace tallowin::platform {

// Writes the new content to a temporary file in the target's folder, flushes it to disk and
// renames it over the target, so that a crash or a full disk never leaves a half-written file.
// A target that is a symbolic link is followed, so the link stays a link.
//
// A target whose permissions forbid writing is not replaced: the rename would go through (the
// folder allows it, and root ignores the bits), but the user made the file read-only to keep
// it. A file-size limit makes the write fail rather than end the process. Temporary files
// that earlier saves of processes no longer running left beside the target are removed first.
class PosixAtomicFileWriter : public AtomicFileWriter {
public:
    void ReplaceWith(const std::string& path,
                     const std::function<void(ByteSink&)>& produce) override;

protected:
    // One write(2) to the temporary file; tests put a failing device in its place.
    virtual ssize_t WriteSome(int fd, const char* bytes, std::size_t size);
};

// The writer the program uses for every file it saves.
AtomicFileWriter& SystemFileWriter();

// Whether `name` is a temporary file of this writer for `target` (a file name without folder),
// and if so the process that made it.
bool IsTemporaryOf(std::string_view name, std::string_view target, long& pid);

}  // namespace tallowin::platform
