// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// org.freedesktop.DBus.Properties of the deck's MPRIS object, answered here rather than by Qt's own
// handler so that a write the player refuses (a LoopStatus that is none of the three) reaches the
// caller as an error instead of a silent success. Reads and writes go to the object's other adaptors
// by their interface name.
#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusVariant>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace sorvane {

class MprisPropertiesAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // Qt describes the standard interface itself; an empty description keeps it from appearing twice.
    Q_CLASSINFO("D-Bus Introspection", "")
public:
    // `context` answers the call being handled: the object the adaptors belong to.
    MprisPropertiesAdaptor(QObject* object, QDBusContext& context);

public slots:
    QDBusVariant Get(const QString& interface, const QString& name);
    QVariantMap GetAll(const QString& interface);
    void Set(const QString& interface, const QString& name, const QDBusVariant& value);

private:
    // The adaptor exporting `interface`; answers the call with an error when there is none.
    QObject* adaptorFor(const QString& interface);
    bool refuse(const QString& name, const QString& message);

    QDBusContext& context_;
};

}  // namespace sorvane
