#pragma once
// What a voice or automation shortcut does to a route's sound, worked out from the route's current
// state: the band gains to set, the output trim to request and the sentence that answers the user.
// The caller applies the changes in the order given.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::ShortcutShaping {

inline constexpr const char* missingRouteAnswer = "That route doesn't exist anymore.";
inline constexpr const char* nothingToChangeAnswer = "Nothing to change — give me at least one band.";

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
Plan shapeBands(const RouteState& route, const std::map<int, double>& changesDb);

// Steps the trim by loudnessStepDb within minTrimDb…maxTrimDb, refusing to go louder at the loudness
// ceiling. A non-finite current trim changes nothing.
Plan adjustLoudness(const RouteState& route, bool up);

}  // namespace sorvane::ShortcutShaping
