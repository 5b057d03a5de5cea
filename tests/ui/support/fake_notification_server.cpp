// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_notification_server.h"

#include <QDBusMessage>
#include <QDBusMetaType>

namespace sorvane::testing {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection connection) : connection_(std::move(connection)) {}

// Undoes publish() in reverse: the name goes first, so no client can find the service by name
// while its object is already gone.
FakeNotificationServer::~FakeNotificationServer() {
    connection_.unregisterService(kService);
    connection_.unregisterObject(kPath);
}

// The object is exported before the name is taken, so a client that waits for the name can call at
// once. If the path can't be registered, the name is not requested.
bool FakeNotificationServer::publish() {
    return connection_.registerVirtualObject(kPath, this) && connection_.registerService(kService);
}

// Nothing checks that the id was shown or is still open, so a test can also send an action for an
// unknown notification. The id must stay a uint to go out as D-Bus type "u".
void FakeNotificationServer::invokeAction(uint id, const QString& actionKey) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    connection_.send(signal);
}

// The path is ignored. The argument lists must agree with handleMessage(), which accepts Notify
// only with eight arguments and CloseNotification only with one.
QString FakeNotificationServer::introspect(const QString&) const {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.Notifications\">"
        "<method name=\"Notify\"><arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"in\"/>"
        "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
        "<arg type=\"as\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/>"
        "<arg type=\"u\" direction=\"out\"/></method>"
        "<method name=\"CloseNotification\"><arg type=\"u\" direction=\"in\"/></method>"
        "<method name=\"GetServerInformation\"><arg type=\"s\" direction=\"out\"/><arg type=\"s\" direction=\"out\"/>"
        "<arg type=\"s\" direction=\"out\"/><arg type=\"s\" direction=\"out\"/></method>"
        "<signal name=\"ActionInvoked\"><arg type=\"u\"/><arg type=\"s\"/></signal>"
        "</interface>");
}

bool FakeNotificationServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Returning false tells Qt that the message was not handled here.
    if (message.interface() != kInterface) return false;
    const QList<QVariant> arguments = message.arguments();
    if (message.member() == QLatin1String("Notify") && arguments.size() == 8) {
        // The arguments at 1, 2 and 7 (the id to replace, the icon and the timeout) are not
        // recorded. A Notify that replaces an earlier notification therefore gets a new id and a
        // new entry in shown_.
        ShownNotification notification;
        // Ids start at 1, because 0 in a Notify call means that nothing is replaced.
        notification.id = nextId_++;
        notification.appName = arguments[0].toString();
        notification.summary = arguments[3].toString();
        notification.body = arguments[4].toString();
        notification.actions = arguments[5].toStringList();
        // A D-Bus a{sv} arrives as a QDBusArgument inside the variant, so it has to be
        // demarshalled with qdbus_cast; the string list before it converts directly.
        notification.hints = qdbus_cast<QVariantMap>(arguments[6]);
        shown_.append(notification);
        connection.send(message.createReply(QVariant::fromValue(notification.id)));
        return true;
    }
    if (message.member() == QLatin1String("CloseNotification") && arguments.size() == 1) {
        // The id is recorded whether or not it was shown, and the entry in shown_ stays.
        closed_.append(arguments[0].toUInt());
        connection.send(message.createReply());
        return true;
    }
    if (message.member() == QLatin1String("GetServerInformation")) {
        connection.send(message.createReply(QList<QVariant>{QStringLiteral("fake"), QStringLiteral("tests"),
                                                            QStringLiteral("1"), QStringLiteral("1.2")}));
        return true;
    }
    return false;
}

}  // namespace sorvane::testing
