#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/FileIo.h"
#include "catalogue/WatchSettings.h"
#include "editing/ReplayFolderWatcher.h"

namespace tallowin {

// Puts the replays that appear in watched folders into the catalogue, as bulk adding would,
// and keeps a copy of every game StarCraft records in LastReplay.rep when asked to.
class WatchSession final : public QObject, private CatalogueListener {
    Q_OBJECT

public:
    struct Context {
        Catalogue& catalogue;
        // Asked at each addition, so that the setting applies as soon as it changes.
        std::function<bool()> readReplayFacts;
        std::function<void(const QString&)> status;
        AtomicFileWriter& writer;
        // Most folders watched (0: as many as the system allows); how long a file must rest.
        std::size_t maxWatches = 0;
        int quietMs = 250;
        // When set, the first walk adds only files written after this time.
        std::optional<std::filesystem::file_time_type> startAfter{};
        // The error boundary every notification and timer of the watching runs in; they change
        // the catalogue, and an error must end there, never in the event loop.
        std::function<void(const std::function<void()>&)> guard{};
    };

    WatchSession(const WatchSettings& settings, Context context, QObject* parent = nullptr);
    ~WatchSession() override;

    // Watches the folders and adds what they hold that the catalogue does not.
    void Start();
    // Stops watching and adds, before returning, every replay that has appeared: those queued,
    // and those still being written, after at most the quiet time (ReplayFolderWatcher::Finish).
    // For the close, so that the save that follows holds them.
    void Finish();

    const ReplayFolderWatcher& Watcher() const { return *watcher_; }
    // Files found complete and not yet in the catalogue.
    std::size_t QueuedCount() const { return queue_.size(); }

private:
    // The catalogue changes beneath a run of additions (a rename batch moves its files, an entry
    // is edited or removed): the files it names are taken again before the next is queued.
    void RowsAboutToBeInserted(std::size_t, std::size_t) override {}
    void RowsInserted() override { stale_ = stale_ || !appending_; }
    void RowsAboutToBeRemoved(std::size_t, std::size_t) override {}
    void RowsRemoved() override { stale_ = true; }
    void AboutToReorder() override {}
    void Reordered(const std::vector<std::size_t>&) override {}
    void AboutToReset() override {}
    void Reset() override { stale_ = true; }
    void EntryChanged(std::optional<std::size_t>) override { stale_ = true; }

    // The files the catalogue names now, and the queued ones that it does not name yet.
    void TakeCatalogue();
    void Enqueue(std::vector<std::string> files);
    // Adds for one slice of time, or everything queued.
    void AddSome(bool all = false);
    void KeepLastReplay(const std::string& path);

    Context context_;
    ReplayFolderWatcher* watcher_ = nullptr;
    std::deque<std::string> queue_;
    // The catalogue's files while a run of additions lasts, and those queued.
    std::unordered_set<std::string> catalogued_;
    std::vector<std::string> added_;
    std::size_t withoutFacts_ = 0;
    bool stale_ = false;      // catalogued_ may miss a change since it was taken
    bool appending_ = false;  // the rows coming in are this session's own
    bool starting_ = false;
    bool started_ = false;
    QTimer slice_;
};

}  // namespace tallowin
