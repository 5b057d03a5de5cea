// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three places of the interface that carry a beat-driven pulse border, the beat bands that
// drive each, and the set of every band they show (the bands the beat meter measures).
#include <array>
#include <cstdint>
#include <set>

namespace sorvane {

class PulseArea final {
public:
    enum Value {
        window,
        correctionLane,
        toneDesk
    };

    constexpr PulseArea(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The three areas in their fixed order.
    static constexpr std::array<Value, 3> allCases{window, correctionLane, toneDesk};

    // Band indices count the ten EQ bands from 0 (31 Hz) to 9 (16 kHz).
    int brightnessBandIndex() const;
    int widthBandIndex() const;
    // The glow an area keeps while its brightness band carries any energy.
    double minimumGlow() const;
    // The halo width at full width drive, in points, before scaling.
    double haloWidth() const;

    // The union of every area's brightness and width band: {0, 1, 4, 6, 7}.
    static const std::set<std::int64_t>& displayedBandIndices();

private:
    Value value_;
};

}  // namespace sorvane
