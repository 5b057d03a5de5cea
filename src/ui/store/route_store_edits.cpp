// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's and the tour's edits of one route's tuning: genre, band gains and per-channel deltas,
// bypasses, reset, mute, trim and the headphone correction. Each writes the record, then the chain.
#include <algorithm>
#include <cmath>

#include "core/models/app_route_operations.h"
#include "core/profiles/bundled_profile_catalog.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

namespace {

// Limits the gain a channel ends up with, not its stored delta: with the band at -12 and a channel
// wanted at 12, the delta is 24.
constexpr double maximumBandGainDb = 12;

// Whole decibels, halves away from zero.
double roundedBandGain(double gainDb) {
    return std::round(gainDb);
}

// The device the route plays to (`tapDeviceUID`), else the default one; a device the route plays to
// that is not connected answers false, without asking the default device.
bool supportsMultichannel(const std::optional<std::string>& uid, const std::vector<OutputDeviceInfo>& devices) {
    const auto device = std::find_if(devices.begin(), devices.end(), [&](const OutputDeviceInfo& info) {
        // With a device UID only that device counts; without one, the default does.
        return uid ? info.uid == *uid : info.isDefault;
    });
    if (device == devices.end()) return false;
    // A single stream must carry more than two channels; two stereo streams on one device do not
    // add up to multichannel.
    return std::any_of(device->streams.begin(), device->streams.end(),
                       [](const OutputDeviceStreamInfo& stream) { return stream.channelCount > 2; });
}

}  // namespace

void RouteStore::setGenre(GenrePreset genre, const support::Uuid& routeID) {
    if (!mutateRoute(routeID, [&](AppRoute& record) { record.selectedGenre = genre; })) return;
    // The effective Qs are recomputed after a change of genre and after a correction profile is
    // added or removed.
    recomputeEffectiveQs(routeID);
    retention_.recordFeature(RetentionFeature::genre);
}

// The habit and the feature event are recorded even when the route is unknown or the band unchanged.
void RouteStore::setBandGain(double gainDb, std::int64_t bandID, const support::Uuid& routeID) {
    // Rounding would let NaN or infinity through, so they are refused before they reach the record
    // or the habit.
    if (!std::isfinite(gainDb)) return;
    const double rounded = roundedBandGain(gainDb);
    // The rounded value goes to both the band and the habit, so 3.4 counts as 3 in each.
    requestBandGain(rounded, bandID, routeID, false);
    recordBandHabit(rounded, bandID);
    retention_.recordFeature(RetentionFeature::equalizer);
}

// Takes the same path as setBandGain but leaves out the habit and the feature event, so passing
// values do not count as choices.
void RouteStore::previewBandGain(double gainDb, std::int64_t bandID, const support::Uuid& routeID) {
    if (!std::isfinite(gainDb)) return;
    requestBandGain(roundedBandGain(gainDb), bandID, routeID, false);
}

// Takes the absolute gain wanted for one channel and stores its difference from the band's shared
// gain. With the band at 4 dB, a request for -3.5 rounds to -4 and is stored as -8.
void RouteStore::setChannelBandGain(double gainDb, std::int64_t bandID, std::int64_t channel,
                                    const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record || !std::isfinite(gainDb)) return;
    const auto bandCount = static_cast<std::int64_t>(record->customEQBands.size());
    // Both numbers are used as indexes below, so negative ones must be refused before the casts to
    // an unsigned type turn them into huge values.
    if (bandID < 0 || bandID >= bandCount || channel < 0 || channel >= eqChannelCount(routeID)) return;
    const double wanted = std::clamp(roundedBandGain(gainDb), -maximumBandGainDb, maximumBandGainDb);
    const double delta = wanted - record->customEQBands[static_cast<std::size_t>(bandID)].gainDb;
    mutateRoute(routeID, [&](AppRoute& stored) {
        // The table can be empty or too short, for instance after a full reset, so it is padded
        // before the row and column are indexed.
        TenBandEQ::padChannelDeltaTable(stored.channelEQDeltasDb, channel, bandCount);
        stored.channelEQDeltasDb[static_cast<std::size_t>(channel)][static_cast<std::size_t>(bandID)] = delta;
    });
    // Without a chain the record alone keeps the delta.
    if (const auto chain = dspChain(routeID)) chain->customEQ().setChannelDelta(delta, bandID, channel);
    scheduleStatePersist();
    retention_.recordFeature(RetentionFeature::equalizer);
}

// No channel means all of them: the whole table is dropped. A given channel only has its row set
// to zero.
void RouteStore::resetChannelEQ(std::optional<std::int64_t> channel, const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record) return;
    // Checked against the stored table, not the channel count: a channel without a row has no
    // delta to reset.
    if (channel && (*channel < 0 || *channel >= static_cast<std::int64_t>(record->channelEQDeltasDb.size()))) return;
    mutateRoute(routeID, [&](AppRoute& stored) {
        if (!channel) {
            stored.channelEQDeltasDb.clear();
            return;
        }
        // The row is zeroed, not removed, because its position is the channel number and removal
        // would shift the channels after it.
        stored.channelEQDeltasDb[static_cast<std::size_t>(*channel)].assign(stored.customEQBands.size(), 0.0);
    });
    // Sends the whole table as it stands after the change, which serves both kinds of reset.
    if (const auto chain = dspChain(routeID)) chain->customEQ().setChannelDeltas(route(routeID)->channelEQDeltasDb);
    scheduleStatePersist();
}

void RouteStore::toggleCustomEQBypass(const support::Uuid& routeID) {
    bool bypassed = false;
    // The new state is carried out of the change, so the chain gets exactly what was stored and
    // not a second toggle.
    if (!mutateRoute(routeID, [&](AppRoute& record) { bypassed = record.customEQBypassed = !record.customEQBypassed; }))
        return;
    if (const auto chain = ensureDSPChain(routeID, std::nullopt)) chain->customEQ().setBypassed(bypassed);
}

void RouteStore::resetCustomEQ(const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record) return;
    // AI Tune is switched off before the bands are reset, so it does not go on tuning against the
    // reset.
    aiTune_.disableAITune(routeID);
    // Each band glides to zero, unlike the direct edits, which ask for no glide. The per-channel
    // deltas are not touched here.
    for (const EQBandState& band : record->customEQBands) requestBandGain(0, band.id, routeID, true);
}

// An existing chain has the last word; otherwise the record's count is used, but never less than
// 2, so a stored 1 gives 2 and a stored 6 gives 6. setChannelBandGain takes this as its upper
// bound.
std::int64_t RouteStore::eqChannelCount(const support::Uuid& routeID) const {
    if (const auto chain = dspChain(routeID)) return chain->channelCount();
    const auto record = route(routeID);
    return record ? std::max<std::int64_t>(record->effectiveOutputChannelCount, 2) : 2;
}

void RouteStore::setMute(bool muted, const support::Uuid& routeID) {
    if (!mutateRoute(routeID, [&](AppRoute& record) { record.isMuted = muted; })) return;
    if (const auto chain = ensureDSPChain(routeID, std::nullopt)) chain->setMuted(muted);
}

// Goes through setTrimAtOnce, whereas previewOutputTrim sets the trim on the chain and leaves the
// record alone.
void RouteStore::setOutputTrim(double trimDb, const support::Uuid& routeID) {
    setTrimAtOnce(trimDb, routeID);
}

// The imported parametric EQ has its own switch and is left as it is.
void RouteStore::toggleCorrectionBypass(const support::Uuid& routeID) {
    bool bypassed = false;
    if (!mutateRoute(routeID,
                     [&](AppRoute& record) { bypassed = record.correctionBypassed = !record.correctionBypassed; }))
        return;
    if (const auto chain = ensureDSPChain(routeID, std::nullopt)) chain->correctionEQ().setBypassed(bypassed);
}

// Adding a profile also switches the correction on, even if it was bypassed before.
void RouteStore::addCorrectionProfile(const HeadphoneProfile& profile, const support::Uuid& routeID) {
    const bool found = mutateRoute(routeID, [&](AppRoute& record) {
        setCorrectionProfile(record, profile);
        record.correctionBypassed = false;
    });
    if (!found) return;
    if (const auto chain = ensureDSPChain(routeID, std::nullopt)) {
        // The profile is loaded before the bypass is lifted, so the previous one is not heard in
        // between.
        chain->correctionEQ().loadProfile(profile);
        chain->correctionEQ().setBypassed(false);
    }
    recomputeEffectiveQs(routeID);
    retention_.recordFeature(RetentionFeature::correction);
}

// The bypass flag stays as the user left it, for the next profile.
void RouteStore::removeCorrectionProfile(const support::Uuid& routeID) {
    if (!mutateRoute(routeID, [](AppRoute& record) { setCorrectionProfile(record, std::nullopt); })) return;
    if (const auto chain = ensureDSPChain(routeID, std::nullopt)) chain->correctionEQ().removeProfile();
    recomputeEffectiveQs(routeID);
}

bool RouteStore::outputSupportsMultichannel(const support::Uuid& routeID) const {
    const auto record = route(routeID);
    // An unknown route is treated like one without a device of its own: the default device
    // answers.
    return supportsMultichannel(record ? tapDeviceUID(*record) : std::nullopt, availableOutputDevices_);
}

// --- View entry points ---------------------------------------------------------------------------

void RouteStore::setGenre(const QString& genre, const QString& routeID) {
    const auto id = uuidFromText(routeID);
    const auto parsed = support::fromRawValue<GenrePreset>(genre.toStdString());
    // Both texts must parse; an unknown genre or a malformed route ID changes nothing.
    if (id && parsed) setGenre(*parsed, *id);
}

void RouteStore::setBandGain(double gainDb, int bandID, const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) setBandGain(gainDb, static_cast<std::int64_t>(bandID), *id);
}

void RouteStore::previewBandGain(double gainDb, int bandID, const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) previewBandGain(gainDb, static_cast<std::int64_t>(bandID), *id);
}

void RouteStore::setChannelBandGain(double gainDb, int bandID, int channel, const QString& routeID) {
    if (const auto id = uuidFromText(routeID))
        setChannelBandGain(gainDb, static_cast<std::int64_t>(bandID), static_cast<std::int64_t>(channel), *id);
}

void RouteStore::resetChannelEQ(const QVariant& channel, const QString& routeID) {
    const auto id = uuidFromText(routeID);
    if (!id) return;
    // An undefined or null value from the view stands for all channels.
    if (!channel.isValid() || channel.isNull()) {
        resetChannelEQ(std::nullopt, *id);
        return;
    }
    bool isNumber = false;
    const int index = channel.toInt(&isNumber);
    // A failed conversion yields 0, which would reset the first channel, so the flag is checked
    // and such a value is ignored.
    if (isNumber) resetChannelEQ(static_cast<std::int64_t>(index), *id);
}

void RouteStore::toggleCustomEQBypass(const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) toggleCustomEQBypass(*id);
}

void RouteStore::resetCustomEQ(const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) resetCustomEQ(*id);
}

int RouteStore::eqChannelCount(const QString& routeID) const {
    const auto id = uuidFromText(routeID);
    // An unreadable ID gives 2, the same answer as an unknown route.
    return static_cast<int>(id ? eqChannelCount(*id) : 2);
}

void RouteStore::setMute(bool muted, const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) setMute(muted, *id);
}

void RouteStore::setOutputTrim(double trimDb, const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) setOutputTrim(trimDb, *id);
}

void RouteStore::toggleCorrectionBypass(const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) toggleCorrectionBypass(*id);
}

void RouteStore::addCorrectionProfile(const QString& profileID, const QString& routeID) {
    const auto id = uuidFromText(routeID);
    const auto profile = BundledProfileCatalog::bundled(profileID.toStdString());
    // The view names a profile by its ID, and only one found in the bundled catalog is added.
    if (id && profile) addCorrectionProfile(*profile, *id);
}

void RouteStore::removeCorrectionProfile(const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) removeCorrectionProfile(*id);
}

bool RouteStore::outputSupportsMultichannel(const QString& routeID) const {
    const auto id = uuidFromText(routeID);
    // Where the editing entry points ignore an unreadable ID, this one still answers, for the
    // default device.
    return id ? outputSupportsMultichannel(*id) : supportsMultichannel(std::nullopt, availableOutputDevices_);
}

}  // namespace sorvane
