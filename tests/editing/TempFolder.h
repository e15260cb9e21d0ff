#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace tallowin {

// The shared temporary folder, with the shortcuts the file-system tests use.
class TempFolder final {
public:
    // Path of a relative name inside the folder ("/" between names).
    std::string operator/(const std::string& relative) const {
        return (folder_.path() / relative).string();
    }
    std::string Path() const { return folder_.path().string(); }

    // Writes a file of `bytes` bytes, making its folders first.
    std::string File(const std::string& relative, std::size_t bytes = 1) const {
        const auto p = folder_.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        return p.string();
    }
    std::string Folder(const std::string& relative) const {
        std::filesystem::create_directories(folder_.path() / relative);
        return (folder_.path() / relative).string();
    }

private:
    test::TempFolder folder_;
};

}  // namespace tallowin
