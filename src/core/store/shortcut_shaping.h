// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a voice or automation shortcut does to a route's sound, worked out from the route's current
// state: the band gains to set, the output trim to request and the sentence that answers the user.
// The caller applies the changes in the order given.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::ShortcutShaping {

// Maps an English sentence to the user's language. Sentences with a number are handed over with
// "%1" in its place and filled in afterwards, so the number is written the same in every language.
// An empty translator keeps the English.
using Translator = std::function<std::string(const std::string& english)>;

inline constexpr const char* missingRouteAnswer = "That route doesn't exist anymore.";
inline constexpr const char* nothingToChangeAnswer = "Nothing to change — give me at least one band.";

// The sentences the plans answer with, in English; "%1" is a list of band moves or a signed number.
namespace sentences {
inline constexpr const char* done = "Done: %1";
inline constexpr const char* counterweight = "balance stick %1 as counterweight";
inline constexpr const char* keptInsideAITune = "kept inside AI Tune's window";
inline constexpr const char* liftBlockedAtCeiling =
    "wanted to lift the level to finish the cut, but it's already at the loudness ceiling";
inline constexpr const char* levelComesUp = "band hit its floor, so the level comes up %1 dB to land the cut";
inline constexpr const char* levelDrops = "band was maxed, so the level drops %1 dB to keep the boost honest";
inline constexpr const char* ceilingRefusal =
    "It's already at the loudness ceiling — turning up further would only squash the sound. Try lowering "
    "another app instead.";
inline constexpr const char* trimGenerous =
    "Trim is already generous at +%1 dB — going higher would eat all the headroom.";
inline constexpr const char* easingUp = "Easing the level up.";
inline constexpr const char* easingDown = "Easing the level down.";
inline constexpr const char* trimAtFloor = "Trim is already at its floor.";
}  // namespace sentences

inline constexpr double minStepDb = 2.0;
inline constexpr double maxStepDb = 4.0;
inline constexpr double loudnessStepDb = 2.0;
inline constexpr double minTrimDb = -12.0;
inline constexpr double maxTrimDb = 6.0;
// An output peak (linear, 1 = full scale) from which the level is not raised any further.
inline constexpr double loudnessCeilingPeak = 0.98;
// A net lift of at least this much pulls the balance band down by half of it.
inline constexpr double counterweightThresholdDb = 2.0;
inline constexpr int balanceBand = 4;

struct RouteState {
    std::vector<double> bandGainsDb;
    // The trim a pending trim glide is heading for, else the record's trim.
    double currentTrimDb = 0.0;
    bool aiTuneOn = false;
    // The render chain's output peak; none while the route has no chain.
    std::optional<double> outputPeak;
};

struct BandChange {
    enum class Kind {
        handSet,       // set at once and fold into the band habit
        aiTweak,       // hand to AI Tune as the requested gain, which keeps it as a tweak
        counterweight  // set at once, nothing learned
    };
    Kind kind = Kind::handSet;
    int band = 0;
    double gainDb = 0.0;
    friend bool operator==(const BandChange&, const BandChange&) = default;
};

struct Plan {
    std::vector<BandChange> bandChanges{};
    std::optional<double> trimDb{};
    std::string answer{};
};

// Nudges each named band (index → requested change in dB, sign = direction) by 2…4 dB to a whole-dB
// target. With AI Tune off a band that runs past ±12 dB makes the trim move the other way, and a net
// lift of counterweightThresholdDb or more lowers the balance band (unless the request names it).
// Bands outside the route's and zero or non-finite changes are ignored.
Plan shapeBands(const RouteState& route, const std::map<int, double>& changesDb, const Translator& translate = {});

// Steps the trim by loudnessStepDb within minTrimDb…maxTrimDb, refusing to go louder at the loudness
// ceiling. A non-finite current trim changes nothing.
Plan adjustLoudness(const RouteState& route, bool up, const Translator& translate = {});

}  // namespace sorvane::ShortcutShaping
