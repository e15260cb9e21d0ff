#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tallowin::test {

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// The smallest file taken for a Windows program: a DOS header pointing at a PE signature.
inline std::string WindowsProgramBytes() {
    std::string bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = 64;
    return bytes + std::string("PE\0\0", 4);
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tallowin::test
