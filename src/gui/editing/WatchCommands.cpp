#include "editing/WatchCommands.h"

#include <QElapsedTimer>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "games/GameCopies.h"
#include "games/GameFactsReading.h"
#include "platform/FileInfo.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

// Each turn of the event loop adds for at most this long, so the window stays responsive
// while a thousand replays arrive at once.
constexpr int kSliceMs = 25;

}  // namespace

WatchSession::WatchSession(const WatchSettings& settings, Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {
    ReplayFolderWatcher::Options options;
    options.Folders = settings.Folders;
    options.KeepEveryGame = settings.KeepEveryGame;
    options.QuietMs = context_.quietMs;
    options.MaxWatches = context_.maxWatches;
    ReplayFolderWatcher::Handlers handlers;
    handlers.FilesReady = [this](std::vector<std::string> files) {
        if (starting_ && context_.startAfter) {
            std::erase_if(files, [after = *context_.startAfter](const std::string& file) {
                std::error_code error;
                const auto written = std::filesystem::last_write_time(file, error);
                return !error && written <= after;
            });
        }
        Enqueue(std::move(files));
    };
    handlers.LastReplayReady = [this](const std::string& path) { KeepLastReplay(path); };
    handlers.Report = [this](const std::string& text) { context_.status(ToQString(text)); };
    handlers.Guard = context_.guard;
    watcher_ = new ReplayFolderWatcher(std::move(options), std::move(handlers), this);
    context_.catalogue.AddListener(this);
    slice_.setSingleShot(true);
    slice_.setInterval(0);
    connect(&slice_, &QTimer::timeout, this, [this] {
        if (context_.guard) {
            context_.guard([this] { AddSome(); });
        } else {
            AddSome();
        }
    });
}

WatchSession::~WatchSession() { context_.catalogue.RemoveListener(this); }

void WatchSession::Start() {
    if (started_) return;
    started_ = true;
    starting_ = true;
    watcher_->Start();
    starting_ = false;
}

void WatchSession::Finish() {
    // Closed before the first walk: the files written since the last save are still to come.
    Start();
    watcher_->Finish();
    slice_.stop();
    AddSome(true);
}

void WatchSession::TakeCatalogue() {
    catalogued_.clear();
    for (std::size_t i = 0; i < context_.catalogue.size(); ++i)
        catalogued_.insert(context_.catalogue.Entry(i).FileName);
    std::erase_if(queue_, [this](const std::string& file) { return catalogued_.count(file) > 0; });
    catalogued_.insert(queue_.begin(), queue_.end());
    stale_ = false;
}

void WatchSession::Enqueue(std::vector<std::string> files) {
    if (queue_.empty() && !slice_.isActive()) {
        // A new run: the catalogue may have changed since the last one.
        added_.clear();
        withoutFacts_ = 0;
        TakeCatalogue();
    } else if (stale_) {
        TakeCatalogue();
    }
    for (std::string& file : files) {
        if (catalogued_.insert(file).second) queue_.push_back(std::move(file));
    }
    if (!queue_.empty() && !slice_.isActive()) slice_.start();
}

void WatchSession::AddSome(bool all) {
    QElapsedTimer clock;
    clock.start();
    const bool readFacts = context_.readReplayFacts && context_.readReplayFacts();
    // A file queued may have come into the catalogue meanwhile by another way.
    if (stale_) TakeCatalogue();
    std::vector<TReplayEntry> read;
    while (!queue_.empty() && (all || clock.elapsed() < kSliceMs)) {
        TReplayEntry entry;
        entry.FileName = std::move(queue_.front());
        queue_.pop_front();
        try {
            platform::ReadFileInfo(entry);
        } catch (const std::runtime_error&) {
            continue;  // gone again before its turn: nothing to add
        }
        // A replay whose facts cannot be read is added as bulk adding adds it.
        if (readFacts && FillGameFacts(entry)) ++withoutFacts_;
        added_.push_back(entry.FileName);
        read.push_back(std::move(entry));
    }
    if (!read.empty()) {
        struct Own {
            bool& appending;
            explicit Own(bool& a) : appending(a) { appending = true; }
            ~Own() { appending = false; }
        } own(appending_);
        context_.catalogue.AppendEntries(std::move(read));
        context_.status(ToQString(AddedReplaysText(added_, withoutFacts_)));
    }
    if (!queue_.empty() && !all) slice_.start();
}

void WatchSession::KeepLastReplay(const std::string& path) {
    try {
        const GameCopy copy = KeepGame(path, context_.writer);
        Enqueue({copy.Path});
    } catch (const std::exception& error) {
        context_.status(ToQString("The game in " + path + " could not be kept: " + error.what()));
    }
}

}  // namespace tallowin
