/*
 * Keeps the StarCraft map names in a list model that a background walk fills, using a pool of one
 * thread. Refresh starts a walk or, if one is running, marks that another must follow. Finished
 * takes the result on the object's own thread, starts the follow-up walk if one was asked for, and
 * swaps in a new model only when the names differ. It emits walked once no walk remains. The stop
 * flag is the only state the walk shares with the object.
 */
#include "editing/MapNameList.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "editing/FileNameRules.h"
#include "platform/FolderWalk.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

// The names of one walk, read only.
class NameModel final : public QAbstractListModel {
public:
    NameModel(const std::vector<std::string>& names, QObject* parent) : QAbstractListModel(parent) {
        rows_.reserve(names.size());
        for (const std::string& name : names)
            rows_.push_back({ToQString(name), QByteArray::fromStdString(name)});
    }

    int rowCount(const QModelIndex& parent) const override {
        // A flat list: only the invalid root index has rows.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // An invalid or out-of-range index gives an empty QVariant.
        if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
        const Row& row = rows_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole || role == Qt::EditRole) return row.text;
        if (role == Qt::UserRole) return row.bytes;
        return {};
    }

private:
    struct Row {
        QString text;
        QByteArray bytes;
    };
    std::vector<Row> rows_;
};

}  // namespace

MapNameList::MapNameList(std::string starcraftFolder, QObject* parent)
    : QObject(parent), folder_(std::move(starcraftFolder)), model_(new NameModel({}, this)) {
    // One thread: walks run one at a time, in the order they were started.
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &MapNameList::Finished);
}

MapNameList::~MapNameList() {
    // The walk works on values of its own; the wait only keeps it from outliving the pool.
    stop_ = true;
    // Disconnecting before the wait keeps Finished from running on an object being destroyed.
    watcher_.disconnect(this);
    pool_.waitForDone();
}

void MapNameList::Refresh() {
    // A request during a walk only sets again_, so any number of requests add just one more walk.
    if (walking_) {
        again_ = true;
        return;
    }
    walking_ = true;
    Start();
}

void MapNameList::Start() {
    // Cleared before the walk starts, so a Refresh during this walk asks again.
    again_ = false;
    // The folder is captured by value and stop_ by address; stop_ outlives the walk because the
    // destructor waits for the pool.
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
        // result() rethrows an exception from the walk; the catch below keeps the old names.
        std::vector<std::string> names = watcher_.result();
        differ = names != names_;
        names_ = std::move(names);
    } catch (...) {
        // The folders are read again at the next dialog; until then the names stay as they were.
    }
    // The follow-up walk starts before walked could be emitted, and walking_ stays true through
    // it.
    if (again_) {
        Start();
    } else {
        walking_ = false;
    }
    if (differ) {
        // The model is replaced, not changed, and the old one is deleted later, so views that
        // still hold it while changed() is handled keep a live model.
        QAbstractItemModel* old = std::exchange(model_, new NameModel(names_, this));
        emit changed();
        old->deleteLater();
    }
    // walked is emitted only when no follow-up walk was started.
    if (!walking_) emit walked();
}

}  // namespace tallowin
