// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/now_playing_wave_bars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane {
namespace {

const QColor platinum = QColor::fromRgbF(0.80f, 0.83f, 0.88f);
const QColor steel = QColor::fromRgbF(0.42f, 0.50f, 0.62f);

}  // namespace

double NowPlayingWaveBars::drive(double outputLevel, bool isPlaying) {
    if (!isPlaying || !std::isfinite(outputLevel) || outputLevel <= 0) return 0;
    // An exponent below 1 lifts quiet levels so they still show: 0.1 becomes about 0.35. Levels
    // above 1 are capped.
    return std::min(std::pow(outputLevel, 0.45), 1.0);
}

NowPlayingWaveBars::Bar NowPlayingWaveBars::bar(int index, double width, double height, double drive,
                                                double timeSeconds) {
    const double slot = width / count;
    const double usable = height - 4;
    // Neighbouring bars get one of five speeds, 4.6 to 7.4 radians a second, so they don't move in
    // step.
    const double speed = 4.6 + 0.7 * (index % 5);
    const double wobble = 0.5 + 0.5 * std::sin(0.9 * index + speed * timeSeconds);
    // Runs from 0.45 at both ends to nearly 1 in the middle, which makes the strip bulge at its
    // centre.
    const double envelope = 0.45 + 0.55 * std::sin(std::numbers::pi * index / (count - 1));
    // The tallest bar is the height less 2, so it stays inside; the floor of 2 holds for silence
    // and for tiny heights.
    const double barHeight = std::max(usable * envelope * drive * wobble + 2, 2.0);
    Bar bar;
    // The side gaps of 0.28 and the width of 0.44 fill one slot. At width 300, thirty slots of 10
    // hold bars 4.4 wide.
    bar.rect = QRectF(0.28 * slot + index * slot, (height - barHeight) / 2, 0.44 * slot, barHeight);
    bar.cornerRadius = 0.22 * slot;
    bar.opacity = 0.3 + 0.55 * drive * wobble;
    return bar;
}

QColor NowPlayingWaveBars::tint(int index) {
    return lerp(platinum, steel, static_cast<double>(index) / (count - 1));
}

QColor NowPlayingWaveBars::lerp(const QColor& a, const QColor& b, double t) {
    const auto mix = [t](float from, float to) { return static_cast<float>(from + t * (to - from)); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

}  // namespace sorvane
