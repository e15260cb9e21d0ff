#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "support/Files.h"

namespace tallowin::test {

// A fresh folder below the system's temporary folder, removed with everything in it, with the
// shortcuts the file-system tests use.
class TempFolder final {
public:
    TempFolder() {
#ifdef _WIN32
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("tallowin-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
#else
        // mkdtemp: a name nobody else holds, whatever runs beside the tests.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallowin-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
#endif
    }
    ~TempFolder() {
        if (path_.empty()) return;
        // A test may have taken the rights away to make a write fail.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Path of a relative name inside the folder ("/" between names); nothing is made.
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes a file of `bytes` bytes, making its folders first, and returns its path.
    std::string File(const std::string& relative, std::size_t bytes = 1) const {
        const auto file = path_ / relative;
        WriteFile(file, std::string(bytes, 'x'));
        return file.string();
    }
    std::string Folder(const std::string& relative) const {
        std::filesystem::create_directories(path_ / relative);
        return (path_ / relative).string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace tallowin::test
