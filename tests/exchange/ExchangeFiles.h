#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "catalogue/FileIo.h"
#include "catalogue/IniFile.h"

namespace tallowin::test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The sections of an INI text in file order, as the program reads them: "[2][5][9]".
inline std::string Headers(const std::string& text) {
    std::string out;
    for (const std::string& name : IniFile(text).SectionNames()) out += "[" + name + "]";
    return out;
}

// Refuses every write, as a full disk would.
class RefusingWriter final : public AtomicFileWriter {
public:
    void ReplaceWith(const std::string& path, const std::function<void(ByteSink&)>&) override {
        throw WriteError(path);
    }
};

}  // namespace tallowin::test
