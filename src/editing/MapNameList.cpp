#include "editing/MapNameList.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "editing/FileNameRules.h"
#include "platform/FolderWalk.h"

namespace tallowin {

MapNameList::MapNameList(std::string starcraftFolder, QObject* parent)
    : QObject(parent), folder_(std::move(starcraftFolder)) {
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &MapNameList::Finished);
}

MapNameList::~MapNameList() {
    // The walk works on values of its own; the wait only keeps it from outliving the pool.
    stop_ = true;
    watcher_.disconnect(this);
    pool_.waitForDone();
}

void MapNameList::Refresh() {
    if (walking_) {
        again_ = true;
        return;
    }
    walking_ = true;
    Start();
}

void MapNameList::Start() {
    again_ = false;
    watcher_.setFuture(QtConcurrent::run(&pool_, [folder = folder_, stop = &stop_] {
        if (folder.empty()) return std::vector<std::string>();
        const platform::FolderWalkResult walk =
            platform::CollectMapFiles(folder, [stop](const std::string&) { return !stop->load(); });
        return MapNamesOfFiles(walk.Files);
    }));
}

void MapNameList::Finished() {
    bool differ = false;
    try {
        std::vector<std::string> names = watcher_.result();
        differ = names != names_;
        names_ = std::move(names);
    } catch (...) {
        // The folders are read again at the next dialog; until then the names stay as they were.
    }
    if (again_) {
        Start();
    } else {
        walking_ = false;
    }
    if (differ) emit changed();
    if (!walking_) emit walked();
}

}  // namespace tallowin
