#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <string>
#include <vector>

class QAbstractItemModel;

namespace tallowin {

// The map names the Add Replay dialog offers: the map files below a StarCraft folder, sorted
// without regard to case, a name found twice listed twice. A large maps tree takes long to walk,
// so the walk runs on a thread of its own and the names are kept between dialogs: a dialog
// shows the names at once and asks for a fresh walk, whose names replace them when they differ.
// The dialogs share one model of the names, so that opening one copies none of them.
class MapNameList final : public QObject {
    Q_OBJECT

public:
    // `starcraftFolder` ends in a separator, or is empty (no StarCraft: no maps).
    explicit MapNameList(std::string starcraftFolder, QObject* parent = nullptr);
    // Ends a walk under way at its next folder.
    ~MapNameList() override;

    const std::string& StarCraftFolder() const { return folder_; }
    // The names of the last walk that ended (none before the first) for a list: the text shown,
    // and the bytes of the file's name under Qt::UserRole. Replaced, never changed, when the
    // names change; the old one goes once changed() has been handled.
    QAbstractItemModel* Model() const { return model_; }
    // Walks the maps again. While a walk is under way, one more follows it, since a file may have
    // come after that walk passed its folder.
    void Refresh();
    // True from Refresh until the last walk asked for has ended.
    bool Walking() const { return walking_; }

signals:
    // Model() holds other names than before.
    void changed();
    // A walk ended and none is under way.
    void walked();

private:
    void Start();
    void Finished();

    std::string folder_;
    std::vector<std::string> names_;  // those of Model()
    QAbstractItemModel* model_ = nullptr;
    QThreadPool pool_;
    QFutureWatcher<std::vector<std::string>> watcher_;
    std::atomic<bool> stop_{false};
    bool walking_ = false;
    bool again_ = false;
};

}  // namespace tallowin
