#pragma once

#include <stdexcept>
#include <string>

namespace tallowin::replay {

// The one error the reader reports. The message is plain words for the user ("the file ends
// inside the map data"); the kind lets callers and tests tell the cases apart without parsing it.
class ReplayError final : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen,   // the file system refused the file
        NotAReplay,   // no replay id at the start
        Truncated,    // the file ends before a part it declares
        Damaged,      // a part is present but does not hold together
        Unsupported,  // well formed, but in a variant this reader does not decode
    };

    ReplayError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace tallowin::replay
