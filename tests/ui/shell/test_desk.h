// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A route store over the simulated hardware for the shell's view tests, as the QML singleton
// TestDesk of the module Zephra.ShellTest: the tests add running applications and routes, play a
// track, deny the capture permission and read or write stored settings.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "player/fake_player_engine.h"
#include "store/route_store_fixture.h"
#include "ui/analysis/optimization_engine_model.h"

namespace sorvane::testing {

class TestDesk : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TestDesk)
    QML_SINGLETON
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
    // The system refuses the capture permission once, as a probe finds it.
    Q_INVOKABLE void denyCapture();
    Q_INVOKABLE void setStoredBool(const QString& key, bool value);
    // The stored Boolean, or undefined when none is stored.
    Q_INVOKABLE QVariant storedBool(const QString& key) const;
    // Whether any value is stored under the key.
    Q_INVOKABLE bool isStored(const QString& key) const;

    // --- Desk layouts and engagement ----------------------------------------------------------------
    Q_INVOKABLE void setStoredString(const QString& key, const QString& value);
    // Adds a saved place; returns its id.
    Q_INVOKABLE QString addPlace(const QString& name);
    // The layout a saved place is linked to, or an empty text.
    Q_INVOKABLE QString placeLinkedLayout(const QString& placeID) const;
    // The usage-data answer the retention controller holds ("undecided", "enabled", "disabled").
    Q_INVOKABLE QString analyticsConsent() const;

    // --- The window's bindings ------------------------------------------------------------------------
    // Gives the route a small parametric correction profile, as the correction picker does.
    Q_INVOKABLE void addCorrectionProfile(const QString& routeID);
    Q_INVOKABLE bool isCorrectionBypassed(const QString& routeID) const;
    Q_INVOKABLE bool isEQBypassed(const QString& routeID) const;
    // Switches the route's output safety ceiling on; edits that push the output up then engage it.
    Q_INVOKABLE void enableSafetyCeiling(const QString& routeID);
    // Runs `cycles` capture and render cycles of 10 ms on every live route, so their meters move.
    Q_INVOKABLE void playAudio(int cycles);
    // How many usage events of a kind ("feedbackOpened", …) the retention controller has recorded.
    Q_INVOKABLE int recordedEventCount(const QString& kind) const;
    // Hands the store's update checker an offer of version 2.1, as a found update is handed over.
    Q_INVOKABLE void offerUpdate(const QString& downloadURL, const QString& releaseNotesURL,
                                 const QStringList& highlights);

    // --- The player deck ----------------------------------------------------------------------------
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
        using RouteStoreFixture::delivery;
        using RouteStoreFixture::hw;
        using RouteStoreFixture::makeStore;
        using RouteStoreFixture::speakers;
        void TestBody() override {}
    };

    std::unique_ptr<Fixture> fixture_;
    std::unique_ptr<RouteStore> store_;
    std::shared_ptr<FakePlayerEngine> playerEngine_;

    // --- The editor panel's view tests ------------------------------------------------------------
public:
    // A band's stored gain, or NaN for an unknown route or band.
    Q_INVOKABLE double bandGain(const QString& routeID, int band) const;
    Q_INVOKABLE bool isMuted(const QString& routeID) const;

    // --- The editor's preset controls and the optimizer console ---------------------------------
public:
    // Writes `contents` as UTF-8 to a file of that name in a folder of this desk; returns its URL.
    Q_INVOKABLE QUrl writeTextFile(const QString& name, const QString& contents);
    // An optimizer over this desk's settings, made afresh by each reset.
    Q_INVOKABLE QObject* optimizer();

private:
    QTemporaryDir files_;
    std::unique_ptr<OptimizationEngineModel> optimizer_;
};

}  // namespace sorvane::testing
