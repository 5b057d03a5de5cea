// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's hand edit of one band while AI Tune runs: the band is set to the wanted gain at once,
// and the offset from the recommendation is kept as the band's tweak, so AI Tune keeps following
// the song around the user's choice.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/app_route.h"
#include "core/recommendation/band_recommendation.h"

namespace sorvane {

struct AITweak {
    std::size_t band = 0;     // position in aiTuneTweaksDb
    double tweakDb = 0.0;     // the new entry of aiTuneTweaksDb
    std::int64_t bandID = 0;  // the band to set, without glide
    double gainDb = 0.0;      // the wanted gain within ±12 dB

    // None (the edit is ignored) while AI Tune is off, for a band outside the tweaks or the
    // recommendations, or for a wanted gain that is not a number.
    static std::optional<AITweak> make(const AppRoute& route, double requestedGainDb, std::int64_t band,
                                       const std::vector<BandRecommendation>& recommendations);

    friend bool operator==(const AITweak&, const AITweak&) = default;
};

}  // namespace sorvane
