// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private D-Bus session bus for one test: its own dbus-daemon, DBUS_SESSION_BUS_ADDRESS pointing
// at it while it lives, and named client connections that are closed before the daemon stops.
#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

#include <functional>

namespace sorvane::testing {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    QString address() const { return address_; }

    // A new client connection with its own unique name.
    QDBusConnection connect(const QString& connectionName);

    // How long processEventsUntil waits at most: longer than anything but a hang takes on a loaded
    // machine (starting a zephra process alone may take seconds), shorter than the test's timeout.
    static constexpr int hangBoundMs = 120'000;

    // Runs the event loop until `done` holds, or until only a hang would keep it false (hangBoundMs);
    // returns `done()`. A wait for something that must not happen belongs elsewhere.
    static bool processEventsUntil(const std::function<bool()>& done);

    // Returns once every message sent so far on `connection` has been routed by the daemon.
    static void flush(QDBusConnection& connection);

private:
    QProcess daemon_;
    QString address_;
    QByteArray previousAddress_;
    bool hadPreviousAddress_ = false;
    QStringList connectionNames_;
};

}  // namespace sorvane::testing
