#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tallowin {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder final {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("tallowin-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Path of a relative name inside the folder ("/" between names).
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }
    std::string Path() const { return path_.string(); }

    // Writes a file of `bytes` bytes, making its folders first.
    std::string File(const std::string& relative, std::size_t bytes = 1) const {
        const auto p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        return p.string();
    }
    std::string Folder(const std::string& relative) const {
        std::filesystem::create_directories(path_ / relative);
        return (path_ / relative).string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace tallowin
