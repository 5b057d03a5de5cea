// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/termination_signal_watcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace sorvane {

namespace {

// Carries SIGTERM and SIGINT from the signal handler into the event loop. The handler receives no
// object, so it finds the socket through this global and writes the signal number there as one
// byte; the notifier on the other socket then calls readPendingSignals, which emits the Qt signal.
// The constructor completes this path before it installs the handlers, and the destructor restores
// the old handlers before taking it down.
std::atomic<int> writeEnd{-1};

// Async-signal-safe: one write, errno kept.
void forwardSignal(int signalNumber) {
    const int savedErrno = errno;
    const int fd = writeEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // The socket is non-blocking, so a full buffer loses the byte instead of hanging the
        // handler.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignalWatcher::TerminationSignalWatcher(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets_) != 0) return;
    writeEnd.store(sockets_[0], std::memory_order_relaxed);
    notifier_ = std::make_unique<QSocketNotifier>(sockets_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignalWatcher::readPendingSignals);
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm_);
    ::sigaction(SIGINT, &action, &previousInt_);
}

TerminationSignalWatcher::~TerminationSignalWatcher() {
    if (notifier_) {
        ::sigaction(SIGTERM, &previousTerm_, nullptr);
        ::sigaction(SIGINT, &previousInt_, nullptr);
        writeEnd.store(-1, std::memory_order_relaxed);
        notifier_.reset();
    }
    for (int& fd : sockets_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// Reads until nothing is left, so each byte waiting gives one emission.
void TerminationSignalWatcher::readPendingSignals() {
    unsigned char byte = 0;
    while (::read(sockets_[1], &byte, 1) == 1) emit terminationRequested(byte);
}

}  // namespace sorvane
