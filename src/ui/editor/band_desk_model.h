// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tone desk's ten faders and channel selector for one route: what each fader is given to show
// (master gain, AI Tune tweak or one output channel's delta), where its values go in the route
// store, and which output channel the faders edit.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/app_route.h"
#include "core/recommendation/band_recommendation.h"
#include "ui/store/route_store.h"
#include "ui/store/shown_route.h"

namespace sorvane {

class BandDeskModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeID READ routeID WRITE setRouteID NOTIFY routeIDChanged)
    // The output channel the faders edit, or -1 for the master curve.
    Q_PROPERTY(int editingChannel READ editingChannelForView NOTIFY deskChanged)
    Q_PROPERTY(int channelCount READ channelCountForView NOTIFY deskChanged)
    Q_PROPERTY(bool showsChannelSelector READ showsChannelSelector NOTIFY deskChanged)
    // One map per chip: label, isOn, hasDelta.
    Q_PROPERTY(QVariantList channelChips READ channelChips NOTIFY deskChanged)
    // One map per band, in band order: bandID, gainDb, frequencyHz, q, isDisabled, aiRecommendationDb
    // (undefined for none), isAILocked, aiActive, hasLockAction, wholeDecibelSteps.
    Q_PROPERTY(QVariantList faders READ faders NOTIFY deskChanged)

public:
    enum class FaderMode {
        master,
        aiTweak,
        channel
    };

    // What the fader of one band is given.
    struct Fader {
        FaderMode mode = FaderMode::master;
        EQBandState band;
        bool isDisabled = false;
        std::optional<double> aiRecommendationDb;
        bool isAILocked = false;
        bool aiActive = false;
        bool hasLockAction = true;
        bool wholeDecibelSteps = true;
    };

    explicit BandDeskModel(QObject* parent = nullptr);

    static Fader fader(const AppRoute& route, const EQBandState& band,
                       const std::vector<BandRecommendation>& recommendations, std::optional<std::int64_t> channel);
    static QString channelLabel(std::int64_t index, std::int64_t count);
    static bool channelHasDeltas(const AppRoute& route, std::int64_t channel);
    // The editing channel that still addresses a channel of a route with `count` channels.
    static std::optional<std::int64_t> validChannel(std::optional<std::int64_t> channel, std::int64_t count);

    // A drag change of band `bandID`'s fader.
    Q_INVOKABLE void liveChange(int bandID, double gainDb);
    // A final change of band `bandID`'s fader (drag end, key or accessibility step).
    Q_INVOKABLE void commit(int bandID, double gainDb);
    // The fader's lock button: asks for the opposite of the lock it shows.
    Q_INVOKABLE void toggleLock(int bandID);
    // The ALL chip.
    Q_INVOKABLE void editMaster();
    // A channel chip: the lit chip returns to ALL, another switches to its channel.
    Q_INVOKABLE void toggleChannel(int channel);
    // "Match master": clears the chosen channel's deltas and keeps it chosen.
    Q_INVOKABLE void matchMaster();
    Q_INVOKABLE void refresh();

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QString routeID() const { return shown_.routeID(); }
    void setRouteID(const QString& routeID);
    std::optional<std::int64_t> editingChannel() const { return editingChannel_; }
    int editingChannelForView() const { return editingChannel_ ? static_cast<int>(*editingChannel_) : -1; }
    std::int64_t channelCount() const { return channelCount_; }
    int channelCountForView() const { return static_cast<int>(channelCount_); }
    bool showsChannelSelector() const { return channelCount_ >= 2; }
    QVariantList channelChips() const;
    QVariantList faders() const;
    std::vector<Fader> faderList() const;

signals:
    void storeChanged();
    void routeIDChanged();
    void deskChanged();

private:
    void sendGain(int bandID, double gainDb, bool committed);
    const std::optional<AppRoute>& route() const { return shown_.record(); }
    std::optional<Fader> faderFor(int bandID) const;

    QPointer<RouteStore> store_;
    // Read again when a chain starts or stops, which may change the route's channel count.
    ShownRoute shown_;
    std::optional<std::int64_t> editingChannel_;
    std::int64_t channelCount_ = 2;
};

}  // namespace sorvane
