// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/recommendation_rule_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace sorvane {
namespace {

using Engine = RecommendationRuleEngine;
using Reasons = std::vector<std::string>;

std::vector<double> only(int band, double value, double rest = 0.0) {
    std::vector<double> values(10, rest);
    values[static_cast<std::size_t>(band)] = value;
    return values;
}

// The curve travels in the override, so the flat preset adds nothing of its own. Without a genre
// the taste layer gives no T1 reason, which is why several rationales below read as neutral
// although the gain is not zero.
ListeningTaste curveTaste(std::vector<double> curve, std::optional<std::string> genre = std::nullopt) {
    return {GenrePreset::flat, std::move(genre), std::nullopt, 1.0, std::move(curve)};
}

std::vector<double> gainsOf(const std::vector<BandRecommendation>& results) {
    std::vector<double> gains;
    for (const auto& result : results) gains.push_back(result.gainDb);
    return gains;
}

// The song's prominence picks the branch. From +3 a band is prominent (S1 to S3), unless song and
// headphone together reach 12 dB, which leads to S0. At -3 and below it is cut (S5, S6), and taste
// and bias are left out. In between it is neutral, and half the taste curve, the user's bias and a
// headphone compensation add up (S4, P1, H1, H2).
TEST(RecommendationRuleEngine, SongLayerWorkedExamples) {
    struct Case {
        int band;
        // p is the song's prominence and d the headphone's deviation, both in dB: the S0 text
        // prints 10 and 3 as "song 10.0, headphone 3.0".
        double p, d, taste, bias, gain;
        Reasons reasons;
    };
    // Worked numbers: a strong boost is 4 + 1.2 x 3 = 7.6. With a combined level of 9.4 it is
    // scaled by (12 - 9.4) / 3, so a boost fades between 9 and 12 dB. At 13 combined the cut is 1
    // + 0.75 x 1 = 1.75. A neutral band takes half its taste value, 4 giving 2, and ignores a bias
    // of 0.3, while 0.5 counts. A headphone that is 10 dB short adds 4, not 10.
    const Case cases[] = {
        {0,
         5,
         -3,
         0,
         0,
         7.6,
         {"S1: sub-bass (31 Hz) is prominent in this song and your headphone under-delivers it (-3.0 dB) → strong "
          "boost"}},
        {1,
         12,
         -2.6,
         0,
         0,
         std::min(4 + 1.2 * 2.6, 10.0) * ((12 - 9.4) / 3),
         {"S1: bass (62 Hz) is prominent in this song and your headphone under-delivers it (-2.6 dB) → strong boost"
          " (tempered — the track is already hot here)"}},
        {2,
         10,
         3,
         0,
         0,
         -1.75,
         {"S0: upper bass (125 Hz) is over-delivered on this setup (song 10.0, headphone 3.0 = +13.0 combined) → "
          "dampened"}},
        {3, 6, 0, 0, 0, 3, {"S2: low mids (250 Hz) is prominent in this song → light boost"}},
        {4, 10, 0, 0, 0, 3.0 * (2.0 / 3.0), {"S2: mids (500 Hz) is prominent in this song → light boost (tempered)"}},
        {5,
         4,
         3,
         0,
         0,
         -1,
         {"S3: upper mids (1 kHz) is prominent but your headphone already over-delivers it (+3.0 dB) → slight cut"}},
        {6,
         -8,
         -3,
         0,
         0,
         -2,
         {"S6: presence (2 kHz) is nearly absent in this song → cut (softened — headphone is weak here too)"}},
        {7, -7, 0, 0, 0, -4, {"S6: definition (4 kHz) is nearly absent in this song → cut"}},
        {8, -3, 0, 5, 2, -3, {"S5: brilliance (8 kHz) is not prominent in this song → −3"}},
        {9, 0, 0, 4, 0.3, 2, {"S4: song is neutral at air (16 kHz) → half-weight taste curve"}},
        {0,
         2.9,
         5,
         0,
         -1,
         -1 - 3,
         {"P1: your usual preference at sub-bass (31 Hz) (-1.0)",
          "H2: headphone over-delivers sub-bass (31 Hz) (+5.0 dB) → ease off"}},
        {1,
         -2.9,
         -10,
         2,
         0.5,
         1 + 0.5 + 4,
         {"S4: song is neutral at bass (62 Hz) → half-weight taste curve",
          "P1: your usual preference at bass (62 Hz) (+0.5)",
          "H1: headphone under-delivers bass (62 Hz) (-10.0 dB) → compensate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reasons.front());
        const auto result = Engine::songLayerGain(c.band, c.p, c.d, c.taste, c.bias);
        // This layer returns gains unrounded, such as 7.6; whole numbers appear in the results of
        // recommend().
        EXPECT_NEAR(result.gainDb, c.gain, 1e-12);
        EXPECT_EQ(result.reasons, c.reasons);
    }
}

TEST(RecommendationRuleEngine, TasteLayerWorkedExamples) {
    const ListeningTaste hipHop{GenrePreset::hipHop, "Hip-Hop/Rap", "Some Artist", 0.5, std::nullopt};
    // -1 from the bias, 3 from the curve and 4 for the weak headphone make 6. The curve value
    // passed in is used as it is, not halved as in the song layer.
    const auto strong = Engine::tasteLayerGain(0, -4, 3, hipHop, -1);
    EXPECT_EQ(strong.gainDb, 6);
    EXPECT_EQ(strong.reasons,
              (Reasons{"P1: your usual preference at sub-bass (31 Hz) (-1.0)",
                       "T1: your listening leans Hip-Hop/Rap · Some Artist → Hip-Hop curve at sub-bass (31 Hz)",
                       "H1: headphone under-delivers sub-bass (31 Hz) (-4.0 dB) → compensate"}));
    // The bias of 0.4 is too small to count and gives no reason. A headphone running 10 dB hot
    // takes off 4, so 1 becomes -3.
    const auto hot = Engine::tasteLayerGain(9, 10, 1, ListeningTaste::none(), 0.4);
    EXPECT_EQ(hot.gainDb, 1 - 4);
    EXPECT_EQ(hot.reasons, (Reasons{"H2: headphone over-delivers air (16 kHz) (+10.0 dB) → ease off"}));
}

TEST(RecommendationRuleEngine, RecommendWorkedExamples) {
    struct Case {
        const char* what;
        RecommendationInput input;
        RecommendationScope scope;
        int band;
        double gain;
        std::string rationale;
    };
    // Band 0 gets 7.6 from S1. Song and headphone sum to 5 - 3 = +2, and G8 allows 9 - 2 = 7, so
    // the boost is limited to +7.
    RecommendationInput combined;
    combined.prominenceDb = std::vector<double>{5, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    combined.prominenceConfident = true;
    combined.headphone.deviationDb = only(0, -3);

    RecommendationInput warmingUp;
    RecommendationInput learned;
    // Five values: bands 5 to 9 have no learned gain and must fall back to the taste layer, as
    // band 7 does. The 2.4 is rounded to 2.
    learned.learnedWarmupCurveDb = std::vector<double>{2.4, -1, 0, 0, 0};
    learned.learnedWarmupProvenance = "your last session";
    // Copied before the prominence and taste are set below, so this input holds the learned curve
    // alone.
    RecommendationInput unlabelledLearned = learned;
    unlabelledLearned.learnedWarmupProvenance.reset();
    learned.prominenceDb = only(0, 9);  // not confident: ignored
    learned.taste = curveTaste(only(7, 2), "Jazz");

    RecommendationInput steep;
    // A step of 8 dB between neighbours is too steep. G5 splits the 2 dB excess, so 8 and 0 become
    // 7 and 1; the note goes to the second band of the pair.
    steep.taste = curveTaste(only(0, 8));
    RecommendationInput budget;
    // Ten boosts of 3.5 dB make 35 in total, over the budget, and G4 scales them down to 3 apiece.
    // Rounding alone would have given 4.
    budget.taste = curveTaste(std::vector<double>(10, 3.5));
    RecommendationInput muddy;
    muddy.taste = curveTaste(only(3, 6));
    RecommendationInput airy;
    // 9 against 0 is first smoothed to 7.5 and then capped at 6, so both reasons appear in that
    // order.
    airy.taste = curveTaste(only(9, 9));
    RecommendationInput harsh;
    harsh.prominenceDb = only(8, 4);
    harsh.prominenceConfident = true;
    harsh.headphone.deviationDb = only(8, 3);
    RecommendationInput vocal;
    // Both this input and the harsh one start from the S3 cut of -1. In the treble G2 deepens it
    // to -3, while in the vocal band G3 lifts it to 0.
    vocal.prominenceDb = only(5, 3);
    vocal.prominenceConfident = true;
    vocal.headphone.deviationDb = only(5, 3);
    RecommendationInput hotHeadphone;
    hotHeadphone.headphone.deviationDb = only(0, 5);
    // Whatever H2 and smoothing leave of the 12, G8 allows no more than 9 - 5 = 4.
    hotHeadphone.taste = curveTaste(only(0, 12));
    RecommendationInput lean;
    lean.prominenceDb = std::vector<double>(10, 0.0);
    lean.prominenceConfident = true;
    // Hip-hop at band 5 has a target of 1 and a lean of 1: half the target gives 0.5, and GN1 adds
    // the 0.5 still missing from the lean. At band 0 half of 6 already equals the lean of 3, so
    // GN1 stays silent.
    lean.taste = {GenrePreset::hipHop, std::nullopt, std::nullopt, 1.0, std::nullopt};

    const Case cases[] = {
        {"G8 combined", combined, RecommendationScope::song, 0, 7,
         "S1: sub-bass (31 Hz) is prominent in this song and your headphone under-delivers it (-3.0 dB) → strong "
         "boost; "
         "G8: sub-bass (31 Hz) already runs +2.0 dB on this setup — boost limited to +7.0"},
        {"untouched band", combined, RecommendationScope::song, 4, 0, "neutral — no rule fired"},
        {"warming up", warmingUp, RecommendationScope::song, 3, 0, "song analysis warming up"},
        {"learned curve", learned, RecommendationScope::song, 0, 2, "L1: your last session; song analysis warming up"},
        {"learned curve without provenance", unlabelledLearned, RecommendationScope::song, 1, -1,
         "L1: remembered fit for this headphone and genre; song analysis warming up"},
        {"short learned curve", learned, RecommendationScope::song, 7, 2,
         "T1: your listening leans Jazz → Flat curve at definition (4 kHz); song analysis warming up"},
        {"G5 first band", steep, RecommendationScope::taste, 0, 7, "neutral — no rule fired"},
        {"G5 second band", steep, RecommendationScope::taste, 1, 1, "G5: smoothed toward sub-bass (31 Hz)"},
        {"G4", budget, RecommendationScope::taste, 6, 3, "G4: scaled down — total boost budget"},
        {"G1", muddy, RecommendationScope::taste, 3, 4, "G1: capped at +4.0 — 250 Hz boosts turn muddy fast"},
        {"G2 taste", airy, RecommendationScope::taste, 9, 6,
         "G5: smoothed toward brilliance (8 kHz); G2: treble boost capped at +6.0"},
        {"G2 song", harsh, RecommendationScope::song, 8, -3,
         "S3: brilliance (8 kHz) is prominent but your headphone already over-delivers it (+3.0 dB) → slight cut; "
         "G2: song and headphone are both hot at brilliance (8 kHz) → cut to protect against harshness"},
        {"G3", vocal, RecommendationScope::song, 5, 0,
         "S3: upper mids (1 kHz) is prominent but your headphone already over-delivers it (+3.0 dB) → slight cut; "
         "G3: vocal band is present in this song — cut lifted to 0"},
        {"G8 headphone", hotHeadphone, RecommendationScope::taste, 0, 4,
         "H2: headphone over-delivers sub-bass (31 Hz) (+5.0 dB) → ease off; "
         "G8: your headphone already runs sub-bass (31 Hz) +5.0 dB hot — boost limited to +4.0"},
        {"GN1", lean, RecommendationScope::song, 5, 1,
         "S4: song is neutral at upper mids (1 kHz) → half-weight taste curve; "
         "GN1: Hip-Hop leans on upper mids (1 kHz) → +0.5 genre lean"},
        {"GN1 cancelled by the taste curve", lean, RecommendationScope::song, 0, 3,
         "S4: song is neutral at sub-bass (31 Hz) → half-weight taste curve"},
        {"no GN1 in taste scope", lean, RecommendationScope::taste, 5, 1, "neutral — no rule fired"},
    };
    for (const auto& c : cases) {
        const auto results = Engine::recommend(c.input, c.scope);
        ASSERT_EQ(results.size(), 10u) << c.what;
        EXPECT_EQ(results[static_cast<std::size_t>(c.band)].bandIndex, c.band) << c.what;
        EXPECT_EQ(results[static_cast<std::size_t>(c.band)].gainDb, c.gain) << c.what;
        EXPECT_EQ(results[static_cast<std::size_t>(c.band)].rationale, c.rationale) << c.what;
    }
    EXPECT_EQ(gainsOf(Engine::recommend(budget, RecommendationScope::taste)), std::vector<double>(10, 3.0));
}

TEST(RecommendationRuleEngine, SanitizesModelRefinements) {
    std::vector<BandRecommendation> zero;
    for (int band = 0; band < 10; ++band) zero.push_back({band, 0.0, ""});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Bands without a proposed delta count as 0 but still share in the balancing: the mean of 0.45
    // is taken from all ten, which pushes them to -0.5 after rounding.
    EXPECT_EQ(Engine::sanitizeRefinement({1.5, 1.5, 1.5}, zero),
              (std::vector<double>{1.0, 1.0, 1.0, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5}));

    auto baseline = zero;
    baseline[3].gainDb = 3.5;
    baseline[8].gainDb = 5.5;
    baseline[0].gainDb = -11.5;
    baseline[1].gainDb = 9.8;
    // Limits apply to baseline plus delta: -11.5 - 1.5 stops at -12 and leaves -0.5, 3.5 + 1.5
    // stops at 4, and 5.5 + 1 stops at 6. A NaN becomes 0, and so does the missing tenth value;
    // 0.2 rounds to 0 in steps of 0.5.
    EXPECT_EQ(Engine::sanitizeRefinement({-1.5, 0.2, nan, 1.5, 0, 0, 0, 0, 1.0}, baseline),
              (std::vector<double>{-0.5, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0}));
    // The result has the length of the baseline, not of the proposal, and an infinite delta
    // becomes 0 instead of the largest allowed step.
    EXPECT_EQ(Engine::sanitizeRefinement({std::numeric_limits<double>::infinity(), 0.7}, {{0, 0, ""}, {1, 0, ""}}),
              (std::vector<double>{0.0, 0.5}));
    EXPECT_TRUE(Engine::sanitizeRefinement({1.0}, {}).empty());
}

TEST(RecommendationRuleEngine, NamesBandsAndClampsToTheSlider) {
    EXPECT_EQ(Engine::bandName(0), "sub-bass (31 Hz)");
    EXPECT_EQ(Engine::bandName(9), "air (16 kHz)");
    EXPECT_EQ(Engine::bandName(12), "band 12");
    EXPECT_EQ(Engine::bandName(-1), "band -1");
    EXPECT_EQ(Engine::clampToSliderRange(13), 12);
    EXPECT_EQ(Engine::clampToSliderRange(-20), -12);
    EXPECT_EQ(Engine::clampToSliderRange(-3.5), -3.5);
    // NaN passes through the clamp, so callers have to deal with it themselves.
    EXPECT_TRUE(std::isnan(Engine::clampToSliderRange(std::nan(""))));
}

TEST(RecommendationRuleEngine, AlwaysGivesTenWholeGainsWithinTheSliderRange) {
    std::mt19937 random(20261214);
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e308,
                               -1e308,
                               0.0};
    const auto number = [&]() {
        // About one value in eight is NaN, infinite, huge or zero; the rest lie between -30 and
        // 30, well beyond the slider range.
        if (random() % 8 == 0) return specials[random() % std::size(specials)];
        return std::uniform_real_distribution<double>(-30, 30)(random);
    };
    const auto list = [&]() {
        // Lengths of 0 to 12 cover lists that are empty, too short and too long for ten bands.
        std::vector<double> values(random() % 13);
        for (double& value : values) value = number();
        return values;
    };
    for (int run = 0; run < 5000; ++run) {
        RecommendationInput input;
        if (random() % 4 != 0) input.prominenceDb = list();
        input.prominenceConfident = random() % 2 == 0;
        input.headphone.deviationDb = list();
        input.taste = {allGenrePresets[random() % allGenrePresets.size()], "Genre", std::nullopt, number(),
                       std::nullopt};
        if (random() % 3 == 0) input.taste.curveOverride = list();
        input.userBiasDb = list();
        if (random() % 3 == 0) input.learnedWarmupCurveDb = list();
        const auto scope = random() % 2 == 0 ? RecommendationScope::song : RecommendationScope::taste;
        const auto results = Engine::recommend(input, scope);
        ASSERT_EQ(results.size(), 10u);
        for (int band = 0; band < 10; ++band) {
            const auto& result = results[static_cast<std::size_t>(band)];
            ASSERT_EQ(result.bandIndex, band);
            // Checked first, as an infinite gain equals its own rounded value and would pass the
            // next line.
            ASSERT_TRUE(std::isfinite(result.gainDb)) << "run " << run;
            ASSERT_EQ(result.gainDb, std::round(result.gainDb)) << "run " << run;
            ASSERT_LE(std::abs(result.gainDb), 12.0) << "run " << run;
            ASSERT_FALSE(result.rationale.empty());
        }
    }
}

std::string codeOf(const std::vector<std::string>& reasons) {
    // Cuts the first reason at its colon, so "S0: upper bass" gives "S0".
    return reasons.empty() ? "" : reasons.front().substr(0, reasons.front().find(':'));
}

// Thresholds of the song layer, each met exactly and just missed: S0 from a combined 12 dB (its cut
// growing 0.75 per dB to at most 4), and the S1 boost at most +10.
TEST(RecommendationRuleEngine, SongLayerThresholds) {
    struct Case {
        const char* name;
        double p, d;
        std::string code;
        double gain;
    };
    // The S2 boost of 3 fades with (12 - combined) / 3: at 11.99 it is 0.01, and at 12 S0 takes
    // over with a cut of 1. At 15 dB that cut is 1 + 0.75 x 3 = 3.25. For the strong boost, 4 +
    // 1.2 x 5 = 10 just meets the ceiling.
    const Case cases[] = {
        {"combined 12 dB is over-delivered", 9, 3, "S0", -1},
        {"combined 11.99 dB is not", 8.99, 3, "S3", -1},
        {"song alone at 12 dB", 12, 0, "S0", -1},
        {"song alone at 11.99 dB", 11.99, 0, "S2", 3 * (0.01 / 3)},
        {"cut grows with the excess", 12, 3, "S0", -(0.75 * 3 + 1)},
        {"cut reaches 4 at 16 dB", 13, 3, "S0", -4},
        {"cut stays at 4 beyond", 20, 5, "S0", -4},
        {"strong boost below the ceiling", 3, -4, "S1", 4 + 1.2 * 4},
        {"strong boost at the ceiling", 3, -5, "S1", 10},
        {"strong boost capped at +10", 3, -6, "S1", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Engine::songLayerGain(2, c.p, c.d, 0, 0);
        EXPECT_EQ(codeOf(result.reasons), c.code);
        EXPECT_NEAR(result.gainDb, c.gain, 1e-9);
    }
}

// Thresholds of the genre lean and the guards on whole recommendations.
TEST(RecommendationRuleEngine, GuardThresholds) {
    const auto song = [](std::vector<double> prominence, std::vector<double> deviation) {
        RecommendationInput input;
        input.prominenceDb = std::move(prominence);
        input.prominenceConfident = true;
        input.headphone.deviationDb = std::move(deviation);
        return input;
    };
    const auto leaning = [&](double deviation) {
        RecommendationInput input = song(std::vector<double>(10, 0.0), only(5, deviation));
        input.taste = {GenrePreset::hipHop, std::nullopt, std::nullopt, 1.0, std::nullopt};
        return input;
    };
    const auto trebleCurve = [](double value) {
        RecommendationInput input;
        // Band 7 holds 3 so that the step up to band 8 stays below 6 dB; otherwise G5 would change
        // the treble before G2 sees it.
        input.taste = curveTaste({0, 0, 0, 0, 0, 0, 0, 3, value, value});
        return input;
    };
    RecommendationInput hotHeadphone;
    // 9 - 10 would be a negative limit; G8 stops at 0 and does not turn the boost into a cut.
    hotHeadphone.headphone.deviationDb = only(0, 10);
    hotHeadphone.taste = curveTaste(only(0, 12));

    struct Case {
        const char* name;
        RecommendationInput input;
        RecommendationScope scope;
        int band;
        double gain;
        const char* ruleSeen;  // a rule code the rationale must hold, or nullptr
        const char* ruleNotSeen;
    };
    const auto song_ = RecommendationScope::song;
    const auto taste = RecommendationScope::taste;
    // With a deviation of 9 the lean is skipped, and 0.5 - 3 = -2.5 rounds to -3. At 8.99 the
    // extra 0.5 gives -2. The G2 cut needs both a prominence of 3 and a deviation of 2.5. The
    // combined limit case sums to 12.5 - 2.5 = 10, over 9, and so ends at 0.
    const Case cases[] = {
        {"lean skipped at song + headphone 9 dB", leaning(9), song_, 5, -3, nullptr, "GN1"},
        {"lean given at 8.99 dB", leaning(8.99), song_, 5, -2, "GN1", nullptr},
        {"hot treble on a hot headphone is cut", song(only(8, 3), only(8, 2.5)), song_, 8, -3, "G2", nullptr},
        {"treble just under prominent is not", song(only(8, 2.99), only(8, 2.5)), song_, 8, -2, nullptr, "G2"},
        {"headphone just under hot is not", song(only(8, 3), only(8, 2.49)), song_, 8, 2, nullptr, "G2"},
        {"treble boost of +6 stays", trebleCurve(6), taste, 9, 6, nullptr, "G2"},
        {"treble boost above +6 is capped", trebleCurve(6.4), taste, 9, 6, "G2", nullptr},
        {"combined boost limit never below 0", song(only(0, 12.5), only(0, -2.5)), song_, 0, 0, "G8", nullptr},
        {"headphone boost limit never below 0", hotHeadphone, taste, 0, 0, "G8", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto results = Engine::recommend(c.input, c.scope);
        EXPECT_EQ(results.size(), 10u);
        // A wrong size skips the indexing below but lets the other cases run.
        if (results.size() != 10u) continue;
        const BandRecommendation& band = results[std::size_t(c.band)];
        EXPECT_EQ(band.gainDb, c.gain);
        if (c.ruleSeen) {
            // The colon is part of the search, so that a code is matched as the start of a reason
            // and not inside other text.
            EXPECT_NE(band.rationale.find(std::string(c.ruleSeen) + ":"), std::string::npos) << band.rationale;
        }
        if (c.ruleNotSeen) {
            EXPECT_EQ(band.rationale.find(std::string(c.ruleNotSeen) + ":"), std::string::npos) << band.rationale;
        }
    }
}

TEST(RecommendationRuleEngine, RefinedGainNeverExceedsTen) {
    struct Case {
        double baseline, delta, expected;
    };
    // The sum is held at 10 before rounding to 0.5: 9 + 1.5 leaves 1.0, and 9.9 leaves 0.1, which
    // rounds to 0. A baseline of 11 is pulled down to 10, so -0.5 becomes -1.0.
    const Case cases[] = {{8.5, 1.5, 1.5}, {9, 1.5, 1.0}, {9.9, 1.5, 0.0}, {10, 1.0, 0.0}, {11, -0.5, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baseline) + " + " + std::to_string(c.delta));
        std::vector<BandRecommendation> baseline{{0, c.baseline, ""}};
        EXPECT_EQ(Engine::sanitizeRefinement({c.delta}, baseline), std::vector<double>{c.expected});
    }
}

}  // namespace
}  // namespace sorvane
