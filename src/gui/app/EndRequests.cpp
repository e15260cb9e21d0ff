/*
 * Turns SIGTERM into the requested() signal on the event loop: the handler writes one byte to one
 * end of a socket pair, and a notifier on the other end reads it and emits. The destructor undoes
 * this setup; on Windows both do nothing.
 */
#include "app/EndRequests.h"

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>
#endif

namespace tallowin {

#ifndef Q_OS_WIN
namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int endPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(endPipe[0], &byte, 1);
}

}  // namespace

EndRequests::EndRequests(QObject* parent) : QObject(parent) {
    // When the pair cannot be made, no handler is installed and notifier_ stays null, so the
    // destructor does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endPipe) != 0) return;
    notifier_ = new QSocketNotifier(endPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // The byte is drained so that the notifier does not report the same SIGTERM again.
        [[maybe_unused]] const auto read = ::read(endPipe[1], &byte, 1);
        emit requested();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

EndRequests::~EndRequests() {
    if (!notifier_) return;
    ::signal(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(endPipe[0]);
    ::close(endPipe[1]);
    endPipe[0] = endPipe[1] = -1;
}
#else
EndRequests::EndRequests(QObject* parent) : QObject(parent) {}
EndRequests::~EndRequests() = default;
#endif

}  // namespace tallowin
