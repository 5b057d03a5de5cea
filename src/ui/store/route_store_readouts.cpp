// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor reads of a route: the signal format, and the sections of its response curve.
#include "core/store/custom_eq_coefficients.h"
#include "ui/store/route_store.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

namespace {

// Whole numbers go to the view as qint64, which QML reads as a number.
QVariant optionalValue(const std::optional<std::int64_t>& value) {
    // An empty optional becomes an invalid QVariant, which QML sees as undefined, so a view can
    // tell an unknown figure from a real zero.
    return value ? QVariant::fromValue(static_cast<qint64>(*value)) : QVariant();
}

QVariant optionalValue(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

// Joins the stored record, the live flag and the player's current info. The capture format stays
// empty while audioEngine finds no engine for the route, so the snapshot has to do without it.
RouteSignalSnapshot RouteStore::signalSnapshot(const support::Uuid& routeID) const {
    const auto record = route(routeID);
    if (!record) return RouteSignalSnapshot::unknownRoute();
    std::optional<RouteSignalSnapshot::CaptureFormat> capture;
    if (const RouteAudioEngine* engine = audioEngine(routeID))
        capture = RouteSignalSnapshot::CaptureFormat{engine->captureChannelCount(), engine->captureSampleRate()};
    return RouteSignalSnapshot::of(*record, isLive(routeID), playerModel_->currentInfo(), capture);
}

// Not const, because asking for the curve may build the route's chain and write its bands to the
// record. Passing no channel count accepts whatever chain exists, so drawing a curve does not
// replace a chain because of its width.
std::vector<BiquadCoefficients> RouteStore::customCoefficients(const support::Uuid& routeID, std::int64_t channel) {
    const auto chain = ensureDSPChain(routeID, std::nullopt);
    if (!chain) return {};
    const TenBandEQ& eq = chain->customEQ();
    return sorvane::customCoefficients(eq.bands(), eq.effectiveGains(channel), eq.sampleRate());
}

// The results are cached per route id; forgetRouteState drops the entry when the route goes. An
// unknown route returns early and leaves the cache alone.
std::vector<BiquadCoefficients> RouteStore::correctionCoefficients(const support::Uuid& routeID) {
    const auto chain = ensureDSPChain(routeID, std::nullopt);
    if (!chain) return {};
    return correctionCoefficientsCache_.coefficients(routeID, chain->correctionEQ(), chain->userParametricEQ());
}

// Text that is not a valid id gives the same map as a route that does not exist. The map holds the
// same keys in either case, so a view can read each of them without checking for it first.
QVariantMap RouteStore::signalSnapshot(const QString& routeID) const {
    const auto id = uuidFromText(routeID);
    const RouteSignalSnapshot snapshot = id ? signalSnapshot(*id) : RouteSignalSnapshot::unknownRoute();
    return {
        {QStringLiteral("inChannels"), optionalValue(snapshot.inChannels)},
        {QStringLiteral("inSampleRate"), optionalValue(snapshot.inSampleRate)},
        {QStringLiteral("inBitDepth"), optionalValue(snapshot.inBitDepth)},
        {QStringLiteral("inCodec"),
         snapshot.inCodec ? QVariant(QString::fromStdString(*snapshot.inCodec)) : QVariant()},
        {QStringLiteral("inBitrateKbps"), optionalValue(snapshot.inBitrateKbps)},
        {QStringLiteral("outChannels"), QVariant::fromValue(static_cast<qint64>(snapshot.outChannels))},
        {QStringLiteral("outSampleRate"), optionalValue(snapshot.outSampleRate)},
        {QStringLiteral("isLive"), snapshot.isLive},
        {QStringLiteral("isFallback"), snapshot.isFallback},
    };
}

}  // namespace sorvane
