// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/app_route.h"

#include <algorithm>
#include <cmath>

#include "core/support/json_helpers.h"
#include "core/support/unicode_text.h"

namespace sorvane {
namespace {

using support::Json;
using support::OrderedJson;

// Channel deltas of this size or smaller count as no change when deciding whether they are worth
// saving. hasChannelEQDeltas in app_route_operations.cpp uses the same limit, so the two should be
// changed together.
constexpr double kDeltaThreshold = 1e-9;

// The reservation is capped at the layout's band count, so an oversized array in a damaged file
// does not reserve memory to match. The loop still decodes each element, and fittedToLayout brings
// the list to the layout's length afterwards.
std::vector<EQBandState> decodeBands(const Json& json) {
    const Json& array = support::requireArray(json, "customEQBands");
    std::vector<EQBandState> bands;
    bands.reserve(std::min(array.size(), TenBandLayout::bandCount()));
    for (const Json& element : array) bands.push_back(EQBandState::fromJson(element));
    return EQBandState::fittedToLayout(std::move(bands));
}

// The length is not checked here; fromJson does that, because only there is it known that one flag
// per band is needed.
std::vector<bool> asBoolArray(const Json& value, std::string_view what) {
    if (!value.is_array()) throw support::JsonError(std::string(what) + ": expected an array");
    std::vector<bool> flags;
    for (const Json& element : value) flags.push_back(support::asBool(element, what));
    return flags;
}

// Rows kept in order, each cut to ten entries, non-finite entries read as 0.
std::vector<std::vector<double>> asDeltaRows(const Json& value, std::string_view what) {
    if (!value.is_array()) throw support::JsonError(std::string(what) + ": expected an array");
    std::vector<std::vector<double>> rows;
    rows.reserve(value.size());
    for (const Json& row : value) {
        if (!row.is_array()) throw support::JsonError(std::string(what) + ": expected an array of arrays");
        std::vector<double> deltas;
        for (const Json& entry : row) {
            // The type is checked before the length, so a text in twelfth place still rejects the
            // whole value although a number there would merely be dropped.
            if (!entry.is_number()) throw support::JsonError(std::string(what) + ": expected numbers");
            if (deltas.size() < TenBandLayout::bandCount()) {
                double delta = entry.get<double>();
                deltas.push_back(std::isfinite(delta) ? delta : 0.0);
            }
        }
        rows.push_back(std::move(deltas));
    }
    return rows;
}

// Written as "not equal to zero" so that NaN counts as an entry. The tweaks are then handed to the
// writer, which reports the number that is not finite, instead of being left out as if they were
// default.
bool hasNonZeroEntry(const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double value) { return !(value == 0.0); });
}

// One entry above the limit in any row is enough, and toJson then writes all rows. With rows {0}
// and {0.5} the first is kept too, since a row's position is its channel number.
bool hasSignificantDelta(const std::vector<std::vector<double>>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const std::vector<double>& row) {
        return std::any_of(row.begin(), row.end(), [](double delta) { return std::fabs(delta) > kDeltaThreshold; });
    });
}

// Callers spell out T, which lets a plain literal such as "Stereo" convert to the string type.
// Both arguments are taken by value, so the chosen one can be moved out.
template <class T>
T valueOr(std::optional<T> value, T fallback) {
    return value ? std::move(*value) : std::move(fallback);
}

}  // namespace

// Inside the parentheses a name means the parameter, outside them the member. The strings pass
// through the UTF-8 helpers, because JSON text has to be valid UTF-8 when the route is saved. The
// remaining fields keep the defaults given in the header.
AppRoute::AppRoute(support::Uuid id, std::string bundleID, std::string displayName,
                   std::optional<std::string> targetOutputDeviceID,
                   std::optional<std::uint64_t> targetOutputStreamIndex)
    : id(id),
      bundleID(support::validUtf8(bundleID)),
      displayName(support::validUtf8(displayName)),
      targetOutputDeviceID(support::optionalValidUtf8(targetOutputDeviceID)),
      targetOutputStreamIndex(targetOutputStreamIndex) {}

// The route starts with a real id and empty names, since there is no default constructor, and is
// then filled key by key. A strict key that fails throws out of the function, so the caller gets a
// complete route or none. The lenient keys are read through support::lenient and leave their
// default standing when they cannot be used.
AppRoute AppRoute::fromJson(const nlohmann::json& json) {
    support::requireObject(json, "route");
    AppRoute route(support::requireUuid(json, "id"), "", "", std::nullopt, std::nullopt);
    route.kind = support::optionalRawValue<RouteKind>(json, "kind").value_or(RouteKind::appTap);
    route.bundleID = support::requireString(json, "bundleID");
    route.displayName = support::requireString(json, "displayName");
    route.targetOutputDeviceID = support::optionalString(json, "targetOutputDeviceID");
    route.targetOutputStreamIndex = support::optionalUInt64(json, "targetOutputStreamIndex");
    route.gainDb = support::requireDouble(json, "gainDb");
    route.isMuted = support::requireBool(json, "isMuted");
    route.customEQBands = decodeBands(json);
    route.customEQBypassed = support::requireBool(json, "customEQBypassed");
    route.outputTrimDb = support::requireDouble(json, "outputTrimDb");
    route.correctionProfileID = support::optionalString(json, "correctionProfileID");
    route.correctionProfileSnapshot = support::lenient(json, "correctionProfileSnapshot",
                                                       [](const Json& v) { return HeadphoneProfile::fromJson(v); });
    route.correctionBypassed = support::requireBool(json, "correctionBypassed");
    route.selectedGenre = support::requireRawValue<GenrePreset>(json, "selectedGenre");
    route.health = support::optionalRawValue<RouteHealth>(json, "health").value_or(RouteHealth::idle);

    // An unusable count becomes 2 and the result is then clamped: 0 gives 1, 6 stays 6 and 500
    // gives 64.
    auto channelCount = support::lenient(json, "effectiveOutputChannelCount", [](const Json& v) {
        return support::asInt64(v, "effectiveOutputChannelCount");
    });
    route.effectiveOutputChannelCount =
        std::clamp<std::int64_t>(channelCount.value_or(2), minOutputChannelCount, maxOutputChannelCount);
    route.effectiveOutputLayoutDescription = valueOr<std::string>(
        support::lenient(json, "effectiveOutputLayoutDescription",
                         [](const Json& v) { return support::asString(v, "effectiveOutputLayoutDescription"); }),
        "Stereo");
    route.lastCaptureMode = support::lenient(json, "lastCaptureMode", [](const Json& v) {
                                return support::asRawValue<RouteCaptureMode>(v, "lastCaptureMode");
                            }).value_or(RouteCaptureMode::stereoFallback);
    route.importedProfileName = support::optionalString(json, "importedProfileName");
    route.importedParametricFilters = valueOr<std::vector<ParametricFilterSpec>>(
        support::lenient(json, "importedParametricFilters",
                         [](const Json& v) { return ParametricFilterSpec::arrayFromJson(v); }),
        {});
    route.importedParametricPreampDb = support::lenient(json, "importedParametricPreampDb", [](const Json& v) {
                                           return support::asDouble(v, "importedParametricPreampDb");
                                       }).value_or(0.0);
    route.activationMode = support::lenient(json, "activationMode", [](const Json& v) {
                               return support::asRawValue<RouteActivationMode>(v, "activationMode");
                           }).value_or(RouteActivationMode::off);
    route.aiTuneScope = support::lenient(
        json, "aiTuneScope", [](const Json& v) { return support::asRawValue<RecommendationScope>(v, "aiTuneScope"); });

    auto tweaks = support::lenient(json, "aiTuneTweaksDb",
                                   [](const Json& v) { return support::asDoubleArray(v, "aiTuneTweaksDb"); });
    // Position is the band number, so a list of nine or eleven cannot be matched to bands and is
    // dropped whole. The ten zeros from the header then stay, and the locks below follow the same
    // rule. Both lists therefore have one entry per band after decoding.
    if (tweaks && tweaks->size() == TenBandLayout::bandCount()) route.aiTuneTweaksDb = std::move(*tweaks);
    auto locks = support::lenient(json, "aiLockedBands", [](const Json& v) { return asBoolArray(v, "aiLockedBands"); });
    if (locks && locks->size() == TenBandLayout::bandCount()) route.aiLockedBands = std::move(*locks);

    route.aiGenrePreference = support::lenient(json, "aiGenrePreference", [](const Json& v) {
        return support::asRawValue<GenrePreset>(v, "aiGenrePreference");
    });
    route.channelEQDeltasDb = valueOr<std::vector<std::vector<double>>>(
        support::lenient(json, "channelEQDeltasDb", [](const Json& v) { return asDeltaRows(v, "channelEQDeltasDb"); }),
        {});
    return route;
}

// The ordered JSON object keeps keys in the order they are inserted, so the order of these
// statements is the key order in the output. Moving one changes the saved text though not its
// meaning.
nlohmann::ordered_json AppRoute::toJson() const {
    OrderedJson json = OrderedJson::object();
    json["id"] = id.toString();
    json["kind"] = std::string(rawValue(kind));
    json["bundleID"] = bundleID;
    json["displayName"] = displayName;
    support::putOptionalString(json, "targetOutputDeviceID", targetOutputDeviceID);
    // An empty optional writes no key at all rather than a null, and fromJson reads the missing
    // key back as empty.
    if (targetOutputStreamIndex) json["targetOutputStreamIndex"] = *targetOutputStreamIndex;
    support::putDouble(json, "gainDb", gainDb);
    json["isMuted"] = isMuted;
    OrderedJson bands = OrderedJson::array();
    for (const auto& band : customEQBands) bands.push_back(band.toJson());
    json["customEQBands"] = std::move(bands);
    json["customEQBypassed"] = customEQBypassed;
    support::putDouble(json, "outputTrimDb", outputTrimDb);
    support::putOptionalString(json, "correctionProfileID", correctionProfileID);
    if (correctionProfileSnapshot) json["correctionProfileSnapshot"] = correctionProfileSnapshot->toJson();
    json["correctionBypassed"] = correctionBypassed;
    json["selectedGenre"] = std::string(rawValue(selectedGenre));
    json["health"] = std::string(rawValue(health));
    json["effectiveOutputChannelCount"] = effectiveOutputChannelCount;
    json["effectiveOutputLayoutDescription"] = effectiveOutputLayoutDescription;
    json["lastCaptureMode"] = std::string(rawValue(lastCaptureMode));
    support::putOptionalString(json, "importedProfileName", importedProfileName);
    // The preamp goes with the filters: both keys are written or neither, and a missing preamp
    // reads back as 0.0.
    if (!importedParametricFilters.empty()) {
        json["importedParametricFilters"] = ParametricFilterSpec::arrayToJson(importedParametricFilters);
        support::putDouble(json, "importedParametricPreampDb", importedParametricPreampDb);
    }
    json["activationMode"] = std::string(rawValue(activationMode));
    if (aiTuneScope) json["aiTuneScope"] = std::string(rawValue(*aiTuneScope));
    // Ten zeros are what fromJson assumes when the key is missing, so leaving them out loses
    // nothing. The same holds for locks that are all false.
    if (hasNonZeroEntry(aiTuneTweaksDb)) support::putDoubleArray(json, "aiTuneTweaksDb", aiTuneTweaksDb);
    if (std::find(aiLockedBands.begin(), aiLockedBands.end(), true) != aiLockedBands.end()) {
        json["aiLockedBands"] = aiLockedBands;
    }
    if (aiGenrePreference) json["aiGenrePreference"] = std::string(rawValue(*aiGenrePreference));
    if (hasSignificantDelta(channelEQDeltasDb)) {
        OrderedJson rows = OrderedJson::array();
        for (const auto& row : channelEQDeltasDb) {
            OrderedJson entries = OrderedJson::array();
            // Small deltas are written as they are, not rounded to zero: the limit decides about
            // the whole table, not about single entries.
            for (double delta : row) entries.push_back(support::finiteForWriting(delta, "channelEQDeltasDb"));
            rows.push_back(std::move(entries));
        }
        json["channelEQDeltasDb"] = std::move(rows);
    }
    return json;
}

}  // namespace sorvane
