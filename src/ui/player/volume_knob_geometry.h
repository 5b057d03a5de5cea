// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The volume knob's arithmetic: what it shows for a gain of 0 … 1.5 and the gains its drags and
// steps produce.
namespace sorvane {

struct VolumeKnobGeometry {
    static constexpr double maximum = 1.5;
    // Gain per point of vertical drag (120 points move the gain by 1.0).
    static constexpr double dragPointsPerUnit = 120;
    static constexpr double step = 0.05;

    // 0 at silence, 1 at the maximum.
    static double fraction(double value);
    // The gain in percent as the deck's help text counts it: unity is 100, the maximum 150.
    static int percent(double value);
    // The arcs' stroke: a tenth of the smaller side, at least 3 points.
    static double lineWidth(double width, double height);
    // Clockwise from 3 o'clock: 135° at silence, 405° at the maximum.
    static double pointerAngleDegrees(double value);
    // The gain after dragging `translationY` points (negative = up) from `startValue`.
    static double dragValue(double startValue, double translationY);
    // One arrow-key or assistive step up or down from `value`.
    static double stepped(double value, bool up);
    static double clamped(double value);
};

}  // namespace sorvane
