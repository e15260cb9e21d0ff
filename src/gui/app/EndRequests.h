#pragma once

#include <QObject>

class QSocketNotifier;

namespace tallowin {

// Turns SIGTERM (a logout, `kill`, a service manager stopping the program) into a signal of the
// event loop, so that the program closes as its window's Close does and saves the catalogue,
// instead of ending on the spot. Nothing on systems without POSIX signals.
class EndRequests final : public QObject {
    Q_OBJECT

public:
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

signals:
    void requested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tallowin
