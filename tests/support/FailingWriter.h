#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>

#include "platform/AtomicFileWriter.h"

namespace tallowin::test {

// The system's writer on a disk that fills up after `budget` bytes of each file: every failure
// path of a save runs, whoever runs the tests (root ignores read-only permissions).
class FailingWriter final : public platform::PosixAtomicFileWriter {
public:
    explicit FailingWriter(std::size_t budgetBytes = 0) : budget(budgetBytes) {}

    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
    std::size_t budget;
    std::size_t failures = 0;

    void ReplaceWith(const std::string& path,
                     const std::function<void(ByteSink&)>& produce) override {
        written_ = 0;
        PosixAtomicFileWriter::ReplaceWith(path, produce);
    }

protected:
    ssize_t WriteSome(int fd, const char* bytes, std::size_t size) override {
        if (written_ >= budget) {
            ++failures;
            errno = ENOSPC;
            return -1;
        }
        const ssize_t done =
            PosixAtomicFileWriter::WriteSome(fd, bytes, std::min(size, budget - written_));
        if (done > 0) written_ += static_cast<std::size_t>(done);
        return done;
    }

private:
    std::size_t written_ = 0;
};

}  // namespace tallowin::test
