/*
 * Shows a replay file in the desktop's file manager without ever building a command line. On
 * Windows, Explorer is started with a single native argument. Elsewhere, a ShowItems call goes to
 * the freedesktop file-manager service on the session bus. The reply comes later, through a
 * watcher, and opening the folder is the fallback both when there is no bus and when the call
 * fails. Paths travel as bytes and become percent-encoded file URIs, so the D-Bus call and the
 * folder opening get the same address for the same bytes.
 */
#include "desktop/FileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace tallowin {
namespace {

// The folder holding the file, as bytes; "/" for a file at the root.
std::string FolderOf(const std::string& path) {
    // The last slash splits the folder from the name: "/a/b.rep" gives "/a" and "/b.rep" gives
    // "/". A path with no slash at all gives ".".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Only the non-Windows branch of ShowFile calls this, hence the attribute.
[[maybe_unused]] bool OpenFolder(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromEncoded(FileUri(FolderOf(path)).toLatin1()));
}

}  // namespace

// toPercentEncoding leaves only the unreserved characters and "/" as they are, so the result is
// pure Latin-1 and fromEncoded takes it back unchanged.
QString FileUri(const std::string& path) {
    return QStringLiteral("file://") +
           QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/"));
}

QDBusMessage ShowItemsCall(const std::string& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; the id is left empty.
    call << QStringList{FileUri(path)} << QString();
    return call;
}

void DesktopFileManager::ShowFile(const std::string& path, Outcome done) {
#ifdef Q_OS_WIN
    // Explorer reads "/select," and the path itself; a Windows path cannot hold a quote.
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setNativeArguments(QStringLiteral("/select,\"") +
                                QDir::toNativeSeparators(QString::fromLocal8Bit(path)) +
                                QLatin1Char('"'));
    done(explorer.startDetached());
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(OpenFolder(path));
        return;
    }
    // The watcher hangs from the application object rather than a window, so closing a window
    // mid-call cannot delete it; it deletes itself once the reply has been handled.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ShowItemsCall(path)),
                                                QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path, done = std::move(done)](QDBusPendingCallWatcher* call) {
                         // No file manager offers the interface: show the folder at least.
                         done(!call->isError() || OpenFolder(path));
                         call->deleteLater();
                     });
#endif
}

FileManager& SystemFileManager() {
    static DesktopFileManager manager;
    return manager;
}

}  // namespace tallowin
