// The program half of scripts/rename-kill9-trial, which kills it at random moments. It renames
// files the way the window's "Rename and sort files" does and recovers the way its start does,
// through the same functions (platform/RenameOnDisk.h, editing/RenameBatch.h).
//   rename_kill_trial make <folder> <files>      files old/<group>/<n>.rep with contents of their
//                                                own and a Replays.dat naming them
//   rename_kill_trial apply <folder> <checkpoint>  moves every file to new/<group>/game <n>.rep
//   rename_kill_trial state <folder> -           prints what the journal holds: none, ended, or
//                                                interrupted <moved>/<moves>
//   rename_kill_trial recover <folder> finish|undo what the start does after a crash, with the
//                                                user's answer given
//   rename_kill_trial check <folder> <files>     prints old, new or mixed <at new>/<files> when
//                                                all is well (and whether a killed save left its
//                                                temporary file), else BAD and why
// Some files have two entries (one name written twice, or a local name and a Windows one), and
// some entries name their file as the Windows program wrote it, "C:\old\...", found through the
// Wine prefix <folder>/wine whose drive C: is <folder>.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CatalogueFile.h"
#include "editing/RenameBatch.h"
#include "platform/AtomicFileWriter.h"
#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "platform/FileRemoval.h"
#include "platform/RenameOnDisk.h"
#include "support/CatalogueGenerator.h"

using namespace tallowin;
namespace fs = std::filesystem;

namespace {

std::string folder;  // canonical, without a slash at the end

std::string CataloguePath() { return folder + "/Replays.dat"; }
std::string JournalPath() { return folder + "/Replays.moves"; }
std::string Group(long n) {
    std::string group = "g";  // not "g" + ...: GCC 12 warns of a false overlap there (-Wrestrict)
    return group += std::to_string(n % 7);
}
std::string OldPath(long n) {
    return folder + "/old/" + Group(n) + "/" + std::to_string(n) + ".rep";
}
std::string WindowsName(long n) {
    return "C:\\old\\" + Group(n) + "\\" + std::to_string(n) + ".rep";
}
std::string NewPath(long n) {
    return folder + "/new/" + Group(n) + "/game " + std::to_string(n) + ".rep";
}

// Distinct bytes for each file, of a length of its own, zero bytes included.
std::string Contents(long n) {
    std::string text = "replay " + std::to_string(n) + "\n";
    std::uint32_t x = 2654435761u * static_cast<std::uint32_t>(n + 1);
    for (long i = 0; i < 64 + (n * 37) % 900; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        text += static_cast<char>(x & 0xFF);
    }
    return text;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file number in a replay's contents, or -1.
long NumberOf(const std::string& contents) {
    if (!contents.starts_with("replay ")) return -1;
    return std::strtol(contents.c_str() + 7, nullptr, 10);
}

// The file number an entry's comment gives ("file <n>" or "file <n> again").
long NumberOfEntry(const TReplayEntry& entry) {
    if (!entry.Comments.starts_with("file ")) return -1;
    return std::strtol(entry.Comments.c_str() + 5, nullptr, 10);
}

// The entries of file n: one, or two for every fifth file; some written the Windows way.
std::vector<std::string> EntryNames(long n) {
    switch (n % 10) {
        case 3:
            return {OldPath(n), OldPath(n)};
        case 5:
            return {OldPath(n), WindowsName(n)};
        case 7:
            return {WindowsName(n)};
        default:
            return {OldPath(n)};
    }
}

std::size_t EntryCount(long files) {
    std::size_t count = 0;
    for (long n = 0; n < files; ++n) count += EntryNames(n).size();
    return count;
}

void Save(const Catalogue& catalogue) {
    SaveList(CataloguePath(), catalogue, bench::CatalogueGenerator::Settings(),
             platform::SystemFileWriter());
}

void Load(Catalogue& catalogue) {
    CatalogueSettings settings = bench::CatalogueGenerator::Settings();
    LoadList(CataloguePath(), catalogue, settings);
}

int Make(long files) {
    fs::create_directories(folder + "/wine/dosdevices");
    fs::create_directory_symlink(folder, folder + "/wine/dosdevices/c:");
    Catalogue catalogue;
    for (long n = 0; n < files; ++n) {
        fs::create_directories(fs::path(OldPath(n)).parent_path());
        std::ofstream(OldPath(n), std::ios::binary) << Contents(n);
        const std::vector<std::string> names = EntryNames(n);
        for (std::size_t i = 0; i < names.size(); ++i) {
            TReplayEntry& entry = catalogue.AppendEntry();
            entry.FileName = names[i];
            entry.Comments = "file " + std::to_string(n) + (i ? " again" : "");
        }
    }
    Save(catalogue);
    return 0;
}

// As the window's Apply: the candidates' local paths, the plan against the disk, the batch with
// its journal and checkpoints.
int Apply(std::size_t checkpoint) {
    Catalogue catalogue;
    Load(catalogue);
    platform::EntryPathResolver resolver;
    std::vector<RenameRequest> requests;
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        const long n = NumberOfEntry(catalogue.Entry(row));
        requests.push_back({row, resolver.Local(catalogue.Entry(row).FileName), NewPath(n)});
    }
    const std::vector<RenameItem> plan = PlanRenames(requests, platform::DiskRenameProbe());
    const std::uint64_t id = NextBatchId(platform::ReadJournalFile(JournalPath()));
    platform::AppendOnlyFile journal(JournalPath());
    const BatchOutcome outcome = ApplyRenames(
        catalogue, plan, id, platform::DiskBatchFiles(journal, [&catalogue] { Save(catalogue); }),
        checkpoint);
    if (!outcome.Failed.empty()) {
        std::printf("FAILED %s: %s\n", outcome.Failed[0].first.c_str(),
                    outcome.Failed[0].second.c_str());
        return 1;
    }
    return 0;
}

// What the journal holds: none, ended, or interrupted <moved>/<moves>.
std::string Described(const JournalReading& reading) {
    const std::optional<JournalBatch> batch = InterruptedBatch(reading);
    if (!batch) return reading.Batches.empty() ? "none" : "ended";
    std::size_t moved = 0;
    for (const JournalMove& move : batch->Moves) moved += !platform::PathExists(move.From);
    return "interrupted " + std::to_string(moved) + "/" + std::to_string(batch->Moves.size()) +
           (batch->Moves.size() < batch->Announced ? " cut while announced" : "");
}

int State() {
    const JournalReading reading = platform::ReadJournalFile(JournalPath());
    if (reading.Problem) {
        std::printf("BAD journal: %s\n", reading.Problem->c_str());
        return 1;
    }
    std::puts(Described(reading).c_str());
    return 0;
}

// As the window's start after a crash, with the user's answer given.
int Recover(bool finish) {
    Catalogue catalogue;
    Load(catalogue);
    const JournalReading reading = platform::ReadJournalFile(JournalPath());
    if (reading.Problem) {
        std::printf("BAD journal: %s\n", reading.Problem->c_str());
        return 1;
    }
    const std::optional<JournalBatch> batch = InterruptedBatch(reading);
    if (!batch) return 0;
    platform::AppendOnlyFile journal(JournalPath());
    const BatchFiles files = platform::DiskBatchFiles(journal, [&catalogue] { Save(catalogue); });
    const std::vector<JournalMove> lost = PointEntriesAtFiles(catalogue, *batch, files);
    if (!lost.empty()) std::printf("BAD %zu files at neither path\n", lost.size());
    const std::uint64_t id = NextBatchId(reading);
    if (finish)
        FinishRenames(catalogue, *batch, id, files);
    else
        UndoRenames(catalogue, *batch, id, files);
    Save(catalogue);
    return lost.empty() ? 0 : 1;
}

int Bad(const std::string& why) {
    std::printf("BAD %s\n", why.c_str());
    return 1;
}

int Check(long files) {
    Catalogue catalogue;
    try {
        Load(catalogue);
    } catch (const std::exception& e) {
        return Bad(std::string("Replays.dat: ") + e.what());
    }
    if (catalogue.size() != EntryCount(files))
        return Bad("Replays.dat holds " + std::to_string(catalogue.size()) + " entries");
    const JournalReading reading = platform::ReadJournalFile(JournalPath());
    if (reading.Problem) return Bad("journal: " + *reading.Problem);
    if (InterruptedBatch(reading)) return Bad("the journal still holds an interrupted batch");

    // Every file once, at its old or its new path, with its bytes; nothing else on the disk.
    std::map<long, std::string> found;
    std::size_t temporaries = 0;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) {
        const std::string path = it->path().string();
        if (path == folder + "/wine") {
            it.disable_recursion_pending();
            continue;
        }
        if (path == CataloguePath() || path == JournalPath() || it->is_directory()) continue;
        // A save killed before its rename leaves its temporary file until the next save.
        long pid = 0;
        if (platform::IsTemporaryOf(it->path().filename().string(), "Replays.dat", pid)) {
            ++temporaries;
            continue;
        }
        const std::string contents = ReadWhole(path);
        const long n = NumberOf(contents);
        if (n < 0 || n >= files) return Bad("a file not made by the trial: " + path);
        if (path != OldPath(n) && path != NewPath(n)) return Bad("file at " + path);
        if (contents != Contents(n)) return Bad("the bytes of " + path + " changed");
        if (!found.emplace(n, path).second) return Bad("file " + std::to_string(n) + " twice");
    }
    if (static_cast<long>(found.size()) != files)
        return Bad(std::to_string(files - static_cast<long>(found.size())) + " files lost");

    // Every entry at its own file.
    platform::EntryPathResolver resolver;
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        const TReplayEntry& entry = catalogue.Entry(row);
        const long n = NumberOfEntry(entry);
        const std::string local = resolver.Local(entry.FileName);
        if (n < 0 || n >= files) return Bad("entry " + std::to_string(row) + " lost its note");
        if (NumberOf(ReadWhole(local)) != n)
            return Bad("entry " + std::to_string(row) + " (file " + std::to_string(n) + ") names " +
                       entry.FileName + ", where the file is " + found[n]);
    }
    std::size_t atNew = 0;
    for (const auto& [n, path] : found) atNew += path == NewPath(n);
    if (atNew == 0)
        std::printf("old");
    else if (static_cast<long>(atNew) == files)
        std::printf("new");
    else
        std::printf("mixed %zu/%ld", atNew, files);
    std::printf(temporaries ? " (a save's temporary file left)\n" : "\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: %s make|apply|state|recover|check <folder> <number|finish|undo>\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string argument = argv[3];
    try {
        folder = fs::canonical(argv[2]).string();
        // Entries written "C:\..." are found through this prefix, as in a Wine installation.
        setenv("WINEPREFIX", (folder + "/wine").c_str(), 1);
        const long number = std::strtol(argument.c_str(), nullptr, 10);
        if (mode == "make") return Make(number);
        if (mode == "apply") return Apply(static_cast<std::size_t>(number));
        if (mode == "state") return State();
        if (mode == "recover") return Recover(argument == "finish");
        if (mode == "check") return Check(number);
    } catch (const std::exception& e) {
        std::printf("BAD %s\n", e.what());
        return 1;
    }
    return 2;
}
