/*
 * Checks IsWindowsProgram, which looks for an MZ header whose pointer leads to a PE signature.
 * Each case writes different bytes to the same file name and expects a yes or a no, and a missing
 * file and a folder both give no.
 */
#include "platform/ProgramFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

using test::TempFolder;

namespace fs = std::filesystem;

// Builds a 64-byte header that starts with MZ and whose byte at 0x3C holds the signature's offset;
// DosHeader(64) followed by the signature puts the signature right after the header.
std::string DosHeader(unsigned char peAt) {
    std::string bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = static_cast<char>(peAt);
    return bytes;
}

TEST(IsWindowsProgram, WantsADosHeaderLeadingToAPeSignature) {
    const std::string pe("PE\0\0", 4);
    const struct {
        const char* name;
        std::string bytes;
        bool program;
    } cases[] = {
        {"header and signature", DosHeader(64) + pe, true},
        {"signature further on", DosHeader(128) + std::string(64, 'x') + pe + "rest", true},
        {"text", "game", false},
        {"empty", "", false},
        {"DOS header only", DosHeader(64), false},
        {"pointer past the end", DosHeader(200) + pe, false},
        {"pointer to the wrong bytes", DosHeader(64) + "NE\0\0" + pe, false},
        {"signature cut short", DosHeader(64) + "PE", false},
        {"no MZ", "ZM" + DosHeader(64).substr(2) + pe, false},
    };
    TempFolder folder;
    // In "pointer past the end" the pointer is 200 but the file has 68 bytes. In "signature cut
    // short" only 2 of the 4 signature bytes are at the offset.
    for (const auto& c : cases) {
        const fs::path file = folder.path() / "Starcraft.exe";
        test::WriteFile(file, c.bytes);
        EXPECT_EQ(IsWindowsProgram(file.string()), c.program) << c.name;
    }
    EXPECT_FALSE(IsWindowsProgram((folder.path() / "missing.exe").string()));
    EXPECT_FALSE(IsWindowsProgram(folder.path().string())) << "a folder";
}

}  // namespace
}  // namespace tallowin::platform
