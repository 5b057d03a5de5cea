// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real Secret Service for one test: gnome-keyring-daemon on a private session bus, with a
// throwaway home, data and runtime folder, its login keyring created and unlocked by a throwaway
// password piped on stdin.
#include <QProcess>
#include <QTemporaryDir>

#include "support/private_session_bus.h"

namespace sorvane::testing {

class SecretServiceSession {
public:
    // `bus` must outlive this session.
    explicit SecretServiceSession(PrivateSessionBus& bus);
    ~SecretServiceSession();
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    // The daemon runs and owns org.freedesktop.secrets on the bus.
    bool isRunning() const { return running_; }

private:
    QTemporaryDir home_;
    QProcess daemon_;
    bool running_ = false;
    QByteArray previousHome_;
    QByteArray previousDataHome_;
};

}  // namespace sorvane::testing
