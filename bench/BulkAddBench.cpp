// Adding a folder in bulk: the walk of a generated tree of 100,000 small replay files in 1,000
// folders plus the date and size of each (as bulk adding reads them), against
//   find DIR -iname '*.rep' -printf '%T@ %s %p\n'
// on the same tree, its output thrown away. Both run warm, several times; medians compared.
// For comparison only: the same with a reader that opens each file by its full path and takes
// date and size from the open file, and the walk and appending with nothing read at all.
// Run on demand: build/release/bench/bulk_add_bench [files-per-folder] [runs] [rows already there]
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/DateTime.h"
#include "editing/BulkAdd.h"
#include "platform/FileInfo.h"
#include "platform/FolderWalk.h"
#include "platform/LocalClock.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTopFolders = 10;
constexpr int kFoldersEach = 100;  // 10 x 100 = 1,000 folders of replays

// 1,000 folders below 10, each with `perFolder` replays of 1 to 4 KB and a few other files.
void MakeTree(const fs::path& root, int perFolder) {
    std::mt19937 random(7);
    const std::string bytes(4096, 'r');
    for (int top = 0; top < kTopFolders; ++top) {
        for (int sub = 0; sub < kFoldersEach; ++sub) {
            const fs::path folder =
                root / ("Season " + std::to_string(top)) / ("week" + std::to_string(sub));
            fs::create_directories(folder);
            for (int i = 0; i < perFolder; ++i) {
                const std::string name = "game " + std::to_string(i) + (i % 7 ? ".rep" : ".REP");
                const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0) std::abort();
                if (::write(fd, bytes.data(), 1024 + random() % 3072) < 0) std::abort();
                ::close(fd);
            }
            for (const char* other : {"notes.txt", "map.scm"}) {
                const int fd = ::open((folder / other).c_str(), O_WRONLY | O_CREAT, 0644);
                ::close(fd);
            }
        }
    }
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double RunFind(const fs::path& root) {
    const std::string dir = root.string();
    std::vector<std::string> args{"find", dir, "-iname", "*.rep", "-printf", "%T@ %s %p\n"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return Seconds(end - start);
}

// Not the program's reader: opening each file once by its full path.
void ReadByOneOpen(tallowin::TReplayEntry& entry) {
    const int fd = ::open(entry.FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    const bool ok = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (fd >= 0) ::close(fd);
    if (!ok) throw std::runtime_error("Invalid argument to date encode");
    entry.FileDate = tallowin::platform::LocalDateTime(info.st_mtime - info.st_mtime % 2);
    entry.FileSize = static_cast<std::int32_t>(info.st_size);
}

// Rows the catalogue holds before the add (the third argument): adding into an empty catalogue
// and into a full one cost differently.
std::size_t existingRows = 0;

double RunBulkAdd(const fs::path& root, std::size_t& added, double& walkSeconds,
                  const tallowin::FileInfoReader& reader = {}) {
    // By default the reader that bulk adding uses.
    tallowin::platform::FolderFileInfoReader folderReader;
    const tallowin::FileInfoReader read =
        reader ? reader : tallowin::FileInfoReader(std::ref(folderReader));
    tallowin::Catalogue catalogue;
    for (std::size_t i = 0; i < existingRows; ++i)
        catalogue.AppendEntry().FileName = "/replays/earlier/game " + std::to_string(i) + ".rep";
    const auto start = Clock::now();
    auto walk = tallowin::platform::CollectFiles(root.string(), "*.rep", true,
                                                       [](const std::string&) { return true; });
    walkSeconds = Seconds(Clock::now() - start);
    const auto result = tallowin::AppendReplayFiles(catalogue, std::move(walk.Files), read,
                                                    [](std::size_t, std::size_t) { return true; });
    const auto end = Clock::now();
    added = result.Added;
    return Seconds(end - start);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int perFolder = argc > 1 ? std::atoi(argv[1]) : 100;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    existingRows = argc > 3 ? static_cast<std::size_t>(std::atoll(argv[3])) : 0;
    const fs::path root =
        fs::temp_directory_path() / ("tallowin-bulk-bench-" + std::to_string(::getpid()));
    std::printf("generating %d replays in %d folders below %s\n",
                perFolder * kTopFolders * kFoldersEach, kTopFolders * kFoldersEach, root.c_str());
    MakeTree(root, perFolder);

    std::size_t added = 0;
    double walk = 0;
    RunFind(root);  // warm the caches for both
    RunBulkAdd(root, added, walk);
    std::vector<double> ours, find, walks, oneOpen, noRead;
    for (int i = 0; i < runs; ++i) {
        find.push_back(RunFind(root));
        ours.push_back(RunBulkAdd(root, added, walk));
        walks.push_back(walk);
        oneOpen.push_back(RunBulkAdd(root, added, walk, &ReadByOneOpen));
        noRead.push_back(RunBulkAdd(root, added, walk, [](tallowin::TReplayEntry& e) { e.FileSize = 1; }));
    }
    fs::remove_all(root);

    const double o = Median(ours), f = Median(find);
    std::printf("entries added: %zu, to %zu already there\n", added, existingRows);
    std::printf("walk + ReadFileInfo + append: median %.3f s (%.2f us per file)\n", o,
                o * 1e6 / added);
    std::printf("  of which the walk alone:    median %.3f s\n", Median(walks));
    std::printf("find -iname -printf:          median %.3f s\n", f);
    std::printf("ratio: %.2f x find (goal: at most 1.2)\n", o / f);
    std::printf("for comparison, one open per file: median %.3f s, %.2f x find\n", Median(oneOpen),
                Median(oneOpen) / f);
    std::printf("walk + append, reading nothing: median %.3f s\n", Median(noRead));
    return 0;
}
