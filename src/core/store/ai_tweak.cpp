// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_tweak.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

// Turns a hand-set gain into an offset from the band's recommendation. The gain is limited before
// the offset is taken, so recommendation plus tweak gives the gain really set: 15 dB asked over a
// recommended 4 gives gain 12, tweak 8.
std::optional<AITweak> AITweak::make(const AppRoute& route, double requestedGainDb, std::int64_t band,
                                     const std::vector<BandRecommendation>& recommendations) {
    if (!route.aiTuneScope || !std::isfinite(requestedGainDb) || band < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(band);
    if (index >= route.aiTuneTweaksDb.size() || index >= recommendations.size()) return std::nullopt;
    const double gainDb = std::clamp(requestedGainDb, -12.0, 12.0);
    const std::int64_t bandID = index < route.customEQBands.size() ? route.customEQBands[index].id : band;
    return AITweak{index, gainDb - recommendations[index].gainDb, bandID, gainDb};
}

}  // namespace sorvane
