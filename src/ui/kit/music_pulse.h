// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the beat-driven decoration: the knee curve from a band's beat level to a drive, the
// drive of a band over several routes, and what a pulse border and the window light spill draw.
#include <optional>
#include <vector>

#include "core/models/pulse_area.h"
#include "core/store/route_meter_levels.h"

namespace sorvane {

// 0 for a level at or below 0 or not a number; 0…0.35 maps onto 0…0.1 and 0.35…1 onto 0.1…1, so
// weak beats stay faint; a level above 1 counts as 1.
double driveFromBandStrength(double strength);

// The knee curve of the loudest level of `band` over every route; a route whose levels do not
// reach the band contributes 0, no routes give 0.
double bandDrive(const std::vector<RouteMeterLevels::Bands>& routes, int band);

// The halo's width, in whole steps of 4 points, for a width drive and an area's halo width.
double haloSpan(double widthDrive, double haloWidth);

struct PulseHalo {
    double span = 0;
    double innerLineWidth = 0;
    double middleLineWidth = 0;
    // Opacity of the innermost layer; the middle one has 0.69 of it, the outer one 0.375.
    double strength = 0;

    bool operator==(const PulseHalo&) const = default;
};

struct PulseBorderLook {
    double rimOpacity = 0;
    std::optional<PulseHalo> halo;

    bool operator==(const PulseBorderLook&) const = default;
};

// What the border of `area` draws for the two drives of its bands; none when nothing is drawn.
std::optional<PulseBorderLook> pulseBorderLook(PulseArea area, double brightnessDrive, double widthDrive);

// The bands whose drive lights the window's edges: the brightness bands of every area.
std::vector<int> lightSpillSourceBands();

// The opacity of the light spill's coloured edge for the routes' levels; none below 0.01 drive.
std::optional<double> lightSpillOpacity(const std::vector<RouteMeterLevels::Bands>& routes);

}  // namespace sorvane
