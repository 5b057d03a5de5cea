// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/pulse_area.h"

namespace sorvane {

namespace {

// Keeps the bands and glow figures of each pulse area in one table, which the accessors look up by
// the area's value. displayedBandIndices() is built from those accessors, so a band changed in the
// table reaches the displayed set as well.
struct AreaBands {
    int brightness;
    int width;
    double minimumGlow;
    double haloWidth;
};

AreaBands bandsOf(PulseArea::Value area) {
    switch (area) {
        case PulseArea::window:
            return {0, 1, 0.0, 60.0};
        case PulseArea::correctionLane:
            return {4, 4, 0.12, 30.0};
        case PulseArea::toneDesk:
            return {6, 7, 0.0, 30.0};
    }
    // A value outside the enumerators gets the same figures as the window.
    return {0, 1, 0.0, 60.0};
}

}  // namespace

int PulseArea::brightnessBandIndex() const {
    return bandsOf(value_).brightness;
}

int PulseArea::widthBandIndex() const {
    return bandsOf(value_).width;
}

double PulseArea::minimumGlow() const {
    return bandsOf(value_).minimumGlow;
}

double PulseArea::haloWidth() const {
    return bandsOf(value_).haloWidth;
}

const std::set<std::int64_t>& PulseArea::displayedBandIndices() {
    // Built once, on the first call, and shared afterwards. The set drops repeats: the correction
    // lane gives band 4 twice, so six inserts leave five entries.
    static const std::set<std::int64_t> bands = [] {
        std::set<std::int64_t> all;
        for (const PulseArea area : allCases) {
            all.insert(area.brightnessBandIndex());
            all.insert(area.widthBandIndex());
        }
        return all;
    }();
    return bands;
}

}  // namespace sorvane
