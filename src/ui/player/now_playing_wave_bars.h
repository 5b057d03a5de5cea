// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic of the now-playing wave: thirty bars whose heights ripple with the player route's
// output level, graded in colour from platinum at the left to steel at the right.
#include <QColor>
#include <QRectF>

namespace sorvane {

struct NowPlayingWaveBars {
    static constexpr int count = 30;

    struct Bar {
        QRectF rect;
        double cornerRadius = 0;
        double opacity = 0;
    };

    // The drive of the bars: 0 while not playing, else the level to the power 0.45, at most 1.
    static double drive(double outputLevel, bool isPlaying);
    // Bar `index` on a strip of `width` × `height` at `timeSeconds` with drive `drive`.
    static Bar bar(int index, double width, double height, double drive, double timeSeconds);
    // Entry `index` of the colour grade.
    static QColor tint(int index);
    // Linear blend of the red, green and blue of `a` and `b`; opaque.
    static QColor lerp(const QColor& a, const QColor& b, double t);
};

}  // namespace sorvane
