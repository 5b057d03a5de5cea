#pragma once
// A route store over the simulated hardware for the shell's view tests, as the QML singleton
// TestDesk of the module Zephra.ShellTest: the tests add running applications and routes, play a
// track, deny the capture permission and read or write stored settings.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "player/fake_player_engine.h"
#include "store/route_store_fixture.h"

namespace sorvane::testing {

class TestDesk : public QObject {
    Q_OBJECT
    Q_PROPERTY(sorvane::RouteStore* store READ store NOTIFY storeChanged)

public:
    TestDesk();
    ~TestDesk() override;

    RouteStore* store() const { return store_.get(); }

    // A fresh store with no routes, no running applications and nothing stored.
    Q_INVOKABLE void reset();
    // A running application, discovered at once; returns its process object id.
    Q_INVOKABLE qint64 addApp(const QString& bundleID, bool playing);
    // Adds the route of a running application as the picker does, and selects it; returns the route id.
    Q_INVOKABLE QString addRoute(const QString& bundleID);
    Q_INVOKABLE QString activationMode(const QString& routeID) const;
    Q_INVOKABLE bool isLive(const QString& routeID) const;
    Q_INVOKABLE int routeCount() const;
    Q_INVOKABLE void playTrack();
    Q_INVOKABLE void denyCapture();
    Q_INVOKABLE void setStoredBool(const QString& key, bool value);
    // The stored Boolean, or undefined when none is stored.
    Q_INVOKABLE QVariant storedBool(const QString& key) const;

    // The player deck: adds the player route (selected) and returns its id; queues files on a
    // scripted engine that plays every file for 200 s.
    Q_INVOKABLE QString addPlayerRoute();
    Q_INVOKABLE void queueTracks(const QStringList& paths);

signals:
    void storeChanged();

private:
    class Fixture : public RouteStoreFixture {
    public:
        using RouteStoreFixture::addApp;
        using RouteStoreFixture::addRouteFor;
        using RouteStoreFixture::defaults;
        using RouteStoreFixture::makeStore;
        void TestBody() override {}
    };

    std::unique_ptr<Fixture> fixture_;
    std::unique_ptr<RouteStore> store_;
    std::shared_ptr<FakePlayerEngine> playerEngine_;
};

}  // namespace sorvane::testing
