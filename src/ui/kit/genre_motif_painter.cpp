// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/genre_motif_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <numbers>

namespace sorvane {

namespace {

// Paints the line drawing of a motif, picked by the switch in paintGenreMotif() at the end. That
// function wraps the size in a Canvas and hands it with the painter to one composition, which
// builds paths from constants and fills or strokes them through the small helpers. Positions are
// mostly fractions of width and height, while shape sizes are mostly fractions of the shorter
// side, so shapes keep their proportions on a stretched canvas. Call order is stacking order, as
// later translucent shapes go over earlier ones.
constexpr double pi = std::numbers::pi;

QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

// Works on a copy, so a palette colour can be reused at many opacities. The alpha is replaced, not
// multiplied by the one the colour had.
QColor at(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

const QColor black(0, 0, 0);

// The canvas in the terms the compositions use: width, height, shorter and longer side.
struct Canvas {
    // Members are initialised in the order declared here, and m and M are computed from w and h,
    // so these two must stay first.
    double w;
    double h;
    double m;
    double M;

    explicit Canvas(QSizeF size) : w(size.width()), h(size.height()), m(std::min(w, h)), M(std::max(w, h)) {}
    // Maps fractions to canvas units: on 1000 by 500, p(0.88, 0.2) is (880, 100). Fractions
    // outside 0 to 1 give points off the canvas.
    QPointF p(double fx, double fy) const { return {fx * w, fy * h}; }
};

// The pen goes straight to strokePath(), so the painter's own pen is left alone. Square caps
// lengthen open ends by half the width, 0.35 at each end of a 0.7 line.
void stroke(QPainter& painter, const QPainterPath& path, const QColor& color, double width) {
    painter.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void strokeLine(QPainter& painter, QPointF from, QPointF to, const QColor& color, double width) {
    QPainterPath path(from);
    path.lineTo(to);
    stroke(painter, path, color, width);
}

QPainterPath circle(QPointF center, double radius) {
    QPainterPath path;
    path.addEllipse(center, radius, radius);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The stroke is centred on the outline, so its inner half lies over the fill and looks denser
// there. Filling second would tint that half instead.
void fillThenStroke(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& line, double width) {
    painter.fillPath(path, fill);
    stroke(painter, path, line, width);
}

void drawCalibration(QPainter& painter, const Canvas& c) {
    const QColor color = rgb(0.7, 0.76, 0.84);
    for (int i = 0; i <= 8; ++i) {
        // Nine lines run from 0.52 to 0.96 of the height; numbers 0, 4 and 8 are the stronger
        // ones.
        const double y = c.h * (0.52 + 0.055 * i);
        strokeLine(painter, {0, y}, {c.w, y}, at(color, i % 4 == 0 ? 0.05 : 0.028), 0.5);
    }
    const QPointF center = c.p(0.88, 0.2);
    const double r = 0.11 * c.m;
    stroke(painter, circle(center, r), at(color, 0.07), 0.7);
    stroke(painter, circle(center, 0.62 * r), at(color, 0.07), 0.7);
    // Four ticks, a quarter turn apart, straddle the outer circle from 0.82 to 1.18 of its radius.
    for (const double a : {0.0, pi / 2, pi, 3 * pi / 2}) {
        const QPointF direction(std::cos(a), std::sin(a));
        strokeLine(painter, center + 0.82 * r * direction, center + 1.18 * r * direction, at(color, 0.09), 0.7);
    }
}

void drawBeams(QPainter& painter, const Canvas& c) {
    const QColor violet = rgb(0.6, 0.44, 0.95);
    const QColor cyan = rgb(0.3, 0.8, 0.9);
    const QPointF origin(-0.02 * c.w, 1.04 * c.h);
    // The fan starts just outside the lower left corner. The far corner is at most about 1.47
    // times the longer side away, so a length of 1.5 carries the beams' ends off the canvas.
    const double length = 1.5 * c.M;
    for (int i = 0; i <= 6; ++i) {
        // Negative angles point upwards because y grows downwards. The beams go from 18° above the
        // horizontal at i = 0 to about 88° at i = 6.
        const double a = -pi * (0.1 + 0.065 * i);
        // The second edge is turned 0.006, 0.010 or 0.014 radians further, in rotation, so each
        // beam is a thin wedge that widens with distance.
        const double a2 = a - (0.006 + 0.004 * (i % 3));
        QPainterPath beam(origin);
        beam.lineTo(origin + length * QPointF(std::cos(a), std::sin(a)));
        beam.lineTo(origin + length * QPointF(std::cos(a2), std::sin(a2)));
        beam.closeSubpath();
        painter.fillPath(beam, at(i % 2 == 0 ? violet : cyan, 0.045));
    }
    // Positions are canvas fractions, but the radius is in painter units and does not grow with
    // the canvas.
    struct Spark {
        double x, y, radius;
        bool isCyan;
    };
    constexpr std::array<Spark, 6> sparks{{{0.3, 0.18, 1.6, true},
                                           {0.52, 0.1, 2.2, false},
                                           {0.66, 0.26, 1.4, true},
                                           {0.8, 0.14, 1.8, false},
                                           {0.44, 0.32, 1.2, true},
                                           {0.9, 0.34, 1.5, false}}};
    for (const Spark& spark : sparks) {
        painter.fillPath(circle(c.p(spark.x, spark.y), spark.radius), at(spark.isCyan ? cyan : violet, 0.16));
    }
}

void drawVinylTurntable(QPainter& painter, const Canvas& c, const QColor& gold, const QColor& violet,
                        const QColor& rose) {
    // The corner follows the canvas while the size follows the shorter side: on 1000 by 500 the
    // deck starts at x = 660 and is 210 wide. On a nearly square canvas it runs past the right
    // edge.
    const QRectF deck(0.66 * c.w, 0.54 * c.h, 0.42 * c.m, 0.32 * c.m);
    fillThenStroke(painter, roundedRect(deck, 0.018 * c.m), at(black, 0.13), at(gold, 0.15), 1.2);
    const QPointF center(deck.left() + 0.42 * deck.width(), deck.center().y());
    const double R = 0.125 * c.m;
    painter.fillPath(circle(center, R), at(black, 0.22));
    for (int i = 0; i <= 8; ++i) {
        const bool major = i % 3 == 0;
        // Grooves go from 0.3 to 0.98 of R, just outside the label filled next at 0.28 R. Every
        // third one, starting with the innermost, is drawn stronger and thicker.
        stroke(painter, circle(center, R * (0.3 + 0.085 * i)), at(gold, major ? 0.14 : 0.065), major ? 1.0 : 0.55);
    }
    painter.fillPath(circle(center, 0.28 * R), at(rose, 0.14));
    painter.fillPath(circle(center, 2.5), at(gold, 0.32));
    const QPointF pivot(deck.right() - 0.055 * c.m, deck.top() + 0.06 * c.m);
    painter.fillPath(circle(pivot, 0.018 * c.m), at(violet, 0.16));
    QPainterPath arm(pivot);
    // The arm leaves the pivot downwards and bends left to end at (0.3 R, -0.55 R) from the
    // platter's centre. The small rectangle filled afterwards covers that point, so moving one
    // means moving the other.
    arm.cubicTo(QPointF(pivot.x() - 0.015 * c.m, pivot.y() + 0.11 * c.m),
                QPointF(center.x() + 0.7 * R, center.y() - 0.78 * R),
                QPointF(center.x() + 0.3 * R, center.y() - 0.55 * R));
    stroke(painter, arm, at(gold, 0.22), 2.2);
    painter.fillPath(roundedRect(QRectF(center.x() + 0.22 * R, center.y() - 0.61 * R, 0.035 * c.m, 0.018 * c.m), 2),
                     at(rose, 0.2));
}

void drawVinylMixer(QPainter& painter, const Canvas& c, const QColor& gold, const QColor& violet, const QColor& rose) {
    const QRectF mixer(0.49 * c.w, 0.56 * c.h, 0.145 * c.m, 0.28 * c.m);
    fillThenStroke(painter, roundedRect(mixer, 0.014 * c.m), at(black, 0.12), at(violet, 0.16), 1.0);
    for (int j = 0; j < 3; ++j) {
        // The three columns stand at one, two and three quarters of the mixer's width.
        const double x = mixer.left() + mixer.width() * (j + 1) * 0.25;
        const bool middle = j == 1;
        for (const double knobY : {0.035, 0.068, 0.101}) {
            painter.fillPath(circle({x, mixer.top() + knobY * c.m}, 3.5), at(middle ? rose : gold, 0.18));
        }
        strokeLine(painter, {x, mixer.top() + 0.145 * c.m}, {x, mixer.bottom() - 0.045 * c.m}, at(gold, 0.12), 1.0);
        // The middle fader cap sits 0.035 m lower than its neighbours. Taking off 3, half the
        // cap's height of 6, centres it on that level, as x - 8 does for its width of 16.
        const double capY = mixer.top() + c.m * (0.17 + 0.035 * (middle ? 1 : 0)) - 3;
        painter.fillPath(roundedRect(QRectF(x - 8, capY, 16, 6), 2), at(violet, 0.19));
    }
    strokeLine(painter, {mixer.left() + 16, mixer.bottom() - 18}, {mixer.right() - 16, mixer.bottom() - 18},
               at(gold, 0.14), 1.0);
    painter.fillPath(roundedRect(QRectF(mixer.center().x() + 0.12 * mixer.width(), mixer.bottom() - 22, 20, 8), 2),
                     at(rose, 0.18));
}

void drawVinylCrown(QPainter& painter, const Canvas& c, const QColor& gold, const QColor& violet, const QColor& rose) {
    const QPointF o = c.p(0.1, 0.22);
    const double W = 0.22 * c.m;
    const double H = 0.13 * c.m;
    // Maps a box of W by H with its top left corner at o: (0, 0) is that corner and (1, 1) the
    // lower right. Values slightly outside are used for the swoosh below the base.
    auto crownPoint = [&](double fx, double fy) { return o + QPointF(fx * W, fy * H); };
    QPainterPath crown(crownPoint(0, 1));
    for (const auto& [fx, fy] : std::array<std::pair<double, double>, 6>{
             {{0.08, 0.18}, {0.35, 0.6}, {0.5, 0}, {0.68, 0.62}, {0.94, 0.2}, {1, 1}}}) {
        crown.lineTo(crownPoint(fx, fy));
    }
    // The points end at (1, 1), so closing the path draws the base back to (0, 1).
    crown.closeSubpath();
    fillThenStroke(painter, crown, at(gold, 0.055), at(gold, 0.18), 2.0);
    QPainterPath swoosh(crownPoint(-0.04, 1.1));
    swoosh.cubicTo(crownPoint(0.3, 1.24), crownPoint(0.72, 0.92), crownPoint(1.05, 1.02));
    stroke(painter, swoosh, at(rose, 0.16), 2.4);
    struct Streak {
        double x, y, length, angle;
    };
    constexpr std::array<Streak, 3> streaks{
        {{0.32, 0.17, 0.11, -0.45}, {0.4, 0.3, 0.08, 0.72}, {0.2, 0.48, 0.1, -1.05}}};
    for (std::size_t i = 0; i < streaks.size(); ++i) {
        const Streak& s = streaks[i];
        const QPointF start = c.p(s.x, s.y);
        // The length is scaled by the shorter side and the angle is in radians, so the slant stays
        // the same on any canvas shape. With m = 500 the first streak moves about 50 right and 24
        // up.
        strokeLine(painter, start, start + s.length * c.m * QPointF(std::cos(s.angle), std::sin(s.angle)),
                   at(i == 1 ? rose : violet, 0.14), 1.4);
    }
}

void drawVinyl(QPainter& painter, const Canvas& c) {
    const QColor gold = rgb(0.85, 0.74, 0.52);
    const QColor violet = rgb(0.68, 0.5, 0.86);
    const QColor rose = rgb(0.86, 0.36, 0.44);
    // The mixer cannot touch the deck: its right edge is at most 0.49 + 0.145 = 0.635 of the
    // width, while the deck starts at 0.66.
    drawVinylTurntable(painter, c, gold, violet, rose);
    drawVinylMixer(painter, c, gold, violet, rose);
    drawVinylCrown(painter, c, gold, violet, rose);
}

// Draws around a local origin at the middle of the cranium, with r as the unit. The rotation is in
// radians, positive clockwise on screen, and s scales the opacities, not the size.
void drawSkull(QPainter& painter, QPointF center, double r, double rotation, double s) {
    const QColor color = rgb(0.62, 0.64, 0.7);
    painter.save();
    painter.translate(center);
    painter.rotate(rotation * 180.0 / pi);
    QPainterPath head;
    // The arc from 160° over the top (270°) to 20°, y downwards: Qt measures angles the other way.
    head.arcMoveTo(QRectF(-r, -r, 2 * r, 2 * r), -160);
    // A negative sweep runs clockwise on screen: from -160° through the left side, the top and the
    // right side to -380°, which is the same as -20°, at the lower right.
    head.arcTo(QRectF(-r, -r, 2 * r, 2 * r), -160, -220);
    head.quadTo(QPointF(1.02 * r, 0.62 * r), QPointF(0.56 * r, 0.98 * r));
    head.lineTo(0.56 * r, 1.38 * r);
    head.lineTo(-0.56 * r, 1.38 * r);
    head.lineTo(-0.56 * r, 0.98 * r);
    // The factors are close to the cosine and sine of 160°, so the jaw returns to the arc's start
    // and closing the path adds no visible edge.
    head.quadTo(QPointF(-1.02 * r, 0.62 * r), QPointF(-0.9397151409113674 * r, 0.34195826345027663 * r));
    head.closeSubpath();
    fillThenStroke(painter, head, at(color, 0.05 * s), at(color, 0.085 * s), 0.8);
    for (const double x : {-0.44, 0.44}) {
        QPainterPath eye;
        eye.addEllipse(QPointF(x * r, 0.12 * r), 0.24 * r, 0.19 * r);
        painter.fillPath(eye, at(black, 0.3 * s));
    }
    QPainterPath nose(QPointF(0, 0.44 * r));
    nose.lineTo(-0.1 * r, 0.74 * r);
    nose.lineTo(0.1 * r, 0.74 * r);
    nose.closeSubpath();
    painter.fillPath(nose, at(black, 0.26 * s));
    // The tooth lines run from 1.02 r to 1.3 r, inside the jaw, which spans 0.98 r to 1.38 r.
    for (const double x : {-0.3, -0.1, 0.1, 0.3}) {
        strokeLine(painter, {x * r, 1.02 * r}, {x * r, 1.3 * r}, at(color, 0.1 * s), 0.6);
    }
    painter.restore();
}

void drawSkulls(QPainter& painter, const Canvas& c) {
    drawSkull(painter, c.p(0.86, 0.74), 0.155 * c.m, -0.1, 1.0);
    // The small skull is also fainter: its eyes get 0.3 × 0.55 = 0.165 instead of 0.3.
    drawSkull(painter, c.p(0.07, 0.14), 0.055 * c.m, 0.16, 0.55);
}

void drawDiscs(QPainter& painter, const Canvas& c) {
    const std::array<QColor, 4> palette{rgb(0.96, 0.52, 0.6), rgb(0.42, 0.68, 0.95), rgb(0.96, 0.72, 0.38),
                                        rgb(0.7, 0.54, 0.9)};
    struct Disc {
        double x, y, f, opacity;
    };
    constexpr std::array<Disc, 8> discs{{{0.88, 0.16, 0.13, 0.1},
                                         {0.79, 0.3, 0.055, 0.14},
                                         {0.94, 0.42, 0.08, 0.09},
                                         {0.1, 0.8, 0.115, 0.1},
                                         {0.22, 0.92, 0.06, 0.13},
                                         {0.05, 0.62, 0.045, 0.12},
                                         {0.55, 0.06, 0.05, 0.1},
                                         {0.38, 0.94, 0.07, 0.08}}};
    for (std::size_t i = 0; i < discs.size(); ++i) {
        const QPainterPath disc = circle(c.p(discs[i].x, discs[i].y), discs[i].f * c.m);
        // The divisor is the palette's size, so discs 0 and 4 share a colour, and so on. The
        // outline test uses 3 instead, which picks discs 0, 3 and 6.
        const QColor& color = palette[i % 4];
        painter.fillPath(disc, at(color, discs[i].opacity));
        if (i % 3 == 0) stroke(painter, disc, at(color, 0.16), 0.6);
    }
}

void drawMicrophone(QPainter& painter, const Canvas& c, QPointF center, const QColor& pink, const QColor& cyan,
                    const QColor& lavender) {
    const double mw = 0.085 * c.m;
    const double mh = 0.13 * c.m;
    painter.save();
    painter.translate(center);
    // QPainter turns in degrees, so the tilt of 0.1 radians is converted, giving about 5.7°
    // clockwise. Everything up to the last restore() leans with it.
    painter.rotate(0.1 * 180.0 / pi);
    const QRectF capsuleRect(-mw / 2, -mh / 2, mw, mh);
    // A corner radius of half the width turns both ends into half circles.
    const QPainterPath capsule = roundedRect(capsuleRect, mw / 2);
    fillThenStroke(painter, capsule, at(lavender, 0.085), at(pink, 0.22), 1.1);
    // This inner save() holds the clip only. The grid lines are drawn straight across the bounding
    // rectangle and cut at the rounded outline; the matching restore() must come before the holder
    // and stand, which reach outside the capsule.
    painter.save();
    painter.setClipPath(capsule);
    for (int k = 1; k <= 4; ++k) {
        const double y = capsuleRect.top() + k * capsuleRect.height() / 5;
        strokeLine(painter, {capsuleRect.left(), y}, {capsuleRect.right(), y}, at(cyan, 0.13), 0.6);
    }
    for (int k = 1; k <= 3; ++k) {
        const double x = capsuleRect.left() + k * capsuleRect.width() / 4;
        strokeLine(painter, {x, capsuleRect.top()}, {x, capsuleRect.bottom()}, at(pink, 0.12), 0.6);
    }
    painter.restore();
    QPainterPath holder;
    holder.addEllipse(QRectF(-0.85 * mw, -0.1 * mh, 1.7 * mw, 0.42 * mh));
    stroke(painter, holder, at(cyan, 0.17), 0.9);
    // The stand starts at the capsule's lower end, 0.5 mh, and narrows from 0.6 mw to 0.4 mw at
    // 1.05 mh, where the pole takes over.
    QPainterPath stand(QPointF(-0.3 * mw, 0.5 * mh));
    stand.lineTo(0.3 * mw, 0.5 * mh);
    stand.lineTo(0.2 * mw, 1.05 * mh);
    stand.lineTo(-0.2 * mw, 1.05 * mh);
    stand.closeSubpath();
    fillThenStroke(painter, stand, at(lavender, 0.075), at(pink, 0.16), 0.8);
    strokeLine(painter, {0, 1.05 * mh}, {0, 3.6 * mh}, at(cyan, 0.14), 1.2);
    painter.restore();
}

void drawRipples(QPainter& painter, const Canvas& c) {
    const QColor pink = rgb(1.0, 0.36, 0.72);
    const QColor cyan = rgb(0.18, 0.88, 1.0);
    const QColor lavender = rgb(0.82, 0.66, 1.0);
    const QPointF center = c.p(0.84, 0.32);
    for (int k = 1; k <= 6; ++k) {
        const double r = 0.075 * c.m * k;
        const QRectF bounds(center.x() - r, center.y() - r, 2 * r, 2 * r);
        QPainterPath arc;
        // Moving to the arc's start first is needed, as arcTo() would otherwise join it to the
        // path's initial point (0, 0) with a straight line.
        arc.arcMoveTo(bounds, -110);
        // The sweep covers 140° centred on the left, so the rings open to the right.
        arc.arcTo(bounds, -110, -140);
        // Rings fade outwards, from opacity 0.146 at k = 1 to 0.076 at k = 6.
        stroke(painter, arc, at(k % 2 == 1 ? pink : cyan, 0.16 - 0.014 * k), 1.0);
    }
    drawMicrophone(painter, c, center, pink, cyan, lavender);
}

void drawGuitar(QPainter& painter, QPointF bodyCenter, double u, double rotation, const QColor& tint) {
    painter.save();
    painter.translate(bodyCenter);
    painter.rotate(rotation * 180.0 / pi);
    // All guitar coordinates are multiples of u around the widest part of the lower body, with the
    // neck towards negative y.
    auto pt = [u](double x, double y) { return QPointF(x * u, y * u); };
    // Each entry lists the end point before its two control points, whereas cubicTo() takes the
    // end point last, so the loop reorders them. A curve begins where the previous one ended.
    struct Curve {
        double x, y, c1x, c1y, c2x, c2y;
    };
    // The last four curves mirror the first four with x negated, so a change on one side needs its
    // counterpart. The final end point is the starting point (0, -1.85).
    constexpr std::array<Curve, 8> body{{{0.78, -1.3, 0.46, -1.85, 0.78, -1.62},
                                         {0.62, -0.72, 0.78, -1.05, 0.62, -0.95},
                                         {1, 0, 0.62, -0.42, 1, -0.4},
                                         {0, 1, 1, 0.56, 0.56, 1},
                                         {-1, 0, -0.56, 1, -1, 0.56},
                                         {-0.62, -0.72, -1, -0.4, -0.62, -0.42},
                                         {-0.78, -1.3, -0.62, -0.95, -0.78, -1.05},
                                         {0, -1.85, -0.78, -1.62, -0.46, -1.85}}};
    QPainterPath outline(pt(0, -1.85));
    for (const Curve& curve : body) {
        outline.cubicTo(pt(curve.c1x, curve.c1y), pt(curve.c2x, curve.c2y), pt(curve.x, curve.y));
    }
    outline.closeSubpath();
    fillThenStroke(painter, outline, at(tint, 0.05), at(tint, 0.095), 0.9);
    painter.fillPath(circle(pt(0, -0.5), 0.34 * u), at(black, 0.24));
    stroke(painter, circle(pt(0, -0.5), 0.4352 * u), at(tint, 0.11), 1.2);
    painter.fillPath(roundedRect(QRectF(pt(-0.3, 0.28), QSizeF(0.6 * u, 0.1 * u)), 0.03 * u), at(tint, 0.09));
    // The neck reaches down to -1.8 and overlaps the body's top at -1.85; the head in turn
    // overlaps the neck by 0.03, so no gaps show.
    fillThenStroke(painter, roundedRect(QRectF(pt(-0.1, -3.1), QSizeF(0.2 * u, 1.3 * u)), 0.02 * u), at(tint, 0.05),
                   at(tint, 0.085), 0.7);
    fillThenStroke(painter, roundedRect(QRectF(pt(-0.14, -3.55), QSizeF(0.28 * u, 0.48 * u)), 0.04 * u), at(tint, 0.06),
                   at(tint, 0.085), 0.7);
    strokeLine(painter, pt(0, 0.28), pt(0, -3.07), at(tint, 0.075), 0.6);
    for (int k = 0; k <= 3; ++k) {
        // The four frets lie between -2.02 and -2.8, within the neck's range of -3.1 to -1.8.
        const double y = -2.02 - 0.26 * k;
        strokeLine(painter, pt(-0.1, y), pt(0.1, y), at(tint, 0.085), 0.6);
    }
    painter.restore();
}

void drawGrain(QPainter& painter, const Canvas& c) {
    const QColor amber = rgb(1.0, 0.68, 0.2);
    const QColor green = rgb(0.16, 0.92, 0.54);
    for (int i = 0; i <= 8; ++i) {
        const double y = c.h * (0.08 + 0.115 * i);
        const bool even = i % 2 == 0;
        const double d = even ? 0.03 * c.h : -0.022 * c.h;
        QPainterPath line(QPointF(0, y));
        line.cubicTo(QPointF(0.35 * c.w, y + d), QPointF(0.7 * c.w, y - 0.6 * d), QPointF(c.w, y + 0.4 * d));
        stroke(painter, line, at(even ? amber : green, i % 3 == 0 ? 0.1 : 0.055), 0.7);
    }
    drawGuitar(painter, c.p(0.15, 0.8), 0.105 * c.m, 0.55, amber);
}

void drawFHole(QPainter& painter, QPointF p, double height, bool flip, const QColor& tint) {
    const double a = height / 2;
    // b carries the mirroring: it equals a, or -a when flipped. Horizontal offsets of the stem use
    // b and vertical ones a, so a flip swaps left and right only.
    const double b = (flip ? -1.0 : 1.0) * a;
    const QPointF top(p.x() + 0.3 * b, p.y() - 0.94 * a);
    const QPointF bottom(p.x() - 0.3 * b, p.y() + 0.94 * a);
    QPainterPath stem(top);
    stem.cubicTo(QPointF(p.x() - 0.1 * b, p.y() - 0.74 * a), QPointF(p.x() + 0.1 * b, p.y() - 0.28 * a), p);
    // The control points on either side of p are opposite each other, at (0.1 b, -0.28 a) and
    // (-0.1 b, 0.28 a), so the two halves join without a kink.
    stem.cubicTo(QPointF(p.x() - 0.1 * b, p.y() + 0.28 * a), QPointF(p.x() + 0.1 * b, p.y() + 0.74 * a), bottom);
    stroke(painter, stem, at(tint, 0.13), 2.0);
    painter.fillPath(circle(top, 4.5), at(tint, 0.15));
    painter.fillPath(circle(bottom, 4.5), at(tint, 0.15));
    // Here b is in the vertical offset: the notches lie on both sides of the stem anyway, and a
    // flip has to reverse their slant.
    strokeLine(painter, {p.x() - 0.06 * a, p.y()}, {p.x() - 0.16 * a, p.y() - 0.03 * b}, at(tint, 0.12), 1.4);
    strokeLine(painter, {p.x() + 0.06 * a, p.y()}, {p.x() + 0.16 * a, p.y() + 0.03 * b}, at(tint, 0.12), 1.4);
}

void drawStaves(QPainter& painter, const Canvas& c) {
    const QColor gold = rgb(1.0, 0.76, 0.26);
    const QColor blue = rgb(0.3, 0.48, 1.0);
    for (const auto& [top, color] : std::array<std::pair<double, QColor>, 2>{{{0.16, gold}, {0.66, blue}}}) {
        for (int k = 0; k <= 4; ++k) {
            const double y = c.h * (top + 0.022 * k);
            // The right end is 0.045 of the height above the left one, so the five lines of a
            // staff rise together and stay parallel.
            strokeLine(painter, {0, y}, {c.w, y - 0.045 * c.h}, at(color, 0.1), 0.7);
        }
    }
    drawFHole(painter, c.p(0.76, 0.46), 0.3 * c.m, false, gold);
    drawFHole(painter, c.p(0.9, 0.5), 0.3 * c.m, true, gold);
}

void drawPulseGrid(QPainter& painter, const Canvas& c) {
    const QColor lime = rgb(0.72, 1.0, 0.16);
    const QColor violet = rgb(0.72, 0.24, 1.0);
    const QColor red = rgb(1.0, 0.12, 0.28);
    const double horizon = 0.58 * c.h;
    const QPointF vanishing(0.52 * c.w, horizon);
    for (int i = 0; i <= 10; ++i) {
        // Eleven lines fan out from the vanishing point to evenly spaced points slightly below the
        // canvas, so they reach its lower edge without a visible end.
        strokeLine(painter, vanishing, {c.w * i / 10.0, 1.04 * c.h}, at(i % 2 == 0 ? lime : violet, 0.075), 0.7);
    }
    for (int k = 1; k <= 8; ++k) {
        const double t = k / 8.0;
        // Squaring t crowds the lines near the horizon and spreads them towards the viewer: k = 4
        // lies a quarter of the way down, at 0.685 of the height, and k = 8 on the bottom edge.
        const double y = horizon + (c.h - horizon) * t * t;
        strokeLine(painter, {0, y}, {c.w, y}, at(violet, 0.055 + 0.035 * t), 0.7);
    }
    constexpr std::array<std::pair<double, double>, 14> wave{{{0.04, 0},
                                                              {0.14, 0},
                                                              {0.18, -0.04},
                                                              {0.22, 0.06},
                                                              {0.27, -0.18},
                                                              {0.31, 0.28},
                                                              {0.35, -0.48},
                                                              {0.39, 0.34},
                                                              {0.43, -0.22},
                                                              {0.48, 0.1},
                                                              {0.54, -0.06},
                                                              {0.62, 0.02},
                                                              {0.74, 0},
                                                              {0.96, 0}}};
    // The second number is an offset from a baseline at 0.35 of the height, negative upwards:
    // -0.18 puts a point at 0.17.
    QPainterPath waveform(QPointF(wave[0].first * c.w, 0.35 * c.h + wave[0].second * c.h));
    for (std::size_t i = 1; i < wave.size(); ++i) {
        waveform.lineTo(wave[i].first * c.w, 0.35 * c.h + wave[i].second * c.h);
    }
    stroke(painter, waveform, at(lime, 0.22), 2.2);
    struct Diamond {
        double x, y, e;
        QColor color;
    };
    const std::array<Diamond, 4> diamonds{
        {{0.12, 0.18, 8, violet}, {0.82, 0.24, 11, red}, {0.91, 0.48, 6, lime}, {0.64, 0.12, 5, violet}}};
    for (const Diamond& d : diamonds) {
        const QPointF center = c.p(d.x, d.y);
        // e is the distance from centre to corner in painter units, so diamonds keep their size on
        // any canvas.
        QPainterPath diamond(center + QPointF(0, -d.e));
        diamond.lineTo(center + QPointF(d.e, 0));
        diamond.lineTo(center + QPointF(0, d.e));
        diamond.lineTo(center + QPointF(-d.e, 0));
        diamond.closeSubpath();
        fillThenStroke(painter, diamond, at(d.color, 0.12), at(d.color, 0.22), 0.8);
    }
}

}  // namespace

void paintGenreMotif(QPainter& painter, GenreMotif motif, QSizeF size) {
    // The negated comparisons also turn away a NaN size, which a plain test for <= 0 would let
    // through.
    if (motif == GenreMotif::none || !(size.width() > 0) || !(size.height() > 0)) return;
    const Canvas canvas(size);
    // Paired with the restore() below, so the caller's render hints come back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (motif) {
        // Already handled by the early return; it is listed so that the switch names every
        // enumerator and a compiler can warn about a new one.
        case GenreMotif::none:
            break;
        case GenreMotif::calibration:
            drawCalibration(painter, canvas);
            break;
        case GenreMotif::beams:
            drawBeams(painter, canvas);
            break;
        case GenreMotif::vinyl:
            drawVinyl(painter, canvas);
            break;
        case GenreMotif::skulls:
            drawSkulls(painter, canvas);
            break;
        case GenreMotif::discs:
            drawDiscs(painter, canvas);
            break;
        case GenreMotif::ripples:
            drawRipples(painter, canvas);
            break;
        case GenreMotif::grain:
            drawGrain(painter, canvas);
            break;
        case GenreMotif::staves:
            drawStaves(painter, canvas);
            break;
        case GenreMotif::pulseGrid:
            drawPulseGrid(painter, canvas);
            break;
    }
    painter.restore();
}

}  // namespace sorvane
