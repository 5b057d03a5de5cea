// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/band_desk_model.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "core/models/app_route_operations.h"
#include "core/support/uuid.h"
#include "ui/store/route_store.h"

namespace sorvane {

// Turns one route record into fader and chip data and sends fader input back to the route store.
// ShownRoute supplies the record, and its change signal leads to refresh(), which updates the
// channel count, drops a channel choice that no longer fits and tells the view to read again. The
// mode chosen in fader() also decides which store call sendGain() makes, so display and edits stay
// on the same value. An empty channel choice means the master curve.
BandDeskModel::BandDeskModel(QObject* parent) : QObject(parent) {
    connect(&shown_, &ShownRoute::changed, this, &BandDeskModel::refresh);
}

BandDeskModel::Fader BandDeskModel::fader(const AppRoute& route, const EQBandState& band,
                                          const std::vector<BandRecommendation>& recommendations,
                                          std::optional<std::int64_t> channel) {
    Fader made;
    made.band = band;
    made.isDisabled = route.customEQBypassed;
    // A chosen channel outranks AI Tune: the early return leaves the lock and AI flags false, even
    // when the route has a tune scope.
    if (channel) {
        made.mode = FaderMode::channel;
        // Only the copy inside the result gets the channel's gain; the route's own band keeps its
        // master gain.
        made.band.gainDb = channelEffectiveGainDb(route, band.id, *channel);
        made.hasLockAction = false;
        made.wholeDecibelSteps = true;
        return made;
    }
    const bool locked = isBandAILocked(route, band.id);
    made.isAILocked = locked;
    made.aiActive = route.aiTuneScope.has_value();
    // A locked band stays in master mode while AI Tune is active, so its edits go to the master
    // gain and not to a tweak.
    if (made.aiActive && !locked) {
        made.mode = FaderMode::aiTweak;
        made.wholeDecibelSteps = false;
        // The recommendation that names this band, wherever it stands in the list.
        const auto found = std::find_if(recommendations.begin(), recommendations.end(),
                                        [&](const BandRecommendation& r) { return r.bandIndex == band.id; });
        // Without a match the recommendation stays empty, which differs from a recommendation of 0
        // dB.
        if (found != recommendations.end()) made.aiRecommendationDb = found->gainDb;
    }
    return made;
}

// Two channels read L and R. Any other count is numbered from one, so index 5 of 8 gives C6.
QString BandDeskModel::channelLabel(std::int64_t index, std::int64_t count) {
    if (count == 2) return index == 0 ? QStringLiteral("L") : QStringLiteral("R");
    return u'C' + QString::number(static_cast<qint64>(index + 1));
}

bool BandDeskModel::channelHasDeltas(const AppRoute& route, std::int64_t channel) {
    // The delta table may have fewer rows than the route has channels; a channel without a row has
    // no deltas.
    if (channel < 0 || channel >= static_cast<std::int64_t>(route.channelEQDeltasDb.size())) return false;
    const auto& row = route.channelEQDeltasDb[static_cast<std::size_t>(channel)];
    // The tolerance keeps rounding leftovers from marking a chip: 1e-12 is ignored, while 0.5 or
    // -0.5 counts.
    return std::any_of(row.begin(), row.end(), [](double delta) { return std::fabs(delta) > 1e-9; });
}

std::optional<std::int64_t> BandDeskModel::validChannel(std::optional<std::int64_t> channel, std::int64_t count) {
    // With two channels, index 1 is kept and index 2 is dropped. Below two channels every choice
    // is dropped, matching the selector, which is hidden then.
    if (!channel || count < 2 || *channel < 0 || *channel >= count) return std::nullopt;
    return channel;
}

// Builds the fader afresh from the present record, so input follows the lock and mode of this
// moment and not those the view last drew.
std::optional<BandDeskModel::Fader> BandDeskModel::faderFor(int bandID) const {
    const auto current = route();
    if (!current) return std::nullopt;
    for (const EQBandState& band : current->customEQBands) {
        if (band.id != bandID) continue;
        std::vector<BandRecommendation> recommendations;
        if (current->aiTuneScope && !editingChannel_) recommendations = store_->aiTune().aiRecommendations(current->id);
        return fader(*current, band, recommendations, editingChannel_);
    }
    return std::nullopt;
}

void BandDeskModel::liveChange(int bandID, double gainDb) {
    sendGain(bandID, gainDb, false);
}

void BandDeskModel::commit(int bandID, double gainDb) {
    sendGain(bandID, gainDb, true);
}

// Channel and AI-tweak edits write the same way live and on release; a master band is previewed
// while it moves and written when let go.
void BandDeskModel::sendGain(int bandID, double gainDb, bool committed) {
    const auto made = faderFor(bandID);
    // A missing route, an unknown band or a non-finite gain ends here. Past this check route()
    // holds a record, and channel mode implies that editingChannel_ is set.
    if (!made || !std::isfinite(gainDb)) return;
    const support::Uuid id = route()->id;
    switch (made->mode) {
        case FaderMode::channel:
            store_->setChannelBandGain(gainDb, bandID, *editingChannel_, id);
            break;
        case FaderMode::aiTweak:
            store_->aiTune().setAITweak(gainDb, bandID, id);
            break;
        case FaderMode::master:
            if (committed) {
                store_->setBandGain(gainDb, bandID, id);
            } else {
                store_->previewBandGain(gainDb, bandID, id);
            }
            break;
    }
}

void BandDeskModel::toggleLock(int bandID) {
    const auto made = faderFor(bandID);
    // A fader in channel mode offers no lock action, so a request that arrives then is dropped.
    if (!made || !made->hasLockAction) return;
    store_->aiTune().setBandAILocked(!made->isAILocked, bandID, route()->id);
}

void BandDeskModel::editMaster() {
    if (!editingChannel_) return;
    editingChannel_.reset();
    emit deskChanged();
}

void BandDeskModel::toggleChannel(int channel) {
    if (channel < 0 || channel >= channelCount_) return;
    // An empty choice never equals an index. With channel 1 lit, a click on 1 returns to the
    // master curve and a click on 0 switches to channel 0.
    if (editingChannel_ == channel)
        editingChannel_.reset();
    else
        editingChannel_ = channel;
    emit deskChanged();
}

void BandDeskModel::matchMaster() {
    const auto current = route();
    if (!current || !editingChannel_) return;
    store_->resetChannelEQ(*editingChannel_, current->id);
}

void BandDeskModel::refresh() {
    const auto current = route();
    // Without a route or store the count falls back to 2, the same as its initial value.
    channelCount_ = current && store_ ? store_->eqChannelCount(current->id) : 2;
    // A channel that the route no longer has would light no chip while every edit of it is ignored.
    editingChannel_ = validChannel(editingChannel_, channelCount_);
    emit deskChanged();
}

void BandDeskModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // Set before shown_ gets the store, because a change signal from there runs refresh(), which
    // reads store_.
    store_ = store;
    shown_.setStore(store);
    emit storeChanged();
}

void BandDeskModel::setRouteID(const QString& routeID) {
    if (routeID == shown_.routeID()) return;
    // The channel choice belongs to one route's editor.
    editingChannel_.reset();
    // Follows the reset, so a refresh() set off by this call already sees the new route with the
    // master curve chosen.
    shown_.setRouteID(routeID);
    emit routeIDChanged();
}

QVariantList BandDeskModel::channelChips() const {
    QVariantList chips;
    if (!showsChannelSelector()) return chips;
    const auto current = route();
    for (std::int64_t channel = 0; channel < channelCount_; ++channel) {
        chips.append(QVariantMap{{QStringLiteral("label"), channelLabel(channel, channelCount_)},
                                 {QStringLiteral("isOn"), editingChannel_ == channel},
                                 {QStringLiteral("hasDelta"), current && channelHasDeltas(*current, channel)}});
    }
    return chips;
}

std::vector<BandDeskModel::Fader> BandDeskModel::faderList() const {
    std::vector<Fader> list;
    const auto current = route();
    if (!current) return list;
    std::vector<BandRecommendation> recommendations;
    // Fetched once for the whole list, and only when a fader could use it: channel mode shows no
    // recommendations. faderFor() applies the same condition, so both build equal faders.
    if (current->aiTuneScope && !editingChannel_) recommendations = store_->aiTune().aiRecommendations(current->id);
    for (const EQBandState& band : current->customEQBands)
        list.push_back(fader(*current, band, recommendations, editingChannel_));
    return list;
}

QVariantList BandDeskModel::faders() const {
    QVariantList list;
    for (const Fader& made : faderList()) {
        list.append(QVariantMap{
            {QStringLiteral("bandID"), static_cast<qint64>(made.band.id)},
            {QStringLiteral("gainDb"), made.band.gainDb},
            {QStringLiteral("frequencyHz"), made.band.frequencyHz},
            {QStringLiteral("q"), made.band.q},
            {QStringLiteral("isDisabled"), made.isDisabled},
            {QStringLiteral("aiRecommendationDb"),
             made.aiRecommendationDb ? QVariant(*made.aiRecommendationDb) : QVariant()},
            {QStringLiteral("isAILocked"), made.isAILocked},
            {QStringLiteral("aiActive"), made.aiActive},
            {QStringLiteral("hasLockAction"), made.hasLockAction},
            {QStringLiteral("wholeDecibelSteps"), made.wholeDecibelSteps},
        });
    }
    return list;
}

}  // namespace sorvane
