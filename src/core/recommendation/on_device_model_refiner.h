// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks an on-device language model to polish the rule engine's ten gains by at most 1.5 dB per
// band; the answer is parsed strictly and made safe before it is returned. Any failure gives none.
// The model and the timer are injected; ui/analysis binds them to this platform.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/recommendation_scope.h"
#include "core/recommendation/band_recommendation.h"
#include "core/recommendation/on_device_language_model.h"

namespace sorvane {

class OnDeviceModelRefiner {
public:
    OnDeviceModelRefiner() = delete;

    struct Context {
        RecommendationScope scope = RecommendationScope::song;
        std::vector<BandRecommendation> baseline;  // band 0 first
        std::optional<std::vector<double>> prominenceDb;
        std::vector<double> headphoneDeviationDb;
        std::optional<std::string> genreLabel;
    };

    struct Refinement {
        std::vector<double> deltas;  // dB, one per baseline band
        std::string note;            // empty when the model gave none; shown as the localized "polished"
        friend bool operator==(const Refinement&, const Refinement&) = default;
    };

    using Completion = std::function<void(std::optional<Refinement>)>;

    // Runs `fire` once after `seconds` on the caller's thread unless cancelled first.
    using Timer = std::function<OnDeviceLanguageModel::Cancel(double seconds, std::function<void()> fire)>;

    static constexpr double requestTimeLimitSeconds = 10.0;

    // Asks `model` and calls `done` once with a safe, not all-zero refinement, or with nothing; the
    // request is limited to 10 seconds by `timer`.
    static void refine(const Context& context, Completion done, const OnDeviceLanguageModel& model, const Timer& timer);

    // One line per baseline band with frequency, engine gain, prominence, deviation and rationale.
    static std::string promptText(const Context& context);

    // The fixed instructions of every session: 17 lines joined by line feeds.
    static const std::string& instructions();

    // "DELTAS:" then exactly ten numbers (pieces between commas, bars or line feeds that are not
    // numbers are skipped), optionally "NOTE:" and a sentence; both markers case-sensitive. The note
    // is empty when the answer has none or only blanks.
    static std::optional<Refinement> parseAnswer(std::string_view answer);

private:
    // Parses the answer, sanitizes its deltas against the baseline, bans boosts of bands that
    // already run hot and keeps the total within the cap.
    static std::optional<Refinement> refinementFromAnswer(const Context& context,
                                                          const std::optional<std::string>& answer);
    // Asks `model` and gives its answer, or nothing when the time limit passes first; the request
    // is then cancelled before `answer` runs.
    static void respondWithTimeout(const OnDeviceLanguageModel& model, const std::string& prompt, double seconds,
                                   const Timer& timer, OnDeviceLanguageModel::Answer answer);
};

}  // namespace sorvane
