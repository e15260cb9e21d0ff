#include "IniFuzzInput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "catalogue/CatalogueFile.h"
#include "catalogue/EntryFile.h"
#include "catalogue/IniFile.h"
#include "catalogue/IniValue.h"
#include "catalogue/Text.h"

namespace tallowin::fuzz {
namespace {

class MemoryWriter final : public AtomicFileWriter, private ByteSink {
public:
    void ReplaceWith(const std::string&, const std::function<void(ByteSink&)>& produce) override {
        text.clear();
        produce(*this);
    }
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

void RemoveScratch();

std::filesystem::path ScratchFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// LoadList reads from a file; one per process, rewritten for each input and removed at exit.
const std::string& ScratchPath() {
    // In memory where the system offers it: a file on disk costs more than the parse.
    static const std::string path = (ScratchFolder() / ("tallowin-ini-fuzz-" +
                                                        std::to_string(::getpid()) + ".dat"))
                                        .string();
    // Registered once the path exists, so that it is removed before the path is destroyed.
    [[maybe_unused]] static const bool removedAtExit = std::atexit(RemoveScratch) == 0;
    return path;
}

void RemoveScratch() { std::remove(ScratchPath().c_str()); }

void WriteScratch(std::string_view bytes) {
    std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::size_t> AllRows(const Catalogue& catalogue) {
    std::vector<std::size_t> rows(catalogue.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    return rows;
}

std::string FeedIniFile(IniFile ini) {
    // The integer read goes through the section's own keys: looking each section up by name
    // would cost a pass over all sections for every one of them.
    for (std::size_t i = 0; i < ini.SectionCount(); ++i) {
        ini.ForEachKey(i, [](std::string_view key, std::string_view value) {
            if (SameText(key, "FileSize")) (void)ReadIniInteger(value, 0);
        });
    }
    const std::vector<std::string> names = ini.SectionNames();
    if (names.size() != ini.SectionCount()) return "section names miscounted";

    // A write must read back, whatever the text around it.
    ini.WriteString("fz", "Key", "value");
    if (ini.ReadString("fz", "Key", "") != "value") return "written value not read back";
    ini.WriteString(kSettingsSection, "CW0", "12");
    if (ini.ReadInteger(kSettingsSection, "CW0", 0) != 12) return "rewritten value not read back";
    if (!names.empty()) ini.DeleteKey(names.front(), "Map");
    if (names.size() > 1) ini.EraseSection(names[1]);
    if (IniFile(ini.Text()).SectionCount() != ini.SectionCount()) {
        return "sections differ when the text is read again";
    }
    return {};
}

std::string FeedCatalogueFile(const std::string& text) {
    const FormatSettings formats;
    WriteScratch(text);
    Catalogue catalogue;
    CatalogueSettings settings;
    LoadList(ScratchPath(), catalogue, settings, formats);
    MemoryWriter saved;
    SaveList(ScratchPath(), catalogue, settings, saved, formats);
    WriteScratch(saved.text);
    Catalogue reloaded;
    CatalogueSettings again;
    LoadList(ScratchPath(), reloaded, again, formats);
    if (reloaded.size() != catalogue.size()) return "catalogue changed size through save and load";
    return {};
}

// `sections`: how many section headers the INI model finds in the text.
std::string FeedEntryFile(const std::string& text, std::size_t sections) {
    const FormatSettings formats;
    struct Place {
        const char* path;
        PathStyle style;
    };
    // One of the two path styles for each input, picked by its size: both are reached, and
    // each input costs half.
    const Place place = text.size() % 2 == 0
                            ? Place{"/fuzz/in/list.rif", PathStyle::Posix}
                            : Place{"D:\\fuzz\\in\\list.rif", PathStyle::Windows};
    Catalogue catalogue;
    const std::size_t rows = ImportEntryText(text, place.path, catalogue, place.style, formats);
    if (rows != catalogue.size() || rows != sections) {
        return "import found other sections than the INI model";
    }
    const std::string exported =
        EntryFileText(place.path, catalogue, AllRows(catalogue), place.style, formats);
    Catalogue back;
    ImportEntryText(exported, place.path, back, place.style, formats);
    if (back.size() != rows) return "entries lost through export and import";
    return {};
}

}  // namespace

std::string FeedIniInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile ini(text);
    const std::size_t sections = ini.SectionCount();
    std::string problem = FeedIniFile(std::move(ini));
    if (problem.empty()) problem = FeedCatalogueFile(text);
    if (problem.empty()) problem = FeedEntryFile(text, sections);
    return problem;
}

}  // namespace tallowin::fuzz
