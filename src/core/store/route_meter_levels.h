// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display values of one route's meters: input and output levels and ten beat levels, each
// quantised to steps of 1/256, readings at or below 0.0001 shown as 0, and every beat band scaled
// into a 24 dB window under its own peak ceiling, which falls 0.05 dB per update down to -40 dB.
#include <array>
#include <cstddef>
#include <vector>

namespace sorvane {

class RouteMeterLevels {
public:
    static constexpr std::size_t bandCount = 10;
    static constexpr double quantisationStep = 1.0 / 256.0;
    static constexpr double zeroThreshold = 0.0001;
    static constexpr double beatWindowDb = 24.0;
    static constexpr double ceilingDecayDb = 0.05;
    static constexpr double ceilingFloorDb = -40.0;

    using Bands = std::array<double, bandCount>;

    // Which of the three shown values an update or reset changed.
    struct Changes {
        bool input = false;
        bool output = false;
        bool beat = false;
        bool any() const { return input || output || beat; }
    };

    // 0 at or below the zero threshold (and for NaN), else rounded to the nearest 1/256.
    static double quantise(double value);

    // `beat` holds one linear peak per band; missing bands read as silent, an empty list leaves
    // the beat levels as they are.
    Changes update(double input, double output, const std::vector<double>& beat);
    Changes reset();

    double inputLevel() const { return inputLevel_; }
    double outputLevel() const { return outputLevel_; }
    const Bands& beatLevels() const { return beatLevels_; }
    const Bands& beatCeilingsDb() const { return beatCeilingsDb_; }

private:
    double beatLevel(std::size_t band, double peak);

    double inputLevel_ = 0;
    double outputLevel_ = 0;
    Bands beatLevels_{};
    Bands beatCeilingsDb_ = filledCeilings();
    Bands scratch_{};

    static constexpr Bands filledCeilings() {
        Bands bands{};
        for (double& band : bands) band = ceilingFloorDb;
        return bands;
    }
};

}  // namespace sorvane
