/*
 * Binds the rename plan's and batch's hooks to the real disk. For planning these are existence,
 * movability and identity checks; for the batch they are moves, journal appends, saving and
 * removal of emptied folders. The journal is captured by reference, so it must outlive the
 * returned BatchFiles.
 */
#include "platform/RenameOnDisk.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "platform/FileRemoval.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tallowin::platform {
namespace {

bool FolderLetsFileGo([[maybe_unused]] const std::string& path) {
#ifdef _WIN32
    return true;  // Windows tells at the move itself
#else
    // Moving a file out needs write and search permission on its folder; a bare name is checked
    // against the current folder.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    return access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

}  // namespace

RenameProbe DiskRenameProbe() {
    RenameProbe probe;
    probe.Exists = [](const std::string& path) { return PathExists(path); };
    probe.Movable = FolderLetsFileGo;
    probe.Identity = [](const std::string& path) {
        const std::string key = FileIdentityKey(path);
        // When no identity key is found, the path itself is used, so two such names count as one
        // file only when they are written alike.
        return key.empty() ? path : key;
    };
#ifdef _WIN32
    probe.CaseInsensitive = true;
#endif
    return probe;
}

BatchFiles DiskBatchFiles(AppendOnlyFile& journal, std::function<void()> save) {
    BatchFiles files;
    files.Move = [](const std::string& from, const std::string& to,
                    std::vector<std::string>& made) { return MoveFileNoReplace(from, to, made); };
    files.Journal = [&journal](std::string_view line) { journal.Append(line); };
    files.Sync = [&journal] { journal.Sync(); };
    files.Save = std::move(save);
    files.Exists = [](const std::string& path) { return PathExists(path); };
    files.RemoveEmptyFolder = [](const std::string& folder) { RemoveFolderIfEmpty(folder); };
    // One resolver for the batch: its folder listings serve every entry.
    files.Local = [resolver = std::make_shared<EntryPathResolver>()](const std::string& name) {
        return resolver->Local(name);
    };
    return files;
}

JournalReading ReadJournalFile(const std::string& path) {
    // A missing file leaves the stream empty, so ReadJournal gets empty text.
    std::ifstream in(path, std::ios::binary);
    return ReadJournal(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace tallowin::platform
