/*
 * Gives a test a scratch folder and byte-exact file helpers: TempDir joins names onto a
 * test::TempFolder's path, WriteBytes and ReadBytes move raw bytes with no newline translation,
 * and FolderListing returns one folder level's entry names in order.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/TempFolder.h"

namespace tallowin::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir final {
public:
    // Only joins the name under the folder; a name such as "a/b" points into a subfolder that this
    // does not create.
    std::string File(std::string_view name) const { return (folder_.path() / name).string(); }
    const std::filesystem::path& Path() const { return folder_.path(); }

private:
    test::TempFolder folder_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    // trunc drops any earlier contents, so rewriting with fewer bytes leaves no old tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Lists only the folder's own entries, not those of subfolders; directory_iterator promises no
    // order, hence the sort.
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tallowin::testing
