/*
 * Turns a list's viewport into a drop target for local files by means of an event filter. Drag
 * enter and drag move are accepted with a copy action only when a local file URL is present. A
 * drop collects the local paths as bytes and hands them to the handler on a later turn of the
 * event loop. The filter is a child of the list and is destroyed with it.
 */
#include "editing/FileDropTarget.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace tallowin {
namespace {

std::string PathBytes(const QUrl& url) {
#ifdef Q_OS_WIN
    // On Windows the local file name is converted with the local 8-bit encoding.
    return url.toLocalFile().toLocal8Bit().toStdString();
#else
    // The URL's own percent-encoding keeps a name's bytes even where they are not UTF-8.
    if (url.host().isEmpty())
        return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
            .toStdString();
    // A URL with a host yields a //host/path local name from toLocalFile, which encodeName turns
    // into file-system bytes.
    return QFile::encodeName(url.toLocalFile()).toStdString();
#endif
}

bool HasLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    // One local file URL is enough to accept a drag; LocalFiles later skips any remote URLs in it.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace

FileDropTarget::FileDropTarget(QAbstractScrollArea* list, DropHandler handler)
    : QObject(list), handler_(std::move(handler)) {
    // Drops arrive at the viewport, not at the scroll area itself, so both the accept flag and the
    // filter are set there.
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
}

std::vector<std::string> FileDropTarget::LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(PathBytes(url));
    return paths;
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Returning false leaves drags with no local file to the view's own handling.
            if (!HasLocalFile(drag->mimeData())) return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            std::vector<std::string> paths = LocalFiles(drop->mimeData());
            // A drop that carries only remote URLs is left to the view.
            if (paths.empty()) return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // Handled after the drop has finished, so the file manager is not held waiting
            // while the files are read or a message is up.
            QMetaObject::invokeMethod(
                this, [this, paths = std::move(paths)] { handler_(paths); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace tallowin
