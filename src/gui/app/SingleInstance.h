#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace tallowin {

// One window per catalogue file. The first start on a Replays.dat holds a lock and listens on a
// local socket; a later start on the same file hands its command line's files to that window
// and ends. Lock and socket live in the user's runtime folder, named after the file, so other
// users and other catalogues are not concerned; the lock of a process that died is taken over.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // `catalogueFile`: the path of Replays.dat, which need not exist yet; `runtimeFolder`: where
    // the lock and the socket go.
    SingleInstance(const QString& catalogueFile, const QString& runtimeFolder,
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        First,       // this process holds the lock: it opens the window and then calls Listen
        HandedOver,  // the window of another start has the files: this one ends
        Alone,       // neither worked (the holder does not answer): a window of its own
    };
    // A holder that is still starting does not listen yet; it is asked again until `patience`
    // has passed.
    Start Claim(const QStringList& files,
                std::chrono::milliseconds patience = std::chrono::seconds(10));
    // Starts taking the files of later starts; false when the socket cannot be made.
    bool Listen();
    // Once the window has closed: a later start waits for this process to end and then opens a
    // window of its own, instead of handing its files to a window that saves no more.
    void StopListening();

    QString ServerName() const { return serverName_; }
    QString LockFileName() const { return lockFileName_; }

signals:
    // The files a later start was given, as absolute paths (none: it only wants the window).
    // The later start is answered once the handlers have returned.
    void filesReceived(const QStringList& files);

private:
    bool HandOver(const QStringList& files);
    void Receive(QLocalSocket* socket, QByteArray& buffer);

    QString serverName_;
    QString lockFileName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace tallowin
