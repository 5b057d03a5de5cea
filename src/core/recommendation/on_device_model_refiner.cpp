// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/on_device_model_refiner.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/models/ten_band_layout.h"
#include "core/recommendation/recommendation_rule_engine.h"
#include "core/support/number_format.h"

namespace sorvane {
namespace {

// Turns engine gains into a prompt, sends it to a language model under a time limit, and reduces
// the reply to deltas the engine's limits allow. refine starts the request through
// respondWithTimeout, where the reply and the timer share one race state. The reply then goes
// through refinementFromAnswer: parse, sanitize, drop boosts on hot bands, and pull the total back
// within the cap. That order matters, because dropping boosts can unbalance a total that was
// within the cap. Failures along this path end as an empty optional in the caller's completion.
constexpr std::size_t kBandCount = 10;
// Matches the 0.5 dB grid that sanitizeRefinement rounds to, so stepping a delta by this amount
// keeps it on the grid and lands exactly on zero.
constexpr double kStepDb = 0.5;
// A band whose song prominence and headphone deviation together reach this already runs hot.
constexpr double kHotBandDb = 9.0;

// printf("%+.1f") without the locale: always a sign, one decimal, a point.
std::string signedOneDecimal(double value) {
    // A negative number brings its own minus from formatFixed, so only the plus has to be added: 2
    // becomes "+2.0".
    std::string text = support::formatFixed(value, 1);
    return text.starts_with('-') ? text : "+" + text;
}

// A null list means the values are unknown as a whole; a list that is too short gives "n/a" just
// for the bands it lacks.
std::string optionalValue(const std::vector<double>* values, std::size_t index) {
    return values && index < values->size() ? signedOneDecimal((*values)[index]) : "n/a";
}

// The highest value the refined gain of `band` may reach.
double ceilingDb(std::size_t band) {
    // These ceilings repeat the ones in sanitizeRefinement and in the prompt's rule 4, so a change
    // has to be made in all three places.
    if (band == 3) return 4.0;
    if (band == 8 || band == 9) return 6.0;
    return 10.0;
}

// Rounding to 0.5 dB steps can carry the sum past the total cap (six bands of +0.25 become +3.0),
// and the hot-band ban can too: step the largest deltas on the side of the excess back toward
// zero until the sum is within the cap again, never lifting a band over its ceiling.
void keepTotalWithinCap(std::vector<double>& deltas, const std::vector<BandRecommendation>& baseline) {
    // Six deltas of +0.5 total +3.0; with a cap of 1.5, three passes set the first three to zero
    // and leave +1.5. Half-dB values add up exactly in binary, so the comparison needs no
    // tolerance.
    const double cap = RecommendationRuleEngine::refinementCapDb;
    for (;;) {
        double total = 0;
        for (const double delta : deltas) total += delta;
        if (std::abs(total) <= cap) return;
        const double side = total > 0 ? 1.0 : -1.0;
        std::optional<std::size_t> largest;
        for (std::size_t i = 0; i < deltas.size(); ++i) {
            // Only deltas with the sign of the excess may shrink; touching the others would push
            // the total further out.
            if (deltas[i] * side <= 0) continue;
            // Shrinking a cut raises the band, so a cut is left alone when half a dB less of it
            // would pass the ceiling. This reads the baseline by the same index, so both lists
            // must have the same length.
            if (side < 0 && baseline[i].gainDb + deltas[i] + kStepDb > ceilingDb(i)) continue;
            // The strict comparison lets the lowest band win a tie, which keeps the result
            // deterministic.
            if (!largest || std::abs(deltas[i]) > std::abs(deltas[*largest])) largest = i;
        }
        // Reached only with a negative total, when no cut has room to shrink. The ceilings then
        // win over the total cap, and returning here prevents an endless loop.
        if (!largest) return;
        deltas[*largest] -= side * kStepDb;
    }
}

// The result is a view into the caller's text and lives no longer than that text. Input made up
// only of blanks gives an empty view.
std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<double> numbersIn(std::string_view text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    // The comparison includes the end position, so text ending in a separator yields one last
    // empty piece, which is then skipped.
    while (start <= text.size()) {
        const auto end = text.find_first_of(",|\n", start);
        const std::string_view piece =
            trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), " \t");
        double value = 0;
        // A piece that does not parse is dropped without a placeholder: "0.5, x | 1" gives two
        // numbers, and the count check in parseAnswer decides whether enough remain.
        if (!piece.empty() && support::parseDouble(std::string(piece), value)) numbers.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return numbers;
}

}  // namespace

// The text is built once and shared by reference. Its numeric limits and the DELTAS and NOTE
// markers are duplicated in the code that handles the answer, so wording and parsing have to
// change together.
const std::string& OnDeviceModelRefiner::instructions() {
    static const std::string text =
        "You are a mastering assistant refining the output of Zephra's deterministic 10-band EQ engine. The engine's "
        "curve is presumed CORRECT \u2014 it was computed from real spectral analysis of the playing audio, the "
        "headphone's measured correction profile, and the listener's taste. Your job is polish, never redesign.\n"
        "\n"
        "HARD RULES \u2014 violating any of these makes your entire answer discarded:\n"
        "1. Propose at most \u00B11.5 dB of adjustment per band. Prefer 0. Adjust a band only when the provided "
        "evidence shows a clear cross-band inconsistency the rule engine's per-band view could miss (e.g. two adjacent "
        "boosts that sum into a shelf the song doesn't support).\n"
        "2. Band order is fixed: 31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 Hz. Always exactly ten values.\n"
        "3. Band 5 of 10 (500 Hz) is a normal band: adjust it in either direction when the evidence supports it, "
        "within the same caps as every other band.\n"
        "4. Respect every cap on the refined value: 250 Hz never above +4 (mud); 8 kHz and 16 kHz never above +6 "
        "(sibilance); no band above +10; nothing outside \u00B112.\n"
        "5. Preserve balance: your ten deltas must sum to roughly zero (within \u00B11.5 dB total). If you raise "
        "something, lower something else.\n"
        "6. Never cut the 1 kHz or 2 kHz bands below 0 when the spectral data shows them prominent \u2014 voices live "
        "there.\n"
        "7. Use 0.5 dB steps only.\n"
        "8. Never propose a positive delta on a band whose song prominence PLUS headphone deviation totals +9 dB or "
        "more \u2014 that setup already over-delivers the band (heavy 808 bass on bass-heavy cans, dense reverb "
        "energy) and any added gain drives the output saturator into audible distortion. On such bands prefer 0 or a "
        "small cut. A band that is hot in the song but under-delivered by the headphone is fine to adjust. Be "
        "strictest on the four low bands (31\u2013250 Hz), where the waveform's amplitude actually lives.\n"
        "9. When in doubt, return all zeros. A refinement that does nothing is a perfectly good answer; a refinement "
        "that breaks the mix is not.\n"
        "\n"
        "ANSWER FORMAT \u2014 exactly this, nothing else:\n"
        "DELTAS: d1, d2, d3, d4, d5, d6, d7, d8, d9, d10 NOTE: one short sentence.\n"
        "Example of a valid do-nothing answer:\n"
        "DELTAS: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 NOTE: no change needed.";
    return text;
}

std::optional<OnDeviceModelRefiner::Refinement> OnDeviceModelRefiner::parseAnswer(std::string_view answer) {
    constexpr std::string_view deltasMarker = "DELTAS:";
    constexpr std::string_view noteMarker = "NOTE:";
    // Anything before the first marker is ignored, so a chatty introduction does not spoil the
    // answer.
    const auto deltasAt = answer.find(deltasMarker);
    if (deltasAt == std::string_view::npos) return std::nullopt;
    const std::string_view tail = answer.substr(deltasAt + deltasMarker.size());

    const auto noteAt = tail.find(noteMarker);
    // Without a note marker the position is npos and the whole tail is read as numbers. With one,
    // digits inside the note cannot be counted as deltas.
    const std::string_view numbersPart = tail.substr(0, noteAt);
    std::string note;
    if (noteAt != std::string_view::npos) {
        note = std::string(trimmed(tail.substr(noteAt + noteMarker.size()), " \t\n\r\v\f"));
    }

    Refinement refinement{numbersIn(numbersPart), std::move(note)};
    // Deltas are matched to bands by position, so nine or eleven numbers cannot be assigned
    // reliably and the answer is rejected as a whole.
    if (refinement.deltas.size() != kBandCount) return std::nullopt;
    return refinement;
}

void OnDeviceModelRefiner::refine(const Context& context, Completion done, const OnDeviceLanguageModel& model,
                                  const Timer& timer) {
    // The first test guards against calling an empty std::function, which would throw. In this
    // branch done runs before refine returns.
    if (!model.isAvailable || !model.isAvailable()) {
        done(std::nullopt);
        return;
    }
    // The context is copied into the callback because the answer may arrive after the caller's
    // object is gone.
    respondWithTimeout(model, promptText(context), requestTimeLimitSeconds, timer,
                       [context, done = std::move(done)](std::optional<std::string> answer) {
                           done(refinementFromAnswer(context, answer));
                       });
}

std::string OnDeviceModelRefiner::promptText(const Context& context) {
    std::vector<std::string> lines;
    lines.push_back(std::string("Scope: ") +
                    (context.scope == RecommendationScope::song ? "live song analysis" : "listening-taste profile"));
    if (context.genreLabel) lines.push_back("Genre context: " + *context.genreLabel);
    lines.push_back(
        "Per band [frequency | engine gain dB | song prominence dB | headphone deviation dB | engine rationale]:");
    // Points into the optional's own vector to avoid a copy; null makes optionalValue print "n/a"
    // for the whole column.
    const std::vector<double>* prominence = context.prominenceDb ? &*context.prominenceDb : nullptr;
    for (std::size_t i = 0; i < context.baseline.size(); ++i) {
        // A baseline longer than the band layout still gets its rows, with 0 as the frequency.
        const double frequency =
            i < TenBandLayout::centerFrequenciesHz.size() ? TenBandLayout::centerFrequenciesHz[i] : 0;
        lines.push_back(support::formatFixed(frequency, 0) + " Hz | " + signedOneDecimal(context.baseline[i].gainDb) +
                        " | " + optionalValue(prominence, i) + " | " + optionalValue(&context.headphoneDeviationDb, i) +
                        " | " + context.baseline[i].rationale);
    }
    lines.push_back("Propose your ten deltas now. Remember: prefer zeros.");

    // The scope line is added unconditionally, so front() has an element to return even with an
    // empty baseline.
    std::string text = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) text += "\n" + lines[i];
    return text;
}

std::optional<OnDeviceModelRefiner::Refinement>
OnDeviceModelRefiner::refinementFromAnswer(const Context& context, const std::optional<std::string>& answer) {
    if (!answer) return std::nullopt;
    auto parsed = parseAnswer(*answer);
    if (!parsed) return std::nullopt;

    // From here on there is one delta per baseline band, on the half-dB grid, whatever numbers the
    // model sent.
    std::vector<double> deltas = RecommendationRuleEngine::sanitizeRefinement(parsed->deltas, context.baseline);
    if (context.prominenceDb) {
        const std::vector<double>& prominence = *context.prominenceDb;
        for (std::size_t i = 0; i < deltas.size() && i < prominence.size(); ++i) {
            const double deviation = i < context.headphoneDeviationDb.size() ? context.headphoneDeviationDb[i] : 0.0;
            // Prominence 6 and deviation 3 reach 9, so a +0.5 on that band becomes 0 while a cut
            // stays. Without prominence data this ban is skipped.
            if (prominence[i] + deviation >= kHotBandDb && deltas[i] > 0) deltas[i] = 0;
        }
    }
    // Must follow the ban: +1, -1, -1 totals -1, but losing the +1 leaves -2, beyond a cap of 1.5,
    // and one cut is then eased to -0.5.
    keepTotalWithinCap(deltas, context.baseline);
    // An all-zero result would change nothing, so it is reported as no refinement and its note is
    // dropped.
    if (std::all_of(deltas.begin(), deltas.end(), [](double delta) { return delta == 0; })) return std::nullopt;
    return Refinement{std::move(deltas), std::move(parsed->note)};
}

void OnDeviceModelRefiner::respondWithTimeout(const OnDeviceLanguageModel& model, const std::string& prompt,
                                              double seconds, const Timer& timer,
                                              OnDeviceLanguageModel::Answer answer) {
    // Whichever of the answer and the time limit comes first decides; the other is cancelled.
    struct Race {
        // Set before any cancel or answer is called, so a callback that re-enters finds the race
        // closed and the answer runs once.
        bool decided = false;
        OnDeviceLanguageModel::Cancel cancelRequest;
        OnDeviceLanguageModel::Cancel cancelTimer;
        OnDeviceLanguageModel::Answer answer;
    };
    // Both callbacks hold a share of this state, which keeps it alive after the function returns
    // and until they are released.
    auto race = std::make_shared<Race>();
    race->answer = std::move(answer);

    // The timer starts before the request, so time spent inside respond counts toward the limit.
    race->cancelTimer = timer(seconds, [race] {
        if (race->decided) return;
        race->decided = true;
        if (race->cancelRequest) race->cancelRequest();
        // Clearing the function releases whatever it captured, which may include this race state.
        race->cancelRequest = nullptr;
        race->answer(std::nullopt);
    });
    // A timer that fires at once has already delivered the empty answer, so no request is started.
    if (race->decided) return;
    auto cancelRequest = model.respond(instructions(), prompt, [race](std::optional<std::string> text) {
        if (race->decided) return;
        race->decided = true;
        if (race->cancelTimer) race->cancelTimer();
        race->cancelTimer = nullptr;
        race->cancelRequest = nullptr;
        race->answer(std::move(text));
    });
    // A model may answer inside respond, as the platform default does. The race is then decided
    // and the late cancel function is simply dropped.
    if (!race->decided) race->cancelRequest = std::move(cancelRequest);
}

}  // namespace sorvane
