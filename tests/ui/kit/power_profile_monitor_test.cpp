// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/power_profile_monitor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QVariantMap>

#include "support/private_session_bus.h"

namespace sorvane {
namespace {

// A stand-in for power-profiles-daemon: its ActiveProfile property and the change signal it sends.
class FakePowerProfiles : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)

public:
    // The object is exported before the name is claimed, so a client that reacts to the name
    // appearing can already read the property.
    explicit FakePowerProfiles(QDBusConnection bus, QString profile)
        : bus_(std::move(bus)), profile_(std::move(profile)) {
        bus_.registerObject(QLatin1String(PowerProfileMonitor::path), this, QDBusConnection::ExportAllProperties);
        bus_.registerService(QLatin1String(PowerProfileMonitor::service));
    }
    // The reverse of the constructor: the name goes first, so the service is gone from the bus
    // before its object is.
    ~FakePowerProfiles() override {
        bus_.unregisterService(QLatin1String(PowerProfileMonitor::service));
        bus_.unregisterObject(QLatin1String(PowerProfileMonitor::path));
    }

    QString activeProfile() const { return profile_; }

    // The stored value changes before the signal goes out, so a client that reads the property on
    // hearing the signal gets the new profile.
    void switchTo(const QString& profile) {
        profile_ = profile;
        // Qt D-Bus does not announce changes of exported properties by itself, so the standard
        // signal is built by hand: the interface, the changed values, then the names of
        // invalidated properties, here none.
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(PowerProfileMonitor::path),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QLatin1String(PowerProfileMonitor::interface)
               << QVariantMap{{QStringLiteral("ActiveProfile"), profile}} << QStringList{};
        bus_.send(signal);
    }

private:
    QDBusConnection bus_;
    QString profile_;
};

TEST(PowerProfileMonitor, FollowsThePowerSaverProfileAndTheDaemonGoingAway) {
    testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    // The daemon is up before the monitor exists and sends no signal yet, so the first low-power
    // state has to come from asking for the property.
    auto daemon =
        std::make_unique<FakePowerProfiles>(bus.connect(QStringLiteral("daemon")), QStringLiteral("power-saver"));
    PowerProfileMonitor monitor(bus.connect(QStringLiteral("monitor")));
    EXPECT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return monitor.lowPower(); }));

    daemon->switchTo(QStringLiteral("balanced"));
    EXPECT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return !monitor.lowPower(); }));
    daemon->switchTo(QStringLiteral("power-saver"));
    EXPECT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return monitor.lowPower(); }));

    // The last profile was power-saver, so low power can end here only because the monitor notices
    // the name leaving the bus.
    daemon.reset();
    EXPECT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return !monitor.lowPower(); }));
}

TEST(PowerProfileMonitor, WithoutTheDaemonTheMachineIsNotInLowPower) {
    testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    // Kept in a variable because the flush must use the monitor's own connection for the order of
    // replies to hold.
    QDBusConnection connection = bus.connect(QStringLiteral("monitor"));
    PowerProfileMonitor monitor(connection);
    // The bus answers in order: once a round trip returns, the monitor's own question has its answer.
    testing::PrivateSessionBus::flush(connection);
    // Lets a reply that has arrived be delivered to the monitor before its state is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(monitor.lowPower());
}

}  // namespace
}  // namespace sorvane

#include "power_profile_monitor_test.moc"
