// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns SIGTERM and SIGINT into a Qt signal on the main thread: the handler only writes the signal
// number into a socket pair, and a socket notifier reads it in the event loop, where the
// application can quit in the ordinary way. One watcher at a time; the previous handlers come back
// when it is destroyed.
#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace sorvane {

class TerminationSignalWatcher final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignalWatcher(QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;
    TerminationSignalWatcher(const TerminationSignalWatcher&) = delete;
    TerminationSignalWatcher& operator=(const TerminationSignalWatcher&) = delete;

    // Whether the handlers are installed (false when the socket pair could not be made).
    bool isWatching() const { return notifier_ != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readPendingSignals();

    int sockets_[2] = {-1, -1};
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace sorvane
