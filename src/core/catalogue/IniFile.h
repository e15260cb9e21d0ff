#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/FileIo.h"
#include "catalogue/IniSyntax.h"

namespace tallowin {

// An INI file held whole in memory as its text, with the semantics of the Windows profile
// functions: section and key names match with SameText; a value is read without the blanks at
// its ends and without one pair of matching quotes; writing an existing key replaces its value
// where it stands, a new key goes to the end of its section, a new section to the end of the
// file. A line ends at CR LF, LF or a lone CR; lines that are not touched keep their bytes and
// line ends, written lines end in CR LF.
//
// A name may head several sections. Readers see them as one: a key is taken from the first
// section (in file order) that holds it. A write replaces the key where a reader finds it or
// adds it to the first such section; deleting a key or erasing a section removes it from all.
class IniFile final {
public:
    IniFile() = default;
    explicit IniFile(std::string text);

    // The file's content; an empty file when it does not exist. Throws ReadError.
    static IniFile Read(const std::string& path);

    const std::string& Text() const { return text_; }

    // Every section header in file order, a repeated name as often as it stands.
    std::size_t SectionCount() const { return sections_.size(); }
    std::string_view SectionName(std::size_t index) const;
    std::vector<std::string> SectionNames() const;

    // The keys of one section (by index, as above) in file order, with their values as readers
    // see them: fn(key, value).
    void ForEachKey(std::size_t index,
                    const std::function<void(std::string_view, std::string_view)>& fn) const;

    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Replaces the file with this text in one atomic step. Throws WriteError.
    void Save(const std::string& path, AtomicFileWriter& writer) const;

private:
    struct Span {
        std::size_t header;  // start of the header line
        std::size_t body;    // start of the line after the header
        std::size_t end;     // start of the next header, or the end of the text
        std::size_t nameBegin;
        std::size_t nameSize;
    };
    struct KeyLine {
        std::size_t begin;       // start of the line
        std::size_t contentEnd;  // before the line end
        std::size_t end;         // after the line end
        std::string_view key;
        std::string_view value;
    };

    void Index();
    bool Matches(const Span& span, std::string_view section) const;
    // fn(line) for each key line of the span; stops when fn returns true.
    bool ScanKeys(const Span& span, const std::function<bool(const KeyLine&)>& fn) const;
    std::optional<KeyLine> FindKey(const Span& span, std::string_view key) const;
    // Where a new key of the span goes: after its last line that is not blank.
    std::size_t AppendPoint(const Span& span) const;
    void InsertLines(std::size_t at, std::string lines);

    std::string text_;
    std::vector<Span> sections_;
};

// Streaming reads of a file on disk that hold no more than a line of it in memory, for single
// values of a large catalogue. A missing file has no sections; an unreadable one is a ReadError.
// fn(key, value) sees the keys of every section named `section`, in file order, and returns
// true to stop.
void ScanIniSection(const std::string& path, std::string_view section,
                    const std::function<bool(std::string_view, std::string_view)>& fn);
// The value a reader sees, as IniFile::Find gives it.
std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key);
// The key names of the section in file order, each name once.
std::vector<std::string> ReadIniKeyNames(const std::string& path, std::string_view section);
// The bytes of the text before the first section and of every section named `keep` (header,
// keys and any other lines, line ends as they are), in file order.
std::string ReadIniSectionsText(const std::string& path, std::string_view keep);

// Reads the file as it is now, applies `change` and replaces the file atomically. A file that
// exists but cannot be read cannot be rewritten without losing it, so that is a WriteError too.
void UpdateIniFile(const std::string& path, AtomicFileWriter& writer,
                   const std::function<void(IniFile&)>& change);

}  // namespace tallowin
