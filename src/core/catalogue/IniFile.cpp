/*
 * Holds an INI file as one string plus an index of section spans (byte offsets into the text) that
 * Index rebuilds from scratch. Readers parse key lines on demand inside a span through ScanKeys.
 * Every edit splices text_ and then calls Index again, because all offsets after the edit shift.
 * The free functions at the end read from disk through LineReader instead and never load the whole
 * file, using SkipTo to jump between lines that start with '['.
 */
#include "catalogue/IniFile.h"

#include <cstring>
#include <unordered_set>

#include "catalogue/IniValue.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Start of the line after the one holding `from`; text.size() when no line break follows.
std::size_t LineEndAfter(const std::string& text, std::size_t from) {
    return NextIniLine(text, from).next;
}

// Drops at most one LF and then one CR from the end, which removes a CR LF, an LF or a lone CR;
// for "a=1\r\n" with begin 0 and end 5 it gives 3.
std::size_t ContentEnd(const std::string& text, std::size_t begin, std::size_t end) {
    std::size_t stop = end;
    if (stop > begin && text[stop - 1] == '\n') --stop;
    if (stop > begin && text[stop - 1] == '\r') --stop;
    return stop;
}

}  // namespace

IniFile::IniFile(std::string text) : text_(std::move(text)) { Index(); }

// A missing file gives an empty text, while a ReadError from an existing file passes through.
IniFile IniFile::Read(const std::string& path) {
    auto text = ReadWholeFile(path);
    return IniFile(text ? std::move(*text) : std::string());
}

// Headers are found by their '[' alone, which is rare elsewhere, so indexing a large catalogue
// costs little more than one pass of memchr.
void IniFile::Index() {
    sections_.clear();
    const char* data = text_.data();
    const std::size_t size = text_.size();
    std::size_t pos = 0;
    while (pos < size) {
        const void* hit = std::memchr(data + pos, '[', size - pos);
        if (hit == nullptr) break;
        const std::size_t bracket = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        // The '[' counts only when nothing but blanks stands between it and the start of its line,
        // so "a=[x]" is passed over and the search resumes after the bracket.
        std::size_t lineBegin = bracket;
        while (lineBegin > 0 && IsIniBlank(data[lineBegin - 1])) --lineBegin;
        if (lineBegin > 0 && !IsIniLineBreak(data[lineBegin - 1])) {
            pos = bracket + 1;
            continue;
        }
        const std::size_t next = LineEndAfter(text_, bracket);
        const std::string_view line(data + lineBegin,
                                    ContentEnd(text_, lineBegin, next) - lineBegin);
        // A line that opens with '[' but has no ']' after it parses as something else and opens no
        // section.
        const IniLine parsed = ParseIniLine(line);
        if (parsed.kind == IniLine::kSection) {
            // The previous section ends where this header line starts; the last section keeps
            // `size` as its end.
            if (!sections_.empty()) sections_.back().end = lineBegin;
            sections_.push_back({lineBegin, next, size,
                                 static_cast<std::size_t>(parsed.name.data() - data),
                                 parsed.name.size()});
        }
        // Skips the rest of the header line, so a second '[' on it is never taken for a header.
        pos = next;
    }
}

// `index` is not checked and must be below SectionCount().
std::string_view IniFile::SectionName(std::size_t index) const {
    const Span& s = sections_[index];
    return std::string_view(text_).substr(s.nameBegin, s.nameSize);
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (std::size_t i = 0; i < sections_.size(); ++i) names.emplace_back(SectionName(i));
    return names;
}

bool IniFile::Matches(const Span& span, std::string_view section) const {
    return SameText(std::string_view(text_).substr(span.nameBegin, span.nameSize), section);
}

// Lines that are not keys, such as blanks and comments, are skipped; `next` is clamped so that the
// last line never runs into the next header.
bool IniFile::ScanKeys(const Span& span, const std::function<bool(const KeyLine&)>& fn) const {
    std::size_t pos = span.body;
    while (pos < span.end) {
        const std::size_t next = std::min(LineEndAfter(text_, pos), span.end);
        const std::size_t stop = ContentEnd(text_, pos, next);
        const IniLine line = ParseIniLine(std::string_view(text_).substr(pos, stop - pos));
        if (line.kind == IniLine::kKey && fn(KeyLine{pos, stop, next, line.name, line.value})) {
            return true;
        }
        pos = next;
    }
    return false;
}

void IniFile::ForEachKey(std::size_t index,
                         const std::function<void(std::string_view, std::string_view)>& fn) const {
    ScanKeys(sections_[index], [&](const KeyLine& line) {
        fn(line.key, line.value);
        return false;
    });
}

// Stops at the first match, so when a key is repeated inside one section its first line wins.
std::optional<IniFile::KeyLine> IniFile::FindKey(const Span& span, std::string_view key) const {
    std::optional<KeyLine> found;
    ScanKeys(span, [&](const KeyLine& line) {
        if (!SameText(line.key, key)) return false;
        found = line;
        return true;
    });
    return found;
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const {
    // Stored key names are parsed without surrounding blanks, so the asked key is trimmed to
    // match; section names are compared as given.
    key = TrimIniBlanks(key);
    for (const Span& s : sections_) {
        if (!Matches(s, section)) continue;
        // Sections are tried in file order, so a same-named section that lacks the key passes the
        // search on to the next one.
        if (auto line = FindKey(s, key)) return line->value;
    }
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    return std::string(Find(section, key).value_or(fallback));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const auto value = Find(section, key);
    return value ? ReadIniInteger(*value, fallback) : fallback;
}

// Trailing blank lines stay below the new key: for a body "a=1\r\n\r\n" the point is 5, and the
// empty line is kept before the next header; a body with only blank lines gives `body`.
std::size_t IniFile::AppendPoint(const Span& span) const {
    std::size_t point = span.body;
    std::size_t pos = span.body;
    while (pos < span.end) {
        const std::size_t next = std::min(LineEndAfter(text_, pos), span.end);
        const std::size_t stop = ContentEnd(text_, pos, next);
        if (!TrimIniBlanks(std::string_view(text_).substr(pos, stop - pos)).empty()) point = next;
        pos = next;
    }
    return point;
}

void IniFile::InsertLines(std::size_t at, std::string lines) {
    // The line before may be the last of the file without a line end.
    if (at > 0 && !IsIniLineBreak(text_[at - 1])) lines.insert(0, kLineEnd);
    // Every span at or after `at` has moved, so the index must be rebuilt.
    text_.insert(at, lines);
    Index();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string safeKey = IniLineSafe(TrimIniBlanks(key));
    const std::string safeValue = IniLineSafe(value);
    const Span* first = nullptr;
    for (const Span& s : sections_) {
        if (!Matches(s, section)) continue;
        if (first == nullptr) first = &s;
        // The search uses the line-safe key, the same form that would be written.
        if (auto line = FindKey(s, safeKey)) {
            std::string replacement(line->key);
            replacement += '=';
            replacement += safeValue;
            // Only the content is replaced, so the line keeps its own line end and the key keeps
            // its spelling as stored; blanks around '=' and quotes from the old line are not kept.
            text_.replace(line->begin, line->contentEnd - line->begin, replacement);
            Index();
            return;
        }
    }
    std::string lines = safeKey + '=' + safeValue + std::string(kLineEnd);
    if (first != nullptr) {
        InsertLines(AppendPoint(*first), std::move(lines));
        return;
    }
    std::string header = "[";
    AppendIniLineSafe(header, section);
    header += ']';
    header += kLineEnd;
    // No section of that name exists, so its header and the key go at the end of the text.
    InsertLines(text_.size(), header + lines);
}

void IniFile::EraseSection(std::string_view section) {
    bool erased = false;
    // Erasing from the last span back keeps the offsets of the earlier spans valid; each span runs
    // from its header to the next header, so lines that are not keys go with it.
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
        if (!Matches(*s, section)) continue;
        text_.erase(s->header, s->end - s->header);
        erased = true;
    }
    if (erased) Index();
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    key = TrimIniBlanks(key);
    std::vector<std::pair<std::size_t, std::size_t>> doomed;
    for (const Span& s : sections_) {
        if (!Matches(s, section)) continue;
        ScanKeys(s, [&](const KeyLine& line) {
            if (SameText(line.key, key)) doomed.emplace_back(line.begin, line.end);
            return false;
        });
    }
    // Ranges run from the line start to after its line end and are erased last to first, so the
    // offsets still to be used are not shifted.
    for (auto d = doomed.rbegin(); d != doomed.rend(); ++d)
        text_.erase(d->first, d->second - d->first);
    if (!doomed.empty()) Index();
}

void IniFile::Save(const std::string& path, AtomicFileWriter& writer) const {
    writer.Replace(path, text_);
}

void ScanIniSection(const std::string& path, std::string_view section,
                    const std::function<bool(std::string_view, std::string_view)>& fn) {
    LineReader reader(path);
    bool inSection = false;
    std::string_view text;
    for (;;) {
        // Outside a matching section only header lines matter, so SkipTo jumps to them; inside
        // one, every line goes through Next so that each key is seen. A missing file makes SkipTo
        // return false at once.
        if (!inSection && !reader.SkipTo('[', IsIniBlank)) return;
        if (!reader.Next(text)) return;
        const IniLine line = ParseIniLine(text);
        if (line.kind == IniLine::kSection) {
            inSection = SameText(line.name, section);
        } else if (inSection && line.kind == IniLine::kKey && fn(line.name, line.value)) {
            return;
        }
    }
}

std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key) {
    key = TrimIniBlanks(key);
    std::optional<std::string> found;
    // Sections come in file order and the scan stops at the first match, which gives the same
    // value Find would give.
    ScanIniSection(path, section, [&](std::string_view k, std::string_view value) {
        if (!SameText(k, key)) return false;
        found.emplace(value);
        return true;
    });
    return found;
}

std::vector<std::string> ReadIniKeyNames(const std::string& path, std::string_view section) {
    std::vector<std::string> names;
    std::unordered_set<std::string> folded;
    ScanIniSection(path, section, [&](std::string_view key, std::string_view) {
        // Repeats are detected on the folded form of each name, and the spelling of the first
        // occurrence is kept.
        if (folded.insert(FoldedAscii(key)).second) names.emplace_back(key);
        return false;
    });
    return names;
}

std::string ReadIniSectionsText(const std::string& path, std::string_view keep) {
    LineReader reader(path);
    std::string kept;
    bool keeping = true;  // the text before the first section
    std::string_view text;
    for (;;) {
        if (!keeping && !reader.SkipTo('[', IsIniBlank)) break;
        if (!reader.Next(text)) break;
        const IniLine line = ParseIniLine(text);
        // The header line is judged before it is appended, so a matching header is kept and a
        // non-matching one starts the skipping; RawLine keeps each line's own line end.
        if (line.kind == IniLine::kSection) keeping = SameText(line.name, keep);
        if (keeping) kept += reader.RawLine();
    }
    return kept;
}

void UpdateIniFile(const std::string& path, AtomicFileWriter& writer,
                   const std::function<void(IniFile&)>& change) {
    IniFile ini;
    try {
        ini = IniFile::Read(path);
    } catch (const ReadError&) {
        throw WriteError(path);
    }
    // If `change` throws, Save is never reached and the file on disk stays as it was.
    change(ini);
    ini.Save(path, writer);
}

}  // namespace tallowin
