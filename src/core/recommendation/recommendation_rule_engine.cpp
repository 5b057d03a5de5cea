// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/recommendation_rule_engine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/recommendation/genre_preset_targets.h"
#include "core/support/number_format.h"

namespace sorvane {
namespace {

// Computes a gain and a written rationale for ten bands from song prominence, headphone deviation
// and listening taste. recommend first pads the inputs to ten finite values, then gives each band
// a starting gain from the song layer, a remembered curve or the taste layer. Genre lean,
// smoothing, hard caps, the boost budget and rounding follow in that order, all editing the same
// gains and appending to the same reasons. The order counts, since later steps limit what earlier
// ones added. Separately, sanitizeRefinement bounds proposed changes to a finished baseline.
constexpr int bands = 10;
constexpr double sliderLimitDb = 12.0;
// Limits the sum of the positive gains alone; cuts do not buy extra boost.
constexpr double boostBudgetDb = 28.0;
// Neighbouring bands may differ by this much before smoothing moves them.
constexpr double smoothingStepDb = 6.0;
// Both headphone thresholds are inclusive, so a deviation strictly between -2.5 and +2.5 is
// neither compensated nor eased off.
constexpr double weakHeadphoneDb = -2.5;
constexpr double hotHeadphoneDb = 2.5;
constexpr double prominentDb = 3.0;

using Gains = std::array<double, bands>;
using Reasons = std::array<std::vector<std::string>, bands>;

std::string fmt(double value) {
    return support::formatFixed(value, 1);
}

// Applied before values reach comparisons and clamps, where a NaN would fail the tests and slip
// through.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// The ten-value view of a per-band list: extra values ignored, missing and non-finite ones 0.
Gains padded(const std::vector<double>& values) {
    Gains view{};
    for (std::size_t i = 0; i < view.size() && i < values.size(); ++i) view[i] = finiteOrZero(values[i]);
    return view;
}

template <std::size_t N>
bool contains(const std::array<int, N>& set, int band) {
    return std::find(set.begin(), set.end(), band) != set.end();
}

// A band without reasons still gets a text, so the rationale is not blank.
std::string joined(const std::vector<std::string>& reasons) {
    if (reasons.empty()) return "neutral — no rule fired";
    std::string text = reasons.front();
    for (std::size_t i = 1; i < reasons.size(); ++i) text += "; " + reasons[i];
    return text;
}

std::string userBiasReason(const std::string& name, double bias) {
    // Only a positive bias needs a sign added; fmt already writes the minus.
    return "P1: your usual preference at " + name + " (" + (bias > 0 ? "+" : "") + fmt(bias) + ")";
}

// Everything the steps after the first layer read, in its ten-value view.
struct View {
    std::optional<Gains> prominence;  // present only when confident
    Gains deviation;
    Gains curve;
    double confidence;
};

void applyGenreLean(Gains& gains, Reasons& why, const RecommendationInput& input, const View& view,
                    RecommendationScope scope) {
    // The lean belongs to song scope and is scaled by taste confidence, so zero confidence leaves
    // nothing to add.
    if (scope != RecommendationScope::song || !(view.confidence > 0)) return;
    const auto& lean = signatureLeanDb(input.taste.dominantPreset);
    if (std::all_of(lean.begin(), lean.end(), [](double value) { return value == 0; })) return;
    const std::string label = input.taste.dominantGenre.value_or(std::string(displayName(input.taste.dominantPreset)));
    for (int band = 0; band < bands; ++band) {
        if (!(lean[band] > 0)) continue;
        // While the song is unknown, prominence counts as 0, so the band is treated as neutral and
        // only the headphone can make it hot.
        const double p = view.prominence ? (*view.prominence)[band] : 0.0;
        if (p + view.deviation[band] >= 9) continue;
        // With confidence 0.8, lean 3, curve 2 and neutral prominence, 2.4 minus 0.8 leaves 1.6.
        // Together with the 0.8 from the song layer the band gets 2.4, so the taste curve is not
        // counted twice.
        double amount = view.confidence * lean[band];
        // A neutral band already received half of the taste curve from the song layer.
        if (p > -3 && p < 3 && view.curve[band] > 0) amount -= 0.5 * view.confidence * view.curve[band];
        // Drops amounts too small to matter, including those the subtraction made negative.
        if (amount >= 0.5) {
            gains[band] += amount;
            why[band].push_back("GN1: " + label + " leans on " + RecommendationRuleEngine::bandName(band) + " → +" +
                                fmt(amount) + " genre lean");
        }
    }
}

void applySmoothing(Gains& gains, Reasons& why) {
    // One pass from low to high, where a pair starts from what the previous pair left: 0, 10, 0
    // becomes 2, 8, 0 and then 2, 7, 1.
    for (int band = 0; band + 1 < bands; ++band) {
        const double step = gains[band + 1] - gains[band];
        if (std::abs(step) <= smoothingStepDb) continue;
        // Each side takes half of the excess, so a step of 10 moves both bands by 2 and ends at
        // exactly 6. copysign makes the same lines work for rising and falling steps.
        const double move = std::copysign((std::abs(step) - smoothingStepDb) * 0.5, step);
        gains[band] += move;
        gains[band + 1] -= move;
        // The reason is noted on the upper band only, although both gains move.
        auto& next = why[band + 1];
        if (next.empty() || !next.back().starts_with("G5")) {
            next.push_back("G5: smoothed toward " + RecommendationRuleEngine::bandName(band));
        }
    }
}

void applyHardCaps(Gains& gains, Reasons& why, const View& view, RecommendationScope scope) {
    constexpr int lowMidBand = 3;
    if (gains[lowMidBand] > 4) {
        gains[lowMidBand] = 4;
        why[lowMidBand].push_back("G1: capped at +4.0 — 250 Hz boosts turn muddy fast");
    }

    for (const int band : RecommendationRuleEngine::sibilanceBandIndexes) {
        const bool hot = view.prominence && (*view.prominence)[band] >= prominentDb;
        // Heat in both song and headphone forces at least a 3 dB cut; a deeper cut from an earlier
        // step is kept. Either one alone leaves just the +6 cap.
        if (scope == RecommendationScope::song && hot && view.deviation[band] >= hotHeadphoneDb) {
            if (gains[band] > -3) {
                gains[band] = -3;
                why[band].push_back("G2: song and headphone are both hot at " +
                                    RecommendationRuleEngine::bandName(band) + " → cut to protect against harshness");
            }
        } else if (gains[band] > 6) {
            gains[band] = 6;
            why[band].push_back("G2: treble boost capped at +6.0");
        }
    }

    // These limits need trusted song data. Taste scope, or a song still warming up, uses the
    // headphone-only limit in the else branch.
    if (scope == RecommendationScope::song && view.prominence) {
        for (const int band : RecommendationRuleEngine::vocalBandIndexes) {
            // Undoes a cut but adds no boost, so a prominent vocal band ends at 0 or above at this
            // point.
            if ((*view.prominence)[band] >= prominentDb && gains[band] < 0) {
                gains[band] = 0;
                why[band].push_back("G3: vocal band is present in this song — cut lifted to 0");
            }
        }
        for (int band = 0; band < bands; ++band) {
            if (!(gains[band] > 0)) continue;
            const double combined = (*view.prominence)[band] + view.deviation[band];
            const double ceiling = contains(RecommendationRuleEngine::lowBandIndexes, band) ? 9.0 : 12.0;
            // A low band with prominence 4 and deviation 2 has 9 - 6 = 3 dB left, so a gain of 5
            // becomes 3. At or beyond the ceiling the allowance is 0 and the boost disappears.
            const double allowed = std::max(ceiling - combined, 0.0);
            if (gains[band] > allowed) {
                gains[band] = allowed;
                why[band].push_back("G8: " + RecommendationRuleEngine::bandName(band) + " already runs +" +
                                    fmt(combined) + " dB on this setup — boost limited to +" + fmt(allowed));
            }
        }
    } else {
        for (int band = 0; band < bands; ++band) {
            const double deviation = view.deviation[band];
            // Only boosts on bands the headphone already lifts are limited here. A deviation of 5
            // outside the low bands leaves room for 7 dB.
            if (!(gains[band] > 0) || !(deviation > 0)) continue;
            const double ceiling = contains(RecommendationRuleEngine::lowBandIndexes, band) ? 9.0 : 12.0;
            const double allowed = std::max(ceiling - deviation, 0.0);
            if (gains[band] > allowed) {
                gains[band] = allowed;
                why[band].push_back("G8: your headphone already runs " + RecommendationRuleEngine::bandName(band) +
                                    " +" + fmt(deviation) + " dB hot — boost limited to +" + fmt(allowed));
            }
        }
    }
}

void applyBoostBudget(Gains& gains, Reasons& why) {
    double boost = 0;
    for (const double gain : gains) boost += std::max(gain, 0.0);
    if (!(boost > boostBudgetDb)) return;
    // Boosts totalling 35 give a scale of 0.8, so +10 becomes +8. Scaling keeps their proportions
    // and can only lower them, so the caps set before still hold.
    const double scale = boostBudgetDb / boost;
    for (int band = 0; band < bands; ++band) {
        if (!(gains[band] > 0)) continue;
        gains[band] *= scale;
        why[band].push_back("G4: scaled down — total boost budget");
    }
}

// Whole dB within the slider range; a value that is not a number (only possible from overflowing
// inputs) becomes 0 so the result is always usable.
double finalGain(double gain) {
    // Must come first, because NaN fails both range comparisons and would pass through std::round
    // unchanged.
    if (std::isnan(gain)) return 0.0;
    if (gain <= -sliderLimitDb) return -sliderLimitDb;
    if (gain > sliderLimitDb) return sliderLimitDb;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. The fixed caps of 4 and 6
    // are whole numbers, so rounding cannot lift a gain past them.
    return std::round(gain);
}

void applyGuardRules(Gains& gains, Reasons& why, const View& view, RecommendationScope scope) {
    // Smoothing runs before the caps because it can raise a capped band: 4 beside 12 becomes 5 and
    // 11, and the 250 Hz cap then restores 4.
    applySmoothing(gains, why);
    applyHardCaps(gains, why, view, scope);
    applyBoostBudget(gains, why);
    for (double& gain : gains) gain = finalGain(gain);
}

}  // namespace

// The rules are tried from top to bottom and the first match returns, so their order is part of
// the logic. Taste, user bias and headphone compensation apply only to a band that none of the
// earlier rules claims.
RecommendationRuleEngine::LayerResult RecommendationRuleEngine::songLayerGain(int band, double p, double d,
                                                                              double tasteGain, double userBias) {
    const std::string name = bandName(band);
    const double combined = p + d;
    // Fades boosts as the combined level nears 12: full strength up to 9, half at 10.5, nothing at
    // 12.
    const double headroom = std::clamp((12 - combined) / 3, 0.0, 1.0);
    if (combined >= 12) {
        // The cut starts at 1 dB when the combined level is 12, is 2.5 at 14 and stays at 4 from
        // 16 on.
        return {-std::min(0.75 * (combined - 12) + 1, 4.0),
                {"S0: " + name + " is over-delivered on this setup (song " + fmt(p) + ", headphone " + fmt(d) + " = +" +
                 fmt(combined) + " combined) → dampened"}};
    }
    if (p >= prominentDb && d <= weakHeadphoneDb) {
        // A deviation of -2.5 asks for 7 dB and -5 reaches the limit of 10. With prominence 13 and
        // deviation -2.5 the headroom is one half, so 3.5 remains.
        return {std::min(4 - 1.2 * d, 10.0) * headroom,
                {"S1: " + name + " is prominent in this song and your headphone under-delivers it (" + fmt(d) +
                 " dB) → strong boost" + (headroom < 1 ? " (tempered — the track is already hot here)" : "")}};
    }
    if (p >= prominentDb && d < hotHeadphoneDb) {
        // Prominence 8 with deviation 2 combines to 10, leaving two thirds of the headroom, so the
        // 3 dB boost becomes 2.
        return {(p >= 6 ? 3.0 : 2.0) * headroom,
                {"S2: " + name + " is prominent in this song → light boost" + (headroom < 1 ? " (tempered)" : "")}};
    }
    // The two rules above took the lower deviations, so the headphone is at +2.5 or more here.
    if (p >= prominentDb) {
        return {-1.0,
                {"S3: " + name + " is prominent but your headphone already over-delivers it (+" + fmt(d) +
                 " dB) → slight cut"}};
    }
    // Has to precede the -3 test, which would also match these values and give the milder cut.
    if (p <= -7) {
        const bool weak = d <= weakHeadphoneDb;
        return {weak ? -2.0 : -4.0,
                {"S6: " + name + " is nearly absent in this song → cut" +
                 (weak ? " (softened — headphone is weak here too)" : "")}};
    }
    if (p <= -3) return {-3.0, {"S5: " + name + " is not prominent in this song → −3"}};

    // Only prominence strictly between -3 and 3 gets here. Taste gain 4, bias 1 and deviation -3
    // add up to 2 + 1 + 2.4 = 5.4.
    LayerResult result{0.5 * tasteGain, {}};
    if (tasteGain != 0) result.reasons.push_back("S4: song is neutral at " + name + " → half-weight taste curve");
    if (std::abs(userBias) >= 0.5) {
        result.gainDb += userBias;
        result.reasons.push_back(userBiasReason(name, userBias));
    }
    if (d <= weakHeadphoneDb) {
        // The compensation tops out at 4 dB from a deviation of -5; easing off below tops out at 3
        // dB from +5.
        result.gainDb += std::min(-0.8 * d, 4.0);
        result.reasons.push_back("H1: headphone under-delivers " + name + " (" + fmt(d) + " dB) → compensate");
    }
    if (d >= hotHeadphoneDb) {
        result.gainDb -= std::min(0.6 * d, 3.0);
        result.reasons.push_back("H2: headphone over-delivers " + name + " (+" + fmt(d) + " dB) → ease off");
    }
    return result;
}

// Serves taste scope and song bands with neither trusted prominence nor a remembered value.
// Without song evidence the taste curve counts in full and headphone correction is stronger than
// in the song layer.
RecommendationRuleEngine::LayerResult RecommendationRuleEngine::tasteLayerGain(int band, double d, double tasteGain,
                                                                               const ListeningTaste& taste,
                                                                               double userBias) {
    const std::string name = bandName(band);
    LayerResult result{tasteGain, {}};
    if (std::abs(userBias) >= 0.5) {
        result.gainDb += userBias;
        result.reasons.push_back(userBiasReason(name, userBias));
    }
    // Affects the explanation only; the taste gain is already included even when no dominant genre
    // is known.
    if (tasteGain != 0 && taste.dominantGenre) {
        std::string label = *taste.dominantGenre;
        if (taste.dominantArtist) label += " · " + *taste.dominantArtist;
        result.reasons.push_back("T1: your listening leans " + label + " → " +
                                 std::string(displayName(taste.dominantPreset)) + " curve at " + name);
    }
    if (d <= weakHeadphoneDb) {
        result.gainDb += std::min(-d, 6.0);
        result.reasons.push_back("H1: headphone under-delivers " + name + " (" + fmt(d) + " dB) → compensate");
    }
    if (d >= hotHeadphoneDb) {
        // Taste gain 4 with deviation 3 gives 4 - 2.4 = 1.6; the reduction stops at 4 dB from a
        // deviation of 5.
        result.gainDb -= std::min(0.8 * d, 4.0);
        result.reasons.push_back("H2: headphone over-delivers " + name + " (+" + fmt(d) + " dB) → ease off");
    }
    return result;
}

std::vector<BandRecommendation> RecommendationRuleEngine::recommend(const RecommendationInput& input,
                                                                    RecommendationScope scope) {
    // Prominence that is present but not yet confident is treated as absent throughout, so
    // half-measured values cannot trigger song rules.
    const bool confident = input.prominenceDb && input.prominenceConfident;
    const View view{confident ? std::optional(padded(*input.prominenceDb)) : std::nullopt,
                    padded(input.headphone.deviationDb), padded(input.taste.effectiveCurve()),
                    finiteOrZero(input.taste.confidence)};
    const Gains bias = padded(input.userBiasDb);

    Gains gains{};
    Reasons why;
    for (int band = 0; band < bands; ++band) {
        // Confidence scales the taste curve before either layer sees it, so at zero confidence the
        // curve contributes nothing.
        const double tasteGain = view.confidence * view.curve[band];
        LayerResult first;
        if (scope == RecommendationScope::taste) {
            first = tasteLayerGain(band, view.deviation[band], tasteGain, input.taste, bias[band]);
        } else if (view.prominence) {
            first = songLayerGain(band, (*view.prominence)[band], view.deviation[band], tasteGain, bias[band]);
        } else {
            const auto& learned = input.learnedWarmupCurveDb;
            // A remembered curve replaces taste, user bias and headphone compensation for its
            // bands. If it is shorter than ten values, the remaining bands fall back to the taste
            // layer.
            if (learned && static_cast<std::size_t>(band) < learned->size()) {
                first.gainDb = finiteOrZero((*learned)[band]);
                first.reasons.push_back(
                    "L1: " + input.learnedWarmupProvenance.value_or("remembered fit for this headphone and genre"));
            } else {
                first = tasteLayerGain(band, view.deviation[band], tasteGain, input.taste, bias[band]);
            }
            // Added after the layer's own reasons, whichever fallback was used.
            first.reasons.push_back("song analysis warming up");
        }
        gains[band] = first.gainDb;
        why[band] = std::move(first.reasons);
    }

    // Runs before the guards so that the added boost is smoothed, capped and counted in the
    // budget.
    applyGenreLean(gains, why, input, view, scope);
    applyGuardRules(gains, why, view, scope);

    std::vector<BandRecommendation> results;
    results.reserve(bands);
    // Results are stored in band order, which sanitizeRefinement relies on when it picks limits by
    // index.
    for (int band = 0; band < bands; ++band) results.push_back({band, gains[band], joined(why[band])});
    return results;
}

std::string RecommendationRuleEngine::bandName(int band) {
    static constexpr std::array<const char*, bands> names{
        "sub-bass (31 Hz)",   "bass (62 Hz)",     "upper bass (125 Hz)", "low mids (250 Hz)",  "mids (500 Hz)",
        "upper mids (1 kHz)", "presence (2 kHz)", "definition (4 kHz)",  "brilliance (8 kHz)", "air (16 kHz)"};
    // Names go by zero-based index; a number outside the range gets a generic label instead of
    // reading past the array.
    if (band >= 0 && band < bands) return names[static_cast<std::size_t>(band)];
    return "band " + std::to_string(band);
}

double RecommendationRuleEngine::clampToSliderRange(double gainDb) {
    // NaN is handed back unchanged, unlike in finalGain, so the caller has to deal with it.
    if (std::isnan(gainDb)) return gainDb;
    return std::clamp(gainDb, -sliderLimitDb, sliderLimitDb);
}

std::vector<double> RecommendationRuleEngine::sanitizeRefinement(const std::vector<double>& deltas,
                                                                 const std::vector<BandRecommendation>& baseline) {
    // The result takes its length from the baseline: missing deltas count as 0 and surplus ones
    // are ignored.
    const std::size_t count = baseline.size();
    std::vector<double> safe(count, 0.0);
    if (count == 0) return safe;
    const auto capped = [](double delta) { return std::clamp(delta, -refinementCapDb, refinementCapDb); };
    // NaN is replaced before clamping because std::clamp would let it through.
    for (std::size_t i = 0; i < count && i < deltas.size(); ++i) safe[i] = capped(finiteOrZero(deltas[i]));

    double total = 0;
    for (const double delta : safe) total += delta;
    if (std::abs(total) > refinementCapDb) {
        const double excess = total > 0 ? total - refinementCapDb : total + refinementCapDb;
        // The excess is spread over all bands, including those at 0. With ten bands and a cap of
        // 1.5, three deltas of +1.5 total 4.5, so each band loses 0.3, leaving 1.2 and -0.3.
        // Rounding below then makes them 1.0 and -0.5.
        for (double& delta : safe) delta = capped(delta - excess / static_cast<double>(count));
    }

    for (std::size_t i = 0; i < count; ++i) {
        const double gain = finiteOrZero(baseline[i].gainDb);
        // The limits apply to the refined gain, not to the delta: band 3 at +4 with a delta of +1
        // stays at 4, so its delta becomes 0.
        double refined = gain + safe[i];
        if (refined <= -sliderLimitDb) refined = -sliderLimitDb;
        if (refined > 10) refined = 10;
        if (i == 3) refined = std::min(refined, 4.0);
        if (i == 8 || i == 9) refined = std::min(refined, 6.0);
        // The delta is capped again because a baseline above its ceiling could demand a large
        // drop: band 3 at 8 would need -4 but gets -1.5 under a 1.5 cap. Rounding comes last, so
        // the total may leave the cap again.
        safe[i] = std::round(capped(refined - gain) / 0.5) * 0.5;
    }
    return safe;
}

}  // namespace sorvane
