// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_tweak.h"

#include <gtest/gtest.h>

#include <limits>

namespace sorvane {
namespace {

// Checks how AITweak::make turns a wanted gain into an offset from the recommendation for the same
// band. The helper supplies ten equal recommendations, and a table of cases runs them against one
// route that has a tuning scope. A wanted +20 dB is first held to 12, so over a recommended 3 the
// offset is 9.
std::vector<BandRecommendation> recommendedAt(double gainDb) {
    std::vector<BandRecommendation> recommendations;
    for (int band = 0; band < 10; ++band) recommendations.push_back({band, gainDb, "rule"});
    return recommendations;
}

TEST(AITweakTest, TheWantedGainIsClampedAndKeptRelativeToTheRecommendation) {
    AppRoute route(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    route.aiTuneScope = RecommendationScope::song;
    // An identifier unlike the index shows which is which: the expected tweak carries index 2 and
    // identifier 42.
    route.customEQBands[2].id = 42;

    struct Case {
        const char* label;
        double requested;
        std::int64_t band;
        std::size_t recommendations;
        std::optional<AITweak> tweak;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"+20 on +3", 20.0, 0, 10, AITweak{0, 9.0, 0, 12.0}},
        {"-20 on +3", -20.0, 1, 10, AITweak{1, -15.0, 1, -12.0}},
        {"addressed by the band's identifier", 1.0, 2, 10, AITweak{2, -2.0, 42, 1.0}},
        {"not a number", nan, 0, 10, std::nullopt},
        {"infinite", inf, 0, 10, std::nullopt},
        {"negative band", 1.0, -1, 10, std::nullopt},
        {"band past the tweaks", 1.0, 10, 11, std::nullopt},
        {"band past the recommendations", 1.0, 5, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto recommendations = recommendedAt(3.0);
        // Cuts the list to five or pads it to eleven, so that band 5 lacks a recommendation and
        // band 10 has one.
        recommendations.resize(c.recommendations, {0, 3.0, "rule"});
        EXPECT_EQ(AITweak::make(route, c.requested, c.band, recommendations), c.tweak);
    }

    // Without a scope, even a valid gain and band give no tweak.
    route.aiTuneScope.reset();
    EXPECT_FALSE(AITweak::make(route, 1.0, 0, recommendedAt(3.0)));
}

}  // namespace
}  // namespace sorvane
