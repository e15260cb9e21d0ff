#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QtEndian>

namespace tallowin {
namespace {

constexpr quint32 kMagic = 0x54524d31;  // "TRM1": a start of this program, this protocol
// A message is a 4-byte length and then the magic and the list of paths. Anything longer than
// this is no start of the program.
constexpr quint32 kMaxMessage = 4u << 20;
constexpr int kAnswerWaitMs = 60000;

// The file as the file system names it, so that two spellings of one path meet.
QString CanonicalFile(const QString& file) {
    const QFileInfo info(file);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

QString KeyOf(const QString& catalogueFile, const QString& runtimeFolder) {
    // The runtime folder is the user's own, so the key differs between users as well.
    const QByteArray digest = QCryptographicHash::hash(
        (runtimeFolder + QLatin1Char('\n') + CanonicalFile(catalogueFile)).toUtf8(),
        QCryptographicHash::Sha256);
    // Short: socket paths are limited to about a hundred bytes.
    return QStringLiteral("tallowin-") + QString::fromLatin1(digest.toHex().left(16));
}

}  // namespace

SingleInstance::SingleInstance(const QString& catalogueFile, const QString& runtimeFolder,
                               QObject* parent)
    : QObject(parent) {
    const QString key = KeyOf(catalogueFile, runtimeFolder);
    const QString folder = QDir(runtimeFolder).absolutePath() + QLatin1Char('/');
    lockFileName_ = folder + key + QStringLiteral(".lock");
#ifdef Q_OS_WIN
    serverName_ = key;  // a pipe name, not a path
#else
    serverName_ = folder + key + QStringLiteral(".socket");
#endif
    lock_ = std::make_unique<QLockFile>(lockFileName_);
    // A lock is stale only when its process has gone, however long a window stays open.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

SingleInstance::Start SingleInstance::Claim(const QStringList& files,
                                            std::chrono::milliseconds patience) {
    QDir().mkpath(QFileInfo(lockFileName_).absolutePath());
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (lock_->tryLock(0)) return Start::First;
        if (lock_->error() != QLockFile::LockFailedError) return Start::Alone;
        if (HandOver(files)) return Start::HandedOver;
        if (std::chrono::steady_clock::now() >= until) return Start::Alone;
        QThread::msleep(100);
    }
}

bool SingleInstance::HandOver(const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(1000)) return false;
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_2);
        out << kMagic << files;
    }
    QByteArray length(4, '\0');
    qToBigEndian(static_cast<quint32>(message.size()), length.data());
    socket.write(length + message);
    if (!socket.waitForBytesWritten(5000)) return false;
    // The window answers once it has the files; an answer that does not come still leaves them
    // delivered.
    socket.waitForReadyRead(kAnswerWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    server_ = new QLocalServer(this);
    // Only this user's processes may hand files to the window.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a process that died (its lock was stale) is in the way.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) return false;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket, buffer] { Receive(socket, *buffer); });
        }
    });
    return true;
}

void SingleInstance::StopListening() {
    if (server_) server_->close();
}

void SingleInstance::Receive(QLocalSocket* socket, QByteArray& buffer) {
    buffer += socket->readAll();
    if (buffer.size() < 4) return;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > kMaxMessage) {
        socket->abort();
        return;
    }
    if (static_cast<quint32>(buffer.size()) - 4 < length) return;
    QDataStream in(buffer.mid(4, length));
    in.setVersion(QDataStream::Qt_6_2);
    quint32 magic = 0;
    QStringList files;
    in >> magic >> files;
    buffer.clear();
    if (in.status() != QDataStream::Ok || magic != kMagic) {
        socket->abort();
        return;
    }
    // Taken: the start that handed them over may end now. Its files may bring up dialogs here
    // (a replay that cannot be read, the import question), which it must not wait for.
    socket->write("1");
    socket->flush();
    emit filesReceived(files);
}

}  // namespace tallowin
