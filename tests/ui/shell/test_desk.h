#pragma once
// A desk for the main window's view tests: a route store over simulated hardware with in-memory
// settings, and the few changes the tests make to it (routes, a playing track, a denied capture).
#include <QObject>
#include <QString>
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

    // A fresh store with no routes and nothing stored.
    Q_INVOKABLE void reset();
    // Adds and selects a route for a running application.
    Q_INVOKABLE QString addRoute(const QString& bundleID);
    Q_INVOKABLE void playTrack();
    Q_INVOKABLE void denyCapture();
    Q_INVOKABLE void setStoredBool(const QString& key, bool value);
    // The stored Boolean, or undefined when none is stored.
    Q_INVOKABLE QVariant storedBool(const QString& key) const;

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
