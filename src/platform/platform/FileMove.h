#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallowin::platform {

// Moves the file `from` to `to`, never replacing anything at `to`, and makes the folders on the
// way (each folder made is added to `made`, outermost first). Within one file system it is a
// rename; across file systems a copy under a temporary name, flushed to the disk and compared
// with the original, then put in place and the original removed. Returns why not, empty when
// moved; a file that was not moved is where it was, and no partial copy is left.
std::string MoveFileNoReplace(const std::string& from, const std::string& to,
                              std::vector<std::string>& made);

// Removes a folder if it is empty; anything else stays.
void RemoveFolderIfEmpty(const std::string& folder);

// A file that lines are appended to, each with one write, so that a killed process loses none of
// what it wrote; Sync puts what was written on the disk. A last line that a killed process left
// cut short is dropped when the file is opened, so that the lines appended after it stand on
// their own. Failures throw std::system_error.
class AppendOnlyFile {
public:
    explicit AppendOnlyFile(const std::string& path);
    ~AppendOnlyFile();
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    void Append(std::string_view line);
    void Sync();

private:
    std::string path_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace tallowin::platform
