/*
 * Reads each regular file directly inside a fuzzer's corpus folder into memory, as raw bytes
 * paired with its path. A missing folder gives an empty list, subfolders are skipped, and the
 * order is whatever directory iteration gives.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tallowin::test {

// The inputs of a fuzzer's corpus folder: each file's path and bytes.
inline std::vector<std::pair<std::filesystem::path, std::string>> CorpusFiles(
    const std::filesystem::path& folder) {
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        // Binary mode keeps the bytes with no newline translation.
        std::ifstream in(item.path(), std::ios::binary);
        files.emplace_back(item.path(), std::string{std::istreambuf_iterator<char>(in), {}});
    }
    return files;
}

}  // namespace tallowin::test
