// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/music_pulse.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

// Turns beat levels into what the decoration draws. A band's loudest level over the routes passes
// through a knee curve to become a drive from 0 to 1; a border look takes one drive for brightness
// and one for width, while the light spill takes the strongest brightness drive of the areas. The
// functions keep no state, and an empty optional means there is nothing to draw.
constexpr double kneeStrength = 0.35;
constexpr double kneeDrive = 0.1;
constexpr double visibleThreshold = 0.01;

}  // namespace

double driveFromBandStrength(double strength) {
    if (!(strength > 0)) return 0;
    const double s = std::min(strength, 1.0);
    if (s <= kneeStrength) return s / kneeStrength * kneeDrive;
    // The steeper part above the knee: a strength of 0.675 gives 0.1 + 0.325 * 0.9 / 0.65 = 0.55.
    return kneeDrive + (s - kneeStrength) * (1.0 - kneeDrive) / (1.0 - kneeStrength);
}

double bandDrive(const std::vector<RouteMeterLevels::Bands>& routes, int band) {
    double loudest = 0;
    for (const RouteMeterLevels::Bands& levels : routes) {
        if (band >= 0 && static_cast<std::size_t>(band) < levels.size()) {
            loudest = std::max(loudest, levels[static_cast<std::size_t>(band)]);
        }
    }
    return driveFromBandStrength(loudest);
}

double haloSpan(double widthDrive, double haloWidth) {
    // For a drive of 1 and a halo width of 20: 1.35 * 20 * 0.25 = 6.75, rounded to 7, gives a span
    // of 28.
    return std::round((widthDrive * (widthDrive * 0.55 + 0.45) + 0.35) * haloWidth * 0.25) * 4;
}

std::optional<PulseBorderLook> pulseBorderLook(PulseArea area, double brightnessDrive, double widthDrive) {
    if (!(brightnessDrive > 0)) return std::nullopt;
    // The area's minimum glow lifts a weak beat but comes after the silence check, so a silent
    // band still draws no border.
    const double glow = std::max(brightnessDrive, area.minimumGlow());
    if (!(glow > 0)) return std::nullopt;
    PulseBorderLook look;
    look.rimOpacity = (glow * 0.69 + 0.31) * 0.8;
    if (glow * 0.9 > visibleThreshold && widthDrive > visibleThreshold) {
        PulseHalo halo;
        halo.span = haloSpan(widthDrive, area.haloWidth());
        // The floors keep thin halos visible: a span of 4 would give lines of 1.2 and 2.6, which
        // become 2 and 3.
        halo.innerLineWidth = std::max(halo.span * 0.3, 2.0);
        halo.middleLineWidth = std::max(halo.span * 0.65, 3.0);
        halo.strength = glow * 0.9 * (glow * 0.55 + 0.45) * 0.8;
        look.halo = halo;
    }
    return look;
}

std::vector<int> lightSpillSourceBands() {
    std::vector<int> bands;
    for (const PulseArea area : PulseArea::allCases) bands.push_back(area.brightnessBandIndex());
    return bands;
}

std::optional<double> lightSpillOpacity(const std::vector<RouteMeterLevels::Bands>& routes) {
    double strength = 0;
    for (const int band : lightSpillSourceBands()) strength = std::max(strength, bandDrive(routes, band));
    if (strength <= visibleThreshold) return std::nullopt;
    return strength * 0.13;
}

}  // namespace sorvane
