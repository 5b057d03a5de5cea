#pragma once
// A route store over the simulated hardware for the view tests, as the QML singleton TestDesk of
// the module Zephra.ShellTest: the tests add running applications and routes and read the result.
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "store/route_store_fixture.h"

namespace sorvane::testing {

class TestDesk : public QObject, public RouteStoreFixture {
    Q_OBJECT
    Q_PROPERTY(sorvane::RouteStore* store READ store NOTIFY storeChanged)

public:
    TestDesk();
    ~TestDesk() override;

    RouteStore* store() const { return store_.get(); }

    // A fresh store with no routes and no running applications.
    Q_INVOKABLE void reset();
    // A running application, discovered at once; returns its process object id.
    Q_INVOKABLE qint64 addApp(const QString& bundleID, bool playing);
    // Adds the route of a running application as the picker does; returns the route id.
    Q_INVOKABLE QString addRoute(const QString& bundleID);
    Q_INVOKABLE QString activationMode(const QString& routeID) const;
    Q_INVOKABLE bool isLive(const QString& routeID) const;
    Q_INVOKABLE int routeCount() const;

signals:
    void storeChanged();

private:
    void TestBody() override {}

    std::unique_ptr<RouteStore> store_;
    std::vector<AudioObjectId> apps_;
};

}  // namespace sorvane::testing
