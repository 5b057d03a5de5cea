// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/private_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QTimer>

namespace sorvane::testing {

PrivateSessionBus::PrivateSessionBus() {
    // Kept apart from the value, so the destructor can tell a variable that was set but empty from
    // one that was not set.
    hadPreviousAddress_ = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    previousAddress_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // --print-address makes the daemon report its address on standard output, and --nofork keeps
    // it as the direct child, so that kill() reaches it.
    daemon_.setArguments({QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                          QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start();
    // An early return leaves address_ empty, which isRunning() reports as false.
    if (!daemon_.waitForStarted(10000)) return;
    QByteArray line;
    while (!line.contains('\n') && daemon_.waitForReadyRead(10000)) line += daemon_.readAllStandardOutput();
    // Only the first line is the address. If the daemon printed nothing, the environment stays
    // untouched.
    address_ = QString::fromUtf8(line).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!address_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus() {
    // Also frees the names in Qt's list of connections, where connecting again under a name still
    // in use would return the old connection.
    for (const QString& name : connectionNames_) QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(10000);
    }
    if (hadPreviousAddress_) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
    } else {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

QDBusConnection PrivateSessionBus::connect(const QString& connectionName) {
    connectionNames_ << connectionName;
    return QDBusConnection::connectToBus(address_, connectionName);
}

bool PrivateSessionBus::processEventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(hangBoundMs);
    // Sleeps in the event loop rather than spinning, so a loaded machine's CPU goes to the processes
    // the test waits for; the timer wakes it to look at `done` again.
    QTimer poll;
    poll.start(10);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Asked once more, so a condition met in the last round of events still counts.
    return done();
}

void PrivateSessionBus::flush(QDBusConnection& connection) {
    // A blocking call to the daemon itself. Messages from one connection are handled in order, so
    // its reply shows that the earlier ones were routed, not that their receivers have processed
    // them.
    connection.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus"));
}

}  // namespace sorvane::testing
