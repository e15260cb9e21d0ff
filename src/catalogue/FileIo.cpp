/*
 * Reads the catalogue's files, either whole into one string (ReadWholeFile) or line by line
 * through a growing buffer (LineReader), and defines the errors thrown when a file cannot be read
 * or written. Both ways open the file through OpenForReading, which returns null for a file that
 * does not exist and throws ReadError for one that exists but cannot be opened. LineReader keeps
 * its unread bytes between begin_ and end_ of buffer_ and hands out views into that buffer, which
 * the next Next or Rewind may move or overwrite.
 */
#include "catalogue/FileIo.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace tallowin {
namespace {

std::string FullPath(const std::string& path) {
    std::error_code ec;
    const auto full = std::filesystem::absolute(path, ec);
    // When absolute() fails, the message falls back to the path as it was given.
    return ec ? path : full.string();
}

// Telling "missing" from "unreadable" keeps a damaged or locked catalogue from passing for an
// empty one.
std::FILE* OpenForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) return file;
    std::error_code ec;
    // Only a path that surely does not exist counts as missing; an error from exists() itself also
    // ends in ReadError.
    if (!std::filesystem::exists(path, ec) && !ec) return nullptr;
    throw ReadError(path);
}

// Starting size of the LineReader buffer; Fill doubles it whenever one line fills it.
constexpr std::size_t kChunk = 256 * 1024;

}  // namespace

WriteError::WriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + FullPath(path)), path_(path) {}

ReadError::ReadError(const std::string& path)
    : std::runtime_error("Unable to read " + FullPath(path)), path_(path) {}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) return std::nullopt;
    std::string text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is only a hint for the reserve: without it the loop below still reads everything.
    if (!ec) text.reserve(static_cast<std::size_t>(size));
    char chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    // fread returns 0 both at the end and on an error; ferror tells them apart, and the file is
    // closed before the throw.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw ReadError(path);
    return text;
}

LineReader::LineReader(const std::string& path) : path_(path), file_(OpenForReading(path)) {
    // A missing file leaves the buffer empty, and Next returns false at once.
    if (file_ != nullptr) buffer_.resize(kChunk);
}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

void LineReader::Rewind() {
    if (file_ == nullptr) return;
    if (std::fseek(file_, 0, SEEK_SET) != 0) throw ReadError(path_);
    // Buffered bytes from before the seek are dropped, so the next line starts at the file's
    // beginning.
    begin_ = end_ = 0;
    eof_ = false;
}

bool LineReader::Fill() {
    if (eof_) return false;
    // Moving the unread tail to the front makes room at the end for the next read.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A line longer than the buffer: make room for more of it.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
        if (std::ferror(file_) != 0) throw ReadError(path_);
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool LineReader::Next(std::string_view& line) {
    if (file_ == nullptr) return false;
    std::size_t searched = begin_;
    for (;;) {
        const char* data = buffer_.data();
        const void* lf = std::memchr(data + searched, '\n', end_ - searched);
        if (lf != nullptr) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
            std::size_t stop = at;
            // The check against begin_ keeps a line of a lone LF from taking the byte before it.
            if (stop > begin_ && data[stop - 1] == '\r') --stop;
            line = std::string_view(data + begin_, stop - begin_);
            begin_ = at + 1;
            return true;
        }
        const std::size_t scanned = end_ - begin_;
        if (!Fill()) break;
        // Fill moved the unread bytes to offset 0, so the search resumes past those already
        // scanned: begin_ 100 and end_ 300 with no LF give scanned 200, and the search restarts at
        // 200.
        searched = begin_ + scanned;
    }
    if (begin_ == end_) return false;
    // The last line has no line end.
    std::size_t stop = end_;
    // begin_ < end_ here, so stop - 1 is in range; a CR at the very end is dropped as for other
    // lines.
    if (buffer_[stop - 1] == '\r') --stop;
    line = std::string_view(buffer_.data() + begin_, stop - begin_);
    begin_ = end_;
    return true;
}

}  // namespace tallowin
