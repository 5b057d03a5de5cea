// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/shortcut_shaping.h"

#include <algorithm>
#include <cmath>

#include "core/models/ten_band_layout.h"
#include "core/recommendation/recommendation_rule_engine.h"
#include "core/support/number_format.h"

namespace sorvane::ShortcutShaping {
namespace {

// Turns a spoken-style request, either band changes or louder and quieter, into a plan of values
// plus the sentence that answers it. The route is only read; applying the plan is left to the
// caller. For band changes, a working record gathers the edits, the phrases and the amounts that
// did not fit the gain range, and the later steps for the counterweight and the trim read those
// totals, so they must run after the bands are done.
constexpr double bandFloorDb = TenBandLayout::gainRangeDb.lowerBound;
constexpr double bandCeilingDb = TenBandLayout::gainRangeDb.upperBound;

// The sentence in the user's language, with "%1" (if the translation keeps it) replaced by `argument`.
std::string say(const Translator& translate, const char* english, const std::string& argument = {}) {
    // Without a translator the English text is used as it is. Only the first "%1" is replaced, and
    // a translation lacking it simply drops the argument.
    std::string text = translate ? translate(english) : std::string(english);
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

// A whole number with its sign, as printf("%+.0f") writes it.
std::string signedWhole(double value) {
    // Testing the sign bit instead of comparing with zero keeps a plus from being put before
    // negative zero.
    return (std::signbit(value) ? "" : "+") + support::formatFixed(value, 0);
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

bool atLoudnessCeiling(const RouteState& route) {
    // A route with no peak reading counts as below the ceiling.
    return route.outputPeak && *route.outputPeak >= loudnessCeilingPeak;
}

// Running totals for one request. The translator is held by reference and must outlive this
// object. The overshoots keep the largest excess of a single band, not a sum, because one trim
// value serves the whole route.
struct Shaping {
    explicit Shaping(const Translator& translator) : translate(translator) {}
    const Translator& translate;
    Plan plan;
    std::vector<std::string> parts;
    double netChangeDb = 0.0;
    double boostOvershootDb = 0.0;
    double cutOvershootDb = 0.0;
};

void nudgeBand(Shaping& shaping, const RouteState& route, int band, double change) {
    // The caller must have checked that the band exists and that both its gain and the change are
    // finite.
    const double current = route.bandGainsDb[static_cast<std::size_t>(band)];
    // Limits the size of the change but keeps its direction, so a tiny request still moves the
    // band by the minimum step.
    const double step = std::copysign(std::clamp(std::abs(change), minStepDb, maxStepDb), change);
    // Lands on whole decibels: a gain of 1.3 with a step of 2 gives 3.3, rounded to 3.
    const double target = std::round(current + step);
    if (route.aiTuneOn) {
        shaping.plan.bandChanges.push_back({BandChange::Kind::aiTweak, band, target});
    } else {
        const double applied = std::clamp(target, bandFloorDb, bandCeilingDb);
        shaping.plan.bandChanges.push_back({BandChange::Kind::handSet, band, applied});
        // Taken from the target before clamping: one 2 dB above the ceiling records 2, while one
        // inside the range leaves the total at zero or more.
        shaping.boostOvershootDb = std::max(shaping.boostOvershootDb, target - bandCeilingDb);
        shaping.cutOvershootDb = std::max(shaping.cutOvershootDb, bandFloorDb - target);
        // Counts what the band really moved after clamping, so a boost cut short asks for less
        // counterweight.
        shaping.netChangeDb += applied - current;
    }
    shaping.parts.push_back(RecommendationRuleEngine::bandName(band) + " " + signedWhole(step));
}

void addCounterweight(Shaping& shaping, const RouteState& route) {
    if (shaping.netChangeDb < counterweightThresholdDb) return;
    if (route.bandGainsDb.size() <= static_cast<std::size_t>(balanceBand)) return;
    const double before = route.bandGainsDb[balanceBand];
    // Takes back half of the net boost in whole decibels: a net change of 5 halves to 2.5 and
    // lowers the band by 3, unless the floor stops it sooner.
    const double after = std::clamp(before - std::round(shaping.netChangeDb / 2.0), bandFloorDb, bandCeilingDb);
    // Also ends here when the band already sits at the floor or its gain is NaN.
    if (!(after < before)) return;
    shaping.plan.bandChanges.push_back({BandChange::Kind::counterweight, balanceBand, after});
    shaping.parts.push_back(say(shaping.translate, sentences::counterweight, signedWhole(after - before)));
}

// The sentence of the trim move that makes up for a band stopped at the end of its range, if any.
std::optional<std::string> moveLevel(Shaping& shaping, const RouteState& route) {
    const double delta = shaping.cutOvershootDb - shaping.boostOvershootDb;
    const double current = route.currentTrimDb;
    if (delta == 0.0 || !std::isfinite(current)) return std::nullopt;
    if (delta > 0.0) {
        if (atLoudnessCeiling(route)) {
            return say(shaping.translate, sentences::liftBlockedAtCeiling);
        }
        const double raised = std::min(current + delta, maxTrimDb);
        // With the trim already at its maximum there is no move, and so no sentence either.
        if (!(raised > current)) return std::nullopt;
        shaping.plan.trimDb = raised;
        return say(shaping.translate, sentences::levelComesUp, signedWhole(raised - current));
    }
    const double lowered = std::max(current + delta, minTrimDb);
    if (!(lowered < current)) return std::nullopt;
    shaping.plan.trimDb = lowered;
    return say(shaping.translate, sentences::levelDrops, signedWhole(lowered - current));
}

}  // namespace

Plan shapeBands(const RouteState& route, const std::map<int, double>& changesDb, const Translator& translate) {
    Shaping shaping(translate);
    const auto bandCount = static_cast<int>(route.bandGainsDb.size());
    for (const auto& [band, change] : changesDb) {
        // Unusable entries are skipped one by one so the rest of the request still goes through.
        // The range check must come before the gain is looked up below.
        if (band < 0 || band >= bandCount || change == 0.0 || !std::isfinite(change)) continue;
        if (!std::isfinite(route.bandGainsDb[static_cast<std::size_t>(band)])) continue;
        nudgeBand(shaping, route, band, change);
    }
    // A balance band the user asked to change is left to that request. With AI Tune on, the net
    // change is not tracked, so there is nothing to weigh against.
    if (!route.aiTuneOn && !changesDb.contains(balanceBand)) addCounterweight(shaping, route);
    if (shaping.parts.empty()) return {.answer = say(translate, nothingToChangeAnswer)};

    std::vector<std::string> spoken{say(translate, sentences::done, joined(shaping.parts, ", "))};
    if (route.aiTuneOn) spoken.push_back(say(translate, sentences::keptInsideAITune));
    // Called for its effect as well as its sentence, since it may set the plan's trim; the plan
    // must not be returned before it.
    if (std::optional<std::string> levelSentence = moveLevel(shaping, route)) spoken.push_back(*levelSentence);
    shaping.plan.answer = joined(spoken, " — ");
    return shaping.plan;
}

Plan adjustLoudness(const RouteState& route, bool up, const Translator& translate) {
    const double current = route.currentTrimDb;
    if (up) {
        // The peak is checked before the trim limit, so a loud route gets the refusal even when
        // its trim still has room.
        if (atLoudnessCeiling(route) || !std::isfinite(current))
            return {.answer = say(translate, sentences::ceilingRefusal)};
        if (current >= maxTrimDb) {
            // Cut toward zero for speaking, so 6.8 is said as 6.
            return {.answer = say(translate, sentences::trimGenerous, support::formatFixed(std::trunc(current), 0))};
        }
        return {.trimDb = std::min(current + loudnessStepDb, maxTrimDb), .answer = say(translate, sentences::easingUp)};
    }
    if (current <= minTrimDb || !std::isfinite(current)) return {.answer = say(translate, sentences::trimAtFloor)};
    // The last step is shortened to end exactly on the minimum. Peak level plays no part when
    // going down.
    return {.trimDb = std::max(current - loudnessStepDb, minTrimDb), .answer = say(translate, sentences::easingDown)};
}

}  // namespace sorvane::ShortcutShaping
