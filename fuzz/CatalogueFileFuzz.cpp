// Any bytes as Replays.dat: loading never fails, and saving what was loaded gives a file that
// loads to as many entries.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/CatalogueFile.h"

namespace {

// Keeps what SaveList produces in `bytes` and writes no file, so the second load reads exactly
// that output.
class MemoryWriter final : public tallowin::AtomicFileWriter {
public:
    std::string bytes;
    void ReplaceWith(const std::string&,
                     const std::function<void(tallowin::ByteSink&)>& produce) override {
        // Appends each Write to `bytes` in the order it comes.
        struct Sink final : tallowin::ByteSink {
            std::string& out;
            explicit Sink(std::string& o) : out(o) {}
            void Write(std::string_view b) override { out += b; }
        } sink(bytes);
        // Clearing first leaves only the latest output.
        bytes.clear();
        produce(sink);
    }
};

void Put(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Worked out once per process; the process id keeps fuzzers running side by side from sharing
    // a file.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("tallowin-fuzz-" + std::to_string(::getpid()) + ".dat"))
                                        .string();
    // Each input replaces the whole previous file.
    Put(path, std::string_view(reinterpret_cast<const char*>(data), size));
    tallowin::Catalogue catalogue;
    tallowin::CatalogueSettings settings;
    // Only the entry count is compared afterwards; what LoadList returns is not used.
    tallowin::LoadList(path, catalogue, settings);
    MemoryWriter writer;
    tallowin::SaveList(path, catalogue, settings, writer);
    // The saved bytes go to the same path, so the reload reads them.
    Put(path, writer.bytes);
    tallowin::Catalogue again;
    tallowin::CatalogueSettings againSettings;
    tallowin::LoadList(path, again, againSettings);
    // Aborting makes libFuzzer treat the input as a crash.
    if (again.size() != catalogue.size()) std::abort();
    return 0;
}
