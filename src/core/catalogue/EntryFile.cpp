#include "catalogue/EntryFile.h"

#include <cassert>

#include "catalogue/EntryFilePaths.h"
#include "catalogue/EntrySection.h"
#include "catalogue/IniSyntax.h"

namespace tallowin {
namespace {

// The lines of a text as LineReader gives them, without their line ends.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const IniLineSpan line = NextIniLine(text, pos);
        fn(text.substr(pos, line.contentEnd - pos));
        pos = line.next;
    }
}

// The section headers, as ForEachLine and ParseIniLine would find them, but looking only at the
// lines that hold a '[': most lines of a file are keys.
std::size_t CountSections(std::string_view text) {
    std::size_t count = 0;
    std::size_t at = text.find('[');
    while (at != std::string_view::npos) {
        std::size_t begin = at;
        while (begin > 0 && IsIniBlank(text[begin - 1])) --begin;
        const IniLineSpan line = NextIniLine(text, at);
        if ((begin == 0 || IsIniLineBreak(text[begin - 1])) &&
            ParseIniLine(text.substr(begin, line.contentEnd - begin)).kind == IniLine::kSection) {
            ++count;
        }
        at = text.find('[', line.next);
    }
    return count;
}

// One entry as its section in the entry file: the stored name relative to the file. `name` is
// scratch space, kept by the caller so that its buffer serves every entry.
void AppendExported(std::string& out, const EntryFileNamer& namer, const Catalogue& catalogue,
                    std::size_t position, std::string& name, const FormatSettings& fs) {
    const TReplayEntry& entry = catalogue.Entry(position);
    name.clear();
    namer.AppendRelative(name, entry.FileName);
    AppendEntrySection(out, std::to_string(position), entry, name, fs);
}

// Where the last section header of the text begins; npos when there is none. Reads the lines
// from the end, so only the last section is looked at.
std::size_t LastSectionStart(std::string_view text) {
    std::size_t end = text.size();  // where the line looked at ends, before its line end
    while (true) {
        const std::size_t brk =
            end == 0 ? std::string_view::npos : text.find_last_of("\r\n", end - 1);
        const std::size_t begin = brk == std::string_view::npos ? 0 : brk + 1;
        if (ParseIniLine(text.substr(begin, end - begin)).kind == IniLine::kSection) return begin;
        if (brk == std::string_view::npos) return std::string_view::npos;
        end = brk;
    }
}

struct WholeEntries {
    std::size_t End;  // the text up to here holds only whole entries
    bool CutShort;
};

// An export ends every line, its last one included, so a file whose last line is unfinished was
// cut short: its last entry is whole only when the section holds every key an export writes for
// it, and a last line that is not a key (a header cut midway) means an entry was lost after it.
// A file that ends in a line end is taken as it stands, as a hand-made file with keys left out
// may be.
WholeEntries FindWholeEntries(std::string_view text, const FormatSettings& fs) {
    if (text.empty() || IsIniLineBreak(text.back())) return {text.size(), false};
    const std::size_t last = LastSectionStart(text);
    if (last == std::string_view::npos) return {text.size(), false};  // no entry to cut
    TReplayEntry scratch;
    EntrySectionReader reader(fs, fs.CurrentYear);
    reader.Begin(scratch);
    bool endsInKey = false;
    ForEachLine(text.substr(last), [&](std::string_view raw) {
        const IniLine line = ParseIniLine(raw);
        endsInKey = line.kind == IniLine::kKey || TrimIniBlanks(raw).empty();
        if (line.kind == IniLine::kKey) reader.Key(line.name, line.value);
    });
    const bool whole = reader.Complete();
    reader.Finish();
    if (!whole) return {last, true};
    return {text.size(), !endsInKey};
}

}  // namespace

std::string EntryFileText(std::string_view path, const Catalogue& catalogue,
                          const std::vector<std::size_t>& positions, PathStyle style,
                          const FormatSettings& fs) {
    const EntryFileNamer namer(path, style);
    std::string out;
    std::string name;
    for (const std::size_t position : positions) {
        AppendExported(out, namer, catalogue, position, name, fs);
    }
    return out;
}

void ExportEntries(const std::string& path, const Catalogue& catalogue,
                   const std::vector<std::size_t>& positions, AtomicFileWriter& writer,
                   PathStyle style, const FormatSettings& fs) {
    writer.ReplaceWith(path, [&](ByteSink& sink) {
        const EntryFileNamer namer(path, style);
        std::string name;
        WriteEntrySections(sink, {}, positions.size(), [&](std::string& out, std::size_t i) {
            AppendExported(out, namer, catalogue, positions[i], name, fs);
        });
    });
}

std::size_t ImportEntryText(std::string_view text, std::string_view path, Catalogue& catalogue,
                            PathStyle style, const FormatSettings& fs) {
    // The rows are made in one step before they are filled, so that a large file costs one
    // notification and no second copy of its entries.
    const std::size_t count = CountSections(text);
    if (count == 0) return 0;
    const std::size_t first = catalogue.AppendMany(count);

    EntrySectionReader reader(fs, fs.CurrentYear);
    EntryFileNamer namer(path, style);
    std::string full;  // its buffer passes from entry to entry
    std::size_t next = first;
    const auto finish = [&] {
        reader.Finish();
        TReplayEntry& e = catalogue.Entry(next - 1);
        namer.AssignFull(full, e.FileName);
        e.FileName.swap(full);
    };
    ForEachLine(text, [&](std::string_view raw) {
        const IniLine line = ParseIniLine(raw);
        if (line.kind == IniLine::kSection) {
            if (next > first) finish();
            // Both passes read sections the same way, so every section has its row.
            assert(next < catalogue.size());
            reader.Begin(catalogue.Entry(next++));
        } else if (line.kind == IniLine::kKey && next > first) {
            reader.Key(line.name, line.value);
        }
    });
    finish();
    catalogue.NotifyAllChanged();
    return next - first;
}

EntryFileImport ImportEntries(const std::string& path, Catalogue& catalogue, PathStyle style,
                              const FormatSettings& fs) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return {};
    const WholeEntries whole = FindWholeEntries(*text, fs);
    return {
        ImportEntryText(std::string_view(*text).substr(0, whole.End), path, catalogue, style, fs),
        whole.CutShort};
}

}  // namespace tallowin
