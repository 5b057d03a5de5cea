// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's low-power mode: power-profiles-daemon's active profile is "power-saver". Read over
// the system bus and followed through its property changes; false while the daemon is absent.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace sorvane {

class PowerProfileMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lowPower READ lowPower NOTIFY lowPowerChanged)

public:
    static constexpr const char* service = "net.hadess.PowerProfiles";
    static constexpr const char* path = "/net/hadess/PowerProfiles";
    static constexpr const char* interface = "net.hadess.PowerProfiles";

    explicit PowerProfileMonitor(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    bool lowPower() const { return lowPower_; }

    static bool isLowPowerProfile(const QString& activeProfile);

signals:
    void lowPowerChanged();

private slots:
    void onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);
    void onOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    void readActiveProfile();
    void setLowPower(bool value);

    QDBusConnection bus_;
    bool lowPower_ = false;
};

}  // namespace sorvane
