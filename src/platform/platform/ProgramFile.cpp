/*
 * Tells whether a file is a Windows executable by checking the MZ header and the PE signature its
 * e_lfanew field points to.
 */
#include "platform/ProgramFile.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/LocalPath.h"

namespace tallowin::platform {

bool IsWindowsProgram(const std::string& path) {
    std::ifstream file(LocalPath(path), std::ios::binary);
    std::array<unsigned char, 64> dos{};
    // Files shorter than the 64-byte DOS header fail here.
    if (!file.read(reinterpret_cast<char*>(dos.data()), dos.size())) return false;
    if (dos[0] != 'M' || dos[1] != 'Z') return false;
    // e_lfanew, the offset of the PE header, little-endian at 0x3C.
    const std::uint32_t peAt =
        static_cast<std::uint32_t>(dos[0x3C]) | static_cast<std::uint32_t>(dos[0x3D]) << 8 |
        static_cast<std::uint32_t>(dos[0x3E]) << 16 | static_cast<std::uint32_t>(dos[0x3F]) << 24;
    std::array<char, 4> signature{};
    // An offset past the end of the file makes the seek or the read fail, which returns false
    // rather than throwing.
    return file.seekg(peAt) && file.read(signature.data(), signature.size()) &&
           signature == std::array<char, 4>{'P', 'E', '\0', '\0'};
}

}  // namespace tallowin::platform
