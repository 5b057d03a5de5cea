// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop notification server for tests: org.freedesktop.Notifications on its own bus
// connection, recording every notification shown or closed, and sending ActionInvoked on request.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace sorvane::testing {

struct ShownNotification {
    uint id = 0;
    QString appName;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

class FakeNotificationServer final : public QDBusVirtualObject {
public:
    explicit FakeNotificationServer(QDBusConnection connection);
    ~FakeNotificationServer() override;

    // Exports the server object and takes the well-known name.
    bool publish();

    const QList<ShownNotification>& shown() const { return shown_; }
    const QList<uint>& closed() const { return closed_; }
    // The user clicks `actionKey` ("default" for the body) of notification `id`.
    void invokeAction(uint id, const QString& actionKey);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection connection_;
    QList<ShownNotification> shown_;
    QList<uint> closed_;
    uint nextId_ = 1;
};

}  // namespace sorvane::testing
