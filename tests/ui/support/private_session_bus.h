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

    // Runs the event loop until `done` holds or five seconds pass; returns `done()`.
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
