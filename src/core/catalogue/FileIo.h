#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin {

// A file could not be written; the text is the one the error box shows.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const std::string& path);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A file exists but could not be read.
class ReadError : public std::runtime_error {
public:
    explicit ReadError(const std::string& path);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Where the bytes of a new file go, in order.
class ByteSink {
public:
    virtual void Write(std::string_view bytes) = 0;

protected:
    ~ByteSink() = default;
};

// Replaces a whole file so that a reader sees either the old content or the new one, never a
// mixture, and the old file survives any failure. Durable replacement needs the operating
// system (flush to disk, rename), so the platform layer provides it and the core is handed one.
class AtomicFileWriter {
public:
    virtual ~AtomicFileWriter() = default;
    // Afterwards the file holds exactly what `produce` wrote to the sink. On failure throws
    // WriteError for `path` (or lets through what `produce` threw) and leaves the previous file
    // as it was. Producing in pieces spares holding a large file in memory whole.
    virtual void ReplaceWith(const std::string& path,
                             const std::function<void(ByteSink&)>& produce) = 0;

    void Replace(const std::string& path, std::string_view bytes) {
        ReplaceWith(path, [bytes](ByteSink& sink) { sink.Write(bytes); });
    }
};

// The whole content of a file, or nothing when it does not exist. Throws ReadError when it
// exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Reads a file line by line through one reusable buffer, so that a large file never has to be
// held in memory whole. A line ends at CR LF, LF or a lone CR (IniSyntax.h), left out of it.
class LineReader final {
public:
    // Nothing to read when the file does not exist; ReadError when it cannot be opened or read.
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool Exists() const { return file_ != nullptr; }
    // The size of the file when it was opened, 0 when unknown.
    std::uint64_t Size() const { return size_; }
    // Reads the first bytes now, so that a file that cannot be read fails (ReadError) before
    // the caller has changed anything.
    void ReadAhead();
    // The next line, valid until the next call; false at the end of the file.
    bool Next(std::string_view& line);
    // Moves on to the next line whose first byte that is not a blank is `c`, so that Next gives
    // it; false when there is none. Much faster than reading the lines in between.
    bool SkipTo(char c, bool (*isBlank)(char));
    // The bytes of the line that Next gave last, with its line end as the file holds it.
    std::string_view RawLine() const { return {buffer_.data() + rawBegin_, rawEnd_ - rawBegin_}; }
    // Back to the first line of the same open file, even if the path has been replaced since.
    void Rewind();

private:
    bool Fill();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // first unread byte
    std::size_t end_ = 0;    // end of the bytes read so far
    std::size_t rawBegin_ = 0;
    std::size_t rawEnd_ = 0;
    std::uint64_t size_ = 0;
    bool eof_ = false;
};

}  // namespace tallowin
