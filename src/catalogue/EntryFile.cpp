#include "catalogue/EntryFile.h"

#include <utility>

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

}  // namespace

std::string EntryFileText(std::string_view path, const Catalogue& catalogue,
                          const std::vector<std::size_t>& positions, PathStyle style,
                          const FormatSettings& fs) {
    std::string out;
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
    std::vector<TReplayEntry> entries;
    EntrySectionReader reader(fs, CurrentYear());
    const auto finish = [&] {
        reader.Finish();
        TReplayEntry& e = entries.back();
        e.FileName = FullEntryFileName(path, e.FileName, style);
    };
    ForEachLine(text, [&](std::string_view raw) {
        const IniLine line = ParseIniLine(raw);
        if (line.kind == IniLine::kSection) {
            if (!entries.empty()) finish();
            reader.Begin(entries.emplace_back());
        } else if (line.kind == IniLine::kKey && !entries.empty()) {
            reader.Key(line.name, line.value);
        }
    });
    if (!entries.empty()) finish();

    const std::size_t first = catalogue.AppendMany(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        catalogue.Entry(first + i) = std::move(entries[i]);
    }
    if (!entries.empty()) catalogue.NotifyAllChanged();
    return entries.size();
}

std::size_t ImportEntries(const std::string& path, Catalogue& catalogue, PathStyle style,
                          const FormatSettings& fs) {
    const std::optional<std::string> text = ReadWholeFile(path);
    return text ? ImportEntryText(*text, path, catalogue, style, fs) : 0;
}

}  // namespace tallowin
