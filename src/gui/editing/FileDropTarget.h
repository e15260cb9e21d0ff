#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QMimeData;

namespace tallowin {

// Lets files be dragged from a file manager onto a list: a drag that carries local files is
// accepted, and on the drop the handler gets their paths in the order dropped.
class FileDropTarget final : public QObject {
public:
    using DropHandler = std::function<void(const std::vector<std::string>& paths)>;

    FileDropTarget(QAbstractScrollArea* list, DropHandler handler);

    // The local files a drag carries, in order, as the bytes of their paths.
    static std::vector<std::string> LocalFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropHandler handler_;
};

}  // namespace tallowin
