#include "catalogue/FileIo.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "catalogue/IniSyntax.h"

namespace tallowin {
namespace {

std::string FullPath(const std::string& path) {
    std::error_code ec;
    const auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

// Telling "missing" from "unreadable" keeps a damaged or locked catalogue from passing for an
// empty one.
std::FILE* OpenForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) return file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) return nullptr;
    throw ReadError(path);
}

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
    if (!ec) text.reserve(static_cast<std::size_t>(size));
    char chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw ReadError(path);
    return text;
}

LineReader::LineReader(const std::string& path) : path_(path), file_(OpenForReading(path)) {
    if (file_ == nullptr) return;
    // A small file gets a buffer of its size: many single-key reads go to small files.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) size_ = size;
    buffer_.resize(ec ? kChunk : std::clamp<std::size_t>(static_cast<std::size_t>(size) + 1, 64, kChunk));
}

void LineReader::ReadAhead() {
    if (file_ != nullptr && begin_ == end_) Fill();
}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

void LineReader::Rewind() {
    if (file_ == nullptr) return;
    if (std::fseek(file_, 0, SEEK_SET) != 0) throw ReadError(path_);
    begin_ = end_ = rawBegin_ = rawEnd_ = 0;
    eof_ = false;
}

bool LineReader::Fill() {
    if (eof_) return false;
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
    std::size_t stop = 0;  // where the line's content ends
    std::size_t next = 0;  // just after the line end
    for (;;) {
        const std::string_view rest(buffer_.data() + searched, end_ - searched);
        const std::size_t at = FindIniLineBreak(rest);
        // A CR as the last byte read may be the first half of a CR LF.
        if (at + 1 < rest.size() || (at + 1 == rest.size() && (rest[at] == '\n' || eof_))) {
            stop = searched + at;
            next = stop + 1;
            if (buffer_[stop] == '\r' && next < end_ && buffer_[next] == '\n') ++next;
            break;
        }
        const std::size_t scanned = searched + at - begin_;
        if (!Fill()) {
            if (begin_ == end_) return false;
            // The last line, ended by a lone CR or by nothing.
            stop = buffer_[end_ - 1] == '\r' ? end_ - 1 : end_;
            next = end_;
            break;
        }
        searched = begin_ + scanned;
    }
    line = std::string_view(buffer_.data() + begin_, stop - begin_);
    rawBegin_ = begin_;
    rawEnd_ = next;
    begin_ = next;
    return true;
}

bool LineReader::SkipTo(char c, bool (*isBlank)(char)) {
    if (file_ == nullptr) return false;
    std::size_t searched = begin_;
    for (;;) {
        const char* data = buffer_.data();
        while (searched < end_) {
            const void* hit = std::memchr(data + searched, c, end_ - searched);
            if (hit == nullptr) break;
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            std::size_t lineStart = at;
            while (lineStart > begin_ && isBlank(data[lineStart - 1])) --lineStart;
            // begin_ always stands at the start of a line.
            if (lineStart == begin_ || IsIniLineBreak(data[lineStart - 1])) {
                begin_ = lineStart;
                return true;
            }
            searched = at + 1;
        }
        // Nothing here: keep only the unfinished last line, whose bytes have been searched.
        const std::size_t lastBreak =
            std::string_view(data + begin_, end_ - begin_).find_last_of("\r\n");
        if (lastBreak != std::string_view::npos) begin_ += lastBreak + 1;
        const std::size_t scanned = end_ - begin_;
        if (!Fill()) {
            begin_ = end_;
            return false;
        }
        searched = begin_ + scanned;
    }
}

}  // namespace tallowin
