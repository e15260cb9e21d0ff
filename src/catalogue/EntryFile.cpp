#include "catalogue/EntryFile.h"

#include "catalogue/EntryFilePaths.h"
#include "catalogue/EntrySection.h"
#include "catalogue/IniSyntax.h"

namespace tallowin {
namespace {

// The lines of a text as LineReader gives them: each ends at LF, a CR before it left out.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(line);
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
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        if ((begin == 0 || text[begin - 1] == '\n') &&
            ParseIniLine(text.substr(begin, end - begin)).kind == IniLine::kSection) {
            ++count;
        }
        at = text.find('[', end);
    }
    return count;
}

}  // namespace

std::string EntryFileText(std::string_view path, const Catalogue& catalogue,
                          const std::vector<std::size_t>& positions, PathStyle style,
                          const FormatSettings& fs) {
    std::string out;
    // Room for the keys and their numbers beside the texts, so the text is rarely moved.
    std::size_t estimate = 0;
    for (const std::size_t position : positions) {
        const TReplayEntry& e = catalogue.Entry(position);
        estimate += 400 + e.FileName.size() + e.Map.size() + e.Comments.size();
    }
    out.reserve(estimate);
    TReplayEntry stored;
    for (const std::size_t position : positions) {
        const TReplayEntry& entry = catalogue.Entry(position);
        stored = entry;
        stored.FileName = RelativeEntryFileName(path, entry.FileName, style);
        AppendEntrySection(out, std::to_string(position), stored, fs);
    }
    return out;
}

void ExportEntries(const std::string& path, const Catalogue& catalogue,
                   const std::vector<std::size_t>& positions, AtomicFileWriter& writer,
                   PathStyle style, const FormatSettings& fs) {
    writer.Replace(path, EntryFileText(path, catalogue, positions, style, fs));
}

std::size_t ImportEntryText(std::string_view text, std::string_view path, Catalogue& catalogue,
                            PathStyle style, const FormatSettings& fs) {
    // The rows are made in one step before they are filled, so that a large file costs one
    // notification and no second copy of its entries.
    const std::size_t count = CountSections(text);
    if (count == 0) return 0;
    const std::size_t first = catalogue.AppendMany(count);

    EntrySectionReader reader(fs, CurrentYear());
    std::size_t next = first;
    const auto finish = [&] {
        reader.Finish();
        TReplayEntry& e = catalogue.Entry(next - 1);
        e.FileName = FullEntryFileName(path, e.FileName, style);
    };
    ForEachLine(text, [&](std::string_view raw) {
        const IniLine line = ParseIniLine(raw);
        if (line.kind == IniLine::kSection) {
            if (next > first) finish();
            if (next == catalogue.size()) catalogue.Append();  // never, as both passes agree
            reader.Begin(catalogue.Entry(next++));
        } else if (line.kind == IniLine::kKey && next > first) {
            reader.Key(line.name, line.value);
        }
    });
    finish();
    catalogue.NotifyAllChanged();
    return next - first;
}

std::size_t ImportEntries(const std::string& path, Catalogue& catalogue, PathStyle style,
                          const FormatSettings& fs) {
    const std::optional<std::string> text = ReadWholeFile(path);
    return text ? ImportEntryText(*text, path, catalogue, style, fs) : 0;
}

}  // namespace tallowin
