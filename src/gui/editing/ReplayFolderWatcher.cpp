/*
 * Follows root folders for "*.rep" files and hands complete files to the FilesReady handler in
 * batches, ordered by root and then by walk order. A directory notification marks its folder
 * dirty, and a short single-shot timer rereads each dirty folder. New files enter pending_ with a
 * deadline in deadlines_, and lookTimer_ fires at the earliest deadline so JudgeFile can decide
 * whether a file waits, waits for a write, is gone or is ready. Ready files gather in ready_ and
 * are flushed together, except that with KeepEveryGame the last-replay file is watched on its own
 * and reported through LastReplayReady. A root that vanishes is reported once and followed from
 * its nearest existing ancestor until it returns, and Finish drains everything synchronously.
 */
#include "editing/ReplayFolderWatcher.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/FileInfo.h"
#include "platform/FolderWalk.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

// Used for whole walks and, through MatchesWildcard, for single names found by a folder scan.
constexpr std::string_view kReplayMask = "*.rep";
// Notifications come in bursts (one per file of a copy); a folder is read once per burst.
constexpr int kScanDelayMs = 30;
// Files found complete within this time go to the catalogue together, in their folder's order.
constexpr int kFlushDelayMs = 50;

// decodeName and encodeName convert with the local file-name encoding, so paths round-trip between
// Qt and std::string forms.
QString ToPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string FromPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Wall-clock nanoseconds, given to JudgeFile together with the file's stat.
std::int64_t NowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// Deadlines follow the steady clock: a clock set back must not hold a file forever.
std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A lone "/" is kept: "/a/b//" becomes "/a/b".
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Strictly below, at a separator: "/data/rep/x" is below "/data/rep" but "/data/rep2" is not. For
// "/", any longer path starting with "/" counts.
bool IsBelow(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder == "/" || path[folder.size()] == '/');
}

// "/a/b" gives "/a" and "/a" gives "/". A name with no slash gives empty, which ends the climb in
// CheckRoots.
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// lookTimer_ is precise because its intervals are computed to exact deadlines. Every callback goes
// through Guarded.
ReplayFolderWatcher::ReplayFolderWatcher(Options options, Handlers handlers, QObject* parent)
    : QObject(parent), options_(std::move(options)), handlers_(std::move(handlers)) {
    scanTimer_.setSingleShot(true);
    scanTimer_.setInterval(kScanDelayMs);
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushDelayMs);
    lookTimer_.setSingleShot(true);
    lookTimer_.setTimerType(Qt::PreciseTimer);
    connect(&scanTimer_, &QTimer::timeout, this,
            [this] { Guarded([this] { ScanDirtyFolders(); }); });
    connect(&flushTimer_, &QTimer::timeout, this, [this] { Guarded([this] { FlushReady(); }); });
    connect(&lookTimer_, &QTimer::timeout, this, [this] { Guarded([this] { LookAtDueFiles(); }); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& path) { Guarded([this, &path] { DirectoryChanged(path); }); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this,
            [this](const QString& path) { Guarded([this, &path] { FileChanged(path); }); });
}

// With a Guard handler, the handler receives the work and runs it; otherwise the work runs
// directly.
template <typename Work>
void ReplayFolderWatcher::Guarded(Work work) {
    if (handlers_.Guard) {
        handlers_.Guard(work);
    } else {
        work();
    }
}

ReplayFolderWatcher::~ReplayFolderWatcher() = default;

// Empty entries are skipped and duplicates are dropped after trimming separators. The order of the
// roots list later decides batch order.
void ReplayFolderWatcher::Start() {
    for (const std::string& folder : options_.Folders) {
        if (folder.empty()) continue;
        const std::string path = WithoutTrailingSeparator(folder);
        if (std::none_of(roots_.begin(), roots_.end(),
                         [&path](const Root& root) { return root.Path == path; }))
            roots_.push_back({path});
    }
    for (Root& root : roots_) {
        // Recording the fault here lets CheckRoots see no change and not report the same fault
        // twice.
        root.Fault = platform::CheckFolder(root.Path);
        if (root.Fault == FolderFault::None) {
            StartRoot(root);
        } else if (handlers_.Report) {
            handlers_.Report(FolderFaultText(root.Path, root.Fault));
        }
    }
    CheckRoots();  // watches above the folders that are not there
    // StartRoot completes existing files at once, so the first batch goes out before Start returns
    // rather than after the flush delay.
    if (!ready_.empty()) FlushReady();
}

// The first root that is or contains the path wins, so with nested roots the earlier one in the
// list owns the file; -1 when none does.
int ReplayFolderWatcher::RootIndex(const std::string& path) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (path == roots_[i].Path || IsBelow(path, roots_[i].Path)) return static_cast<int>(i);
    }
    return -1;
}

bool ReplayFolderWatcher::InRoot(const std::string& path) const { return RootIndex(path) >= 0; }

// Paths in no root have index -1 and so sort first.
bool ReplayFolderWatcher::Before(const std::string& a, const std::string& b) const {
    const int ra = RootIndex(a);
    const int rb = RootIndex(b);
    if (ra != rb) return ra < rb;
    return WalkOrderBefore(a, b);
}

// A MaxWatches of zero sets no limit from the options. For example, with MaxWatches 100, 98
// watched and 5 wanted, two are added and three are refused, and the report names limit 100 for
// 103 folders.
void ReplayFolderWatcher::WatchFolders(const std::vector<std::string>& folders) {
    QStringList wanted;
    std::size_t refused = 0;
    for (const std::string& folder : folders) {
        if (contentDirs_.count(folder)) continue;
        if (options_.MaxWatches != 0 &&
            contentDirs_.size() + static_cast<std::size_t>(wanted.size()) >= options_.MaxWatches) {
            ++refused;
            continue;
        }
        wanted.push_back(ToPath(folder));
    }
    // addPaths returns the paths it could not watch; only the others enter contentDirs_.
    const QStringList failed = wanted.isEmpty() ? QStringList() : watcher_.addPaths(wanted);
    for (const QString& path : wanted) {
        if (!failed.contains(path)) contentDirs_.insert(FromPath(path));
    }
    for (const QString& path : failed) {
        // A folder that went or cannot be read is not a matter of the limit.
        if (platform::CheckFolder(FromPath(path)) == FolderFault::None) ++refused;
    }
    // The limit is reported only once in the watcher's life; limitReported_ is never reset.
    if (refused == 0 || limitReported_) return;
    limitReported_ = true;
    const std::size_t limit = options_.MaxWatches != 0
                                  ? options_.MaxWatches
                                  : platform::SystemWatchLimit().value_or(contentDirs_.size());
    if (handlers_.Report) handlers_.Report(WatchLimitText(limit, contentDirs_.size() + refused));
}

// The walk's callback records each folder it visits, and all of them are watched.
void ReplayFolderWatcher::StartRoot(Root& root) {
    std::vector<std::string> folders;
    platform::FolderWalkResult walk =
        platform::CollectFiles(root.Path, kReplayMask, true, [&folders](const std::string& folder) {
            folders.push_back(WithoutTrailingSeparator(folder));
            return true;
        });
    WatchFolders(folders);
    const std::int64_t now = NowNs();
    for (const std::string& path : walk.Files) {
        // known_ keeps a file found again (for example after a root returns) from being handled
        // twice.
        if (!known_.insert(path).second) continue;
        if (options_.KeepEveryGame && IsLastReplay(path)) WatchLastReplay(path);
        const Readiness readiness =
            JudgeFile(std::nullopt, platform::StatFile(path), now, options_.QuietMs);
        // A file found here is complete unless it was written a moment ago.
        if (readiness.What == Readiness::Kind::Ready) {
            Complete(path);
        } else if (readiness.What == Readiness::Kind::Gone) {
            known_.erase(path);
        } else {
            Offer(path);
        }
    }
}

// Drops the folder and every watched folder below it. Anchors and pending files are left as they
// are.
void ReplayFolderWatcher::StopRoot(const Root& root) {
    QStringList drop;
    for (auto it = contentDirs_.begin(); it != contentDirs_.end();) {
        if (*it == root.Path || IsBelow(*it, root.Path)) {
            drop.push_back(ToPath(*it));
            it = contentDirs_.erase(it);
        } else {
            ++it;
        }
    }
    if (!drop.isEmpty()) watcher_.removePaths(drop);
}

void ReplayFolderWatcher::CheckRoots() {
    for (Root& root : roots_) {
        const FolderFault fault = platform::CheckFolder(root.Path);
        if (fault == root.Fault) continue;
        // A fault turning into another fault only updates root.Fault, silently.
        if (fault != FolderFault::None) {
            // Said once when the folder goes; what it turns into meanwhile is not news.
            if (root.Fault == FolderFault::None && handlers_.Report)
                handlers_.Report(FolderFaultText(root.Path, fault));
            StopRoot(root);
            root.Fault = fault;
        } else {
            root.Fault = FolderFault::None;
            if (handlers_.Report) handlers_.Report(FolderBackText(root.Path));
            // StartRoot walks the returned folder again; known_ keeps files seen before it went
            // from coming back.
            StartRoot(root);
        }
    }
    // Above each folder that is not there, the nearest folder that is tells when it comes back.
    std::set<std::string> needed;
    // The climb stops at the first existing ancestor. That folder's directoryChanged makes
    // ScanDirtyFolders run CheckRoots, which notices the root's return.
    for (const Root& root : roots_) {
        if (root.Fault == FolderFault::None) continue;
        std::string anchor = ParentOf(root.Path);
        while (!anchor.empty() && platform::CheckFolder(anchor) != FolderFault::None)
            anchor = ParentOf(anchor);
        if (!anchor.empty()) needed.insert(anchor);
    }
    for (auto it = anchors_.begin(); it != anchors_.end();) {
        if (needed.count(*it)) {
            ++it;
            continue;
        }
        // An anchor that is also a content folder keeps its watch.
        if (!contentDirs_.count(*it)) watcher_.removePath(ToPath(*it));
        it = anchors_.erase(it);
    }
    for (const std::string& anchor : needed) {
        if (anchors_.count(anchor)) continue;
        // An anchor already watched as a content folder needs no second watch.
        if (contentDirs_.count(anchor) || watcher_.addPath(ToPath(anchor))) anchors_.insert(anchor);
    }
}

// The timer is not restarted while active, so a burst is read 30 ms after its first notification,
// not after its last.
void ReplayFolderWatcher::DirectoryChanged(const QString& path) {
    dirty_.insert(FromPath(path));
    if (!scanTimer_.isActive()) scanTimer_.start();
}

// Roots are checked first, so a folder that came back or vanished is handled before its files are
// read.
void ReplayFolderWatcher::ScanDirtyFolders() {
    CheckRoots();
    // Taken out whole, so notifications arriving during the scan collect for the next round.
    const std::set<std::string> dirty = std::exchange(dirty_, {});
    for (const std::string& folder : dirty) {
        const int root = RootIndex(folder);
        // Anchors lie outside every root and only serve CheckRoots above, so they are not scanned.
        if (root < 0 || roots_[static_cast<std::size_t>(root)].Fault != FolderFault::None) continue;
        ScanFolder(folder);
    }
}

// Reads one level only. Subfolders not yet watched are walked whole below.
void ReplayFolderWatcher::ScanFolder(const std::string& folder) {
    if (platform::CheckFolder(folder) != FolderFault::None) {
        // A subfolder that went: forget its watches (the system has dropped them already).
        Root gone{folder};
        StopRoot(gone);
        return;
    }
    std::error_code ec;
    std::vector<std::string> files;
    std::vector<std::string> subfolders;
    // A listing error ends the loop quietly with what was read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        std::error_code typeError;
        // If the type cannot be read, the entry is treated as a file and tested against the mask.
        if (it->is_directory(typeError)) {
            if (!contentDirs_.count(path)) subfolders.push_back(path);
        } else if (platform::MatchesWildcard(name, kReplayMask)) {
            files.push_back(path);
        }
    }
    const std::int64_t now = NowNs();
    for (const std::string& path : files) {
        const bool fresh = known_.insert(path).second;
        if (options_.KeepEveryGame && IsLastReplay(path)) {
            // It may have been replaced by a new file (written elsewhere and renamed over it),
            // which its old watch does not see; whether the game is new decides the copy.
            WatchLastReplay(path);
            Offer(path);
            continue;
        }
        // A file known already is left alone; only the last replay is offered again on every scan.
        if (!fresh) continue;
        const Readiness readiness =
            JudgeFile(std::nullopt, platform::StatFile(path), now, options_.QuietMs);
        if (readiness.What == Readiness::Kind::Gone) {
            known_.erase(path);
        } else {
            // Unlike StartRoot, a Ready file found by a scan is still offered, so it waits QuietMs
            // before completing.
            Offer(path);
        }
    }
    // A folder moved or copied in brings its files with it.
    for (const std::string& subfolder : subfolders) {
        std::vector<std::string> folders;
        platform::FolderWalkResult walk = platform::CollectFiles(
            subfolder, kReplayMask, true, [&folders](const std::string& found) {
                folders.push_back(WithoutTrailingSeparator(found));
                return true;
            });
        WatchFolders(folders);
        for (const std::string& path : walk.Files) {
            if (!known_.insert(path).second) continue;
            if (options_.KeepEveryGame && IsLastReplay(path)) WatchLastReplay(path);
            // Files in a folder moved or copied in are offered without a first judgement.
            Offer(path);
        }
    }
}

// Removing before adding means the new watch follows whatever file now bears the name.
void ReplayFolderWatcher::WatchLastReplay(const std::string& path) {
    // Rewriting a file in place tells its folder nothing; the file itself is followed.
    // Watched anew, so the watch follows the file that now bears the name.
    const QString qpath = ToPath(path);
    if (watcher_.files().contains(qpath)) watcher_.removePath(qpath);
    watcher_.addPath(qpath);
}

// try_emplace keeps an existing Pending and its last stat; only the deadline moves QuietMs later.
void ReplayFolderWatcher::Offer(const std::string& path) {
    pending_.try_emplace(path);
    LookAfter(path, options_.QuietMs);
}

// Does nothing for paths that are not pending. pending.Due must match the path's entry in
// deadlines_, so the old entry is erased before the new one is added.
void ReplayFolderWatcher::LookAfter(const std::string& path, int ms) {
    const auto it = pending_.find(path);
    if (it == pending_.end()) return;
    Pending& pending = it->second;
    if (pending.Due) deadlines_.erase({*pending.Due, path});
    pending.Due = SteadyMs() + ms;
    deadlines_.emplace(*pending.Due, path);
    ArmLookTimer();
}

void ReplayFolderWatcher::Forget(std::map<std::string, Pending>::iterator pending) {
    if (pending->second.Due) deadlines_.erase({*pending->second.Due, pending->first});
    pending_.erase(pending);
}

// With the earliest deadline at 1200 ms and the clock at 1170, the timer is set for 30 ms; an
// overdue deadline gives 0. After Finish the timer stays off.
void ReplayFolderWatcher::ArmLookTimer() {
    if (finished_ || deadlines_.empty()) {
        lookTimer_.stop();
        return;
    }
    const Deadline wait = std::max<Deadline>(0, deadlines_.begin()->first - SteadyMs());
    lookTimer_.start(static_cast<int>(wait));
}

// Due entries are taken out before any Look runs, because Look may schedule new deadlines. Due is
// reset so the Pending no longer names a removed entry.
void ReplayFolderWatcher::LookAtDueFiles() {
    const Deadline now = SteadyMs();
    std::vector<std::string> due;
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
        auto first = deadlines_.extract(deadlines_.begin());
        if (const auto it = pending_.find(first.value().second); it != pending_.end())
            it->second.Due.reset();
        due.push_back(std::move(first.value().second));
    }
    for (const std::string& path : due) Look(path);
    ArmLookTimer();
}

// A write to a pending file pushes its look back by QuietMs. A last replay inside a root that is
// not pending is offered again as a possible new game; other files are ignored.
void ReplayFolderWatcher::FileChanged(const QString& qpath) {
    const std::string path = FromPath(qpath);
    if (pending_.count(path)) {
        LookAfter(path, options_.QuietMs);
    } else if (options_.KeepEveryGame && IsLastReplay(path) && InRoot(path)) {
        Offer(path);
    }
}

void ReplayFolderWatcher::Look(const std::string& path) {
    const auto it = pending_.find(path);
    if (it == pending_.end()) return;
    Pending& pending = it->second;
    const FileState now = platform::StatFile(path);
    // JudgeFile compares against the stat from the previous look, kept in Before.
    const Readiness readiness = JudgeFile(pending.Before, now, NowNs(), options_.QuietMs);
    pending.Before = now;
    switch (readiness.What) {
        case Readiness::Kind::Wait:
            LookAfter(path, readiness.WaitMs);
            return;
        case Readiness::Kind::WaitForWrite:
            // Nothing to look at until something is written; the file tells when.
            if (!pending.FileWatched) pending.FileWatched = watcher_.addPath(ToPath(path));
            // If the file cannot be watched, it is polled every four quiet periods instead.
            if (!pending.FileWatched) LookAfter(path, options_.QuietMs * 4);
            return;
        case Readiness::Kind::Gone:
        case Readiness::Kind::Ready: break;
    }
    const bool keepWatching = options_.KeepEveryGame && IsLastReplay(path);
    // The last replay keeps its file watch so a later rewrite is seen.
    if (pending.FileWatched && !keepWatching) watcher_.removePath(ToPath(path));
    Forget(it);
    if (readiness.What == Readiness::Kind::Gone) {
        // Erased from known_ so that if the file reappears it is treated as new.
        known_.erase(path);
        return;
    }
    Complete(path);
}

// The last replay goes straight to LastReplayReady and never into a batch.
void ReplayFolderWatcher::Complete(const std::string& path) {
    if (options_.KeepEveryGame && IsLastReplay(path)) {
        if (handlers_.LastReplayReady) handlers_.LastReplayReady(path);
        return;
    }
    ready_.push_back(path);
    // The flush delay runs from the first file of a batch. After Finish no timer starts; Finish
    // flushes itself.
    if (!finished_ && !flushTimer_.isActive()) flushTimer_.start();
}

// Calling it again does nothing. Once notifications are cut off, everything is judged in this
// call.
void ReplayFolderWatcher::Finish() {
    if (finished_) return;
    finished_ = true;
    disconnect(&watcher_, nullptr, this, nullptr);
    scanTimer_.stop();
    lookTimer_.stop();
    flushTimer_.stop();
    // A file written a moment ago may not have been notified yet: every followed folder is
    // read once more.
    dirty_.insert(contentDirs_.begin(), contentDirs_.end());
    // Offers made here schedule no look, because ArmLookTimer stops the timer once finished_ is
    // set.
    ScanDirtyFolders();
    // One wait, as long as the file written last needs to rest (never longer than that).
    int wait = 0;
    for (const auto& pending : pending_) {
        const Readiness readiness =
            JudgeFile(std::nullopt, platform::StatFile(pending.first), NowNs(), options_.QuietMs);
        if (readiness.What == Readiness::Kind::Wait) wait = std::max(wait, readiness.WaitMs);
    }
    // Blocks the calling thread for at most QuietMs.
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, options_.QuietMs)));
    const std::int64_t now = NowNs();
    std::vector<std::string> complete;
    for (const auto& pending : pending_) {
        const std::string& path = pending.first;
        const Readiness readiness =
            JudgeFile(std::nullopt, platform::StatFile(path), now, options_.QuietMs);
        // A file still waiting counts as complete, except the last replay; files waiting for a
        // write or gone are dropped.
        if (readiness.What == Readiness::Kind::Ready ||
            (readiness.What == Readiness::Kind::Wait &&
             !(options_.KeepEveryGame && IsLastReplay(path))))
            complete.push_back(path);
    }
    pending_.clear();
    deadlines_.clear();
    for (const std::string& path : complete) Complete(path);
    FlushReady();
}

void ReplayFolderWatcher::FlushReady() {
    flushTimer_.stop();
    if (ready_.empty()) return;
    std::vector<std::string> ready = std::exchange(ready_, {});
    // A stable sort keeps arrival order among paths that compare equal.
    std::stable_sort(ready.begin(), ready.end(),
                     [this](const std::string& a, const std::string& b) { return Before(a, b); });
    if (handlers_.FilesReady) handlers_.FilesReady(std::move(ready));
}

}  // namespace tallowin
