#pragma once
// Asks the on-device language model to polish the rule engine's ten gains by at most 1.5 dB per
// band; the answer is parsed strictly and made safe before it is returned. Any failure gives none.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/analysis/on_device_language_model.h"

namespace sorvane {

class AppleIntelligenceRefiner {
 public:
  AppleIntelligenceRefiner() = delete;

  struct Refinement {
    std::vector<double> deltas;  // dB, one per baseline band
    std::string note;
    friend bool operator==(const Refinement&, const Refinement&) = default;
  };

  // Runs `fire` once after `seconds` on the main thread unless cancelled first.
  using Timer = std::function<OnDeviceLanguageModel::Cancel(double seconds, std::function<void()> fire)>;

  static constexpr double requestTimeLimitSeconds = 10.0;

  // The fixed instructions of every session: 17 lines joined by line feeds.
  static const std::string& instructions();

  // "DELTAS:" then exactly ten numbers (pieces between commas, bars or line feeds that are not
  // numbers are skipped), optionally "NOTE:" and a sentence; both markers case-sensitive.
  static std::optional<Refinement> parseAnswer(std::string_view answer);

  // A timer on the main thread's event loop.
  static Timer mainThreadTimer();

 private:
  // Asks `model` and gives its answer, or nothing when the time limit passes first; the request
  // is then cancelled before `answer` runs.
  static void respondWithTimeout(const OnDeviceLanguageModel& model, const std::string& prompt,
                                 double seconds, const Timer& timer, OnDeviceLanguageModel::Answer answer);
};

}  // namespace sorvane
