#pragma once

#include <functional>
#include <string>

#include "catalogue/FileIo.h"
#include "catalogue/IniFile.h"
#include "support/Files.h"

namespace tallowin::test {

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
