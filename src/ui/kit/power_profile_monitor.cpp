// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/power_profile_monitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace sorvane {

// Keeps one flag telling whether the power profiles daemon reports its power-saver profile. The
// constructor subscribes to property changes and to changes of bus name owners, then starts an
// asynchronous read of the current profile. Replies and signals all end in setLowPower, which
// alone changes the flag and announces it. Without a bus connection nothing is subscribed and the
// flag stays false.
PowerProfileMonitor::PowerProfileMonitor(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    bus_.connect(QLatin1String(service), QLatin1String(path), QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("PropertiesChanged"), this,
                 SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                 SLOT(onOwnerChanged(QString, QString, QString)));
    // Comes after the subscriptions, so a change made while the read is under way is still
    // reported.
    readActiveProfile();
}

bool PowerProfileMonitor::isLowPowerProfile(const QString& activeProfile) {
    return activeProfile == QLatin1String("power-saver");
}

void PowerProfileMonitor::readActiveProfile() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QString::fromLatin1(interface) << QStringLiteral("ActiveProfile");
    // Owned by the monitor, so a call still pending goes away with it; a finished watcher deletes
    // itself in the handler.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // An error reply, such as when the daemon is absent, counts as normal power.
        setLowPower(!reply.isError() && isLowPowerProfile(reply.value().variant().toString()));
    });
}

void PowerProfileMonitor::onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                              const QStringList& invalidated) {
    if (interfaceName != QLatin1String(interface)) return;
    const auto profile = changed.find(QStringLiteral("ActiveProfile"));
    if (profile != changed.end()) {
        setLowPower(isLowPowerProfile(profile->toString()));
    } else if (invalidated.contains(QStringLiteral("ActiveProfile"))) {
        // An invalidated property is announced without its new value, so it has to be fetched.
        readActiveProfile();
    }
}

void PowerProfileMonitor::onOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
    if (name != QLatin1String(service)) return;
    // An empty new owner means the daemon has left the bus; otherwise a new instance took the name
    // and its profile is read afresh.
    if (newOwner.isEmpty()) {
        setLowPower(false);
    } else {
        readActiveProfile();
    }
}

void PowerProfileMonitor::setLowPower(bool value) {
    if (lowPower_ == value) return;
    lowPower_ = value;
    emit lowPowerChanged();
}

}  // namespace sorvane
