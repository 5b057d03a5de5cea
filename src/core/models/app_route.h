// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The persisted record of one route: a captured application (or the player deck) with everything the
// user set for it and what the system last learned about its output.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/models/eq_band_state.h"
#include "core/models/genre_preset.h"
#include "core/models/headphone_profile.h"
#include "core/models/parametric_filter.h"
#include "core/models/recommendation_scope.h"
#include "core/models/route_activation_mode.h"
#include "core/models/route_capture_mode.h"
#include "core/models/route_health.h"
#include "core/models/route_kind.h"
#include "core/support/uuid.h"

namespace sorvane {

struct AppRoute {
    // Range a decoded channel count is clamped to, so a damaged file cannot size buffers without bound.
    static constexpr std::int64_t minOutputChannelCount = 1;
    static constexpr std::int64_t maxOutputChannelCount = 64;

    support::Uuid id;
    RouteKind kind = RouteKind::appTap;
    std::string bundleID;
    std::string displayName;
    std::optional<std::string> targetOutputDeviceID;
    std::optional<std::uint64_t> targetOutputStreamIndex;
    double gainDb = 0.0;
    bool isMuted = false;
    std::vector<EQBandState> customEQBands = EQBandState::defaultBands();
    bool customEQBypassed = false;
    double outputTrimDb = 0.0;
    std::optional<std::string> correctionProfileID;
    std::optional<HeadphoneProfile> correctionProfileSnapshot;
    bool correctionBypassed = false;
    GenrePreset selectedGenre = GenrePreset::flat;
    RouteHealth health = RouteHealth::idle;
    std::int64_t effectiveOutputChannelCount = 2;
    std::string effectiveOutputLayoutDescription = "Stereo";
    RouteCaptureMode lastCaptureMode = RouteCaptureMode::stereoFallback;
    std::optional<std::string> importedProfileName;
    std::vector<ParametricFilterSpec> importedParametricFilters;
    double importedParametricPreampDb = 0.0;
    RouteActivationMode activationMode = RouteActivationMode::off;
    std::optional<RecommendationScope> aiTuneScope;
    std::vector<double> aiTuneTweaksDb = std::vector<double>(TenBandLayout::bandCount(), 0.0);
    std::vector<bool> aiLockedBands = std::vector<bool>(TenBandLayout::bandCount(), false);
    std::vector<std::vector<double>> channelEQDeltasDb;
    std::optional<GenrePreset> aiGenrePreference;

    AppRoute(support::Uuid id, std::string bundleID, std::string displayName,
             std::optional<std::string> targetOutputDeviceID, std::optional<std::uint64_t> targetOutputStreamIndex);

    // Strict keys fail with support::JsonError; lenient keys take their defaults. Band arrays come back
    // with ten entries, the channel count within min…maxOutputChannelCount, delta rows of at most ten
    // finite entries.
    static AppRoute fromJson(const nlohmann::json& json);
    // Canonical key order; optional and default-valued later keys are omitted. Throws
    // support::JsonError when a number is not finite.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const AppRoute&, const AppRoute&) = default;
};

}  // namespace sorvane
