#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "editing/WatchRules.h"

namespace tallowin {

// Follows replay folders (subfolders included) through the system's change notification and
// reports each replay file once it is complete. Nothing runs while nothing changes: a file is
// looked at again only while it is still being written, when its deadline in a table of them
// comes; one timer waits for the earliest.
class ReplayFolderWatcher final : public QObject {
    Q_OBJECT

public:
    struct Options {
        std::vector<std::string> Folders;
        // LastReplay.rep is then reported on its own, every time it is rewritten, and never
        // among the new files.
        bool KeepEveryGame = false;
        // How long a file must stay unwritten to count as complete.
        int QuietMs = 250;
        // At most this many folders are watched (0: as many as the system allows).
        std::size_t MaxWatches = 0;
    };

    struct Handlers {
        // Complete replay files, in the order a bulk add of their watched folder would add them;
        // at start every file the folders hold, later only the new ones.
        std::function<void(std::vector<std::string>)> FilesReady;
        // LastReplay.rep is complete again (only with KeepEveryGame).
        std::function<void(const std::string&)> LastReplayReady;
        // A fault of a watched folder or its end, in words for the status bar.
        std::function<void(const std::string&)> Report;
        // Runs the work of each notification and timer, which ends in the handlers above, in
        // the program's error boundary; an error must not leave through the event loop.
        std::function<void(const std::function<void()>&)> Guard;
    };

    ReplayFolderWatcher(Options options, Handlers handlers, QObject* parent = nullptr);
    ~ReplayFolderWatcher() override;

    // Watches the folders and reports the files they hold now.
    void Start();

    // Stops watching and reports, at once, every replay file that is waiting to be complete or
    // that appeared without a notification yet: they are given at most the quiet time to
    // rest, and the ones still being written then are reported as they stand (LastReplay.rep,
    // which the next start looks at anyway, only when complete; an empty file not at all: when
    // it is written to, it is younger than the save). Nothing is reported after.
    void Finish();

private:
    struct Root {
        std::string Path;  // without a trailing separator
        FolderFault Fault = FolderFault::None;
    };
    using Deadline = std::int64_t;  // milliseconds of the steady clock
    struct Pending {
        std::optional<Deadline> Due;  // none while waiting for the file to be written to
        std::optional<FileState> Before;
        bool FileWatched = false;
    };

    void DirectoryChanged(const QString& path);
    void FileChanged(const QString& path);
    void ScanDirtyFolders();
    void CheckRoots();
    void StartRoot(Root& root);
    void StopRoot(const Root& root);
    void WatchFolders(const std::vector<std::string>& folders);
    void ScanFolder(const std::string& folder);
    void Offer(const std::string& path);
    void Look(const std::string& path);
    // Looks again at the file after `ms`; at most one deadline stands per file.
    void LookAfter(const std::string& path, int ms);
    void Forget(std::map<std::string, Pending>::iterator pending);
    void LookAtDueFiles();
    void ArmLookTimer();
    // The notification and timer handlers, in the error boundary.
    template <typename Work>
    void Guarded(Work work);
    void Complete(const std::string& path);
    void FlushReady();
    void WatchLastReplay(const std::string& path);
    int RootIndex(const std::string& path) const;
    bool InRoot(const std::string& path) const;
    bool Before(const std::string& a, const std::string& b) const;

    Options options_;
    Handlers handlers_;
    QFileSystemWatcher watcher_;
    std::vector<Root> roots_;
    std::set<std::string> contentDirs_;   // folders whose files are followed
    std::set<std::string> anchors_;       // nearest existing folders above roots that are gone
    std::set<std::string> dirty_;
    std::unordered_set<std::string> known_;  // files reported or waiting
    std::map<std::string, Pending> pending_;
    std::set<std::pair<Deadline, std::string>> deadlines_;  // of the pending files that have one
    std::vector<std::string> ready_;
    QTimer scanTimer_;
    QTimer flushTimer_;
    QTimer lookTimer_;
    bool limitReported_ = false;
    bool finished_ = false;
};

}  // namespace tallowin
