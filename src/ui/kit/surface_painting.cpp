// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/surface_painting.h"

#include <QPainter>
#include <algorithm>

namespace sorvane {

// Shared helpers for painting surfaces: colours with a clamped opacity, rounded paths, gradients
// given in unit coordinates, and the rim and top light built from them. They keep no state and
// draw only through the painter passed in.
QColor primaryAt(double opacity) {
    return withOpacity(QColor(Qt::white), opacity);
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QPainterPath roundedShape(const QRectF& rect, double cornerRadius) {
    QPainterPath path;
    // Limits the radius to half the shorter side: a 40 by 10 rectangle asked for 16 gets 5.
    const double radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QLinearGradient unitGradient(const QRectF& rect, QPointF fromUnit, QPointF toUnit, const QGradientStops& stops) {
    auto toPoint = [&rect](QPointF unit) {
        // Unit (0, 0) is the top left corner and (1, 1) the bottom right.
        return QPointF(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height());
    };
    QLinearGradient gradient(toPoint(fromUnit), toPoint(toUnit));
    gradient.setStops(stops);
    return gradient;
}

void strokeRimInside(QPainter& painter, const QRectF& rect, double cornerRadius, const QLinearGradient& gradient) {
    if (rect.width() < 1 || rect.height() < 1) return;
    // Half the 1 wide pen, so the stroke's outer edge falls on the edge of `rect`.
    const QRectF inset = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.strokePath(roundedShape(inset, std::max(0.0, cornerRadius - 0.5)), QPen(QBrush(gradient), 1.0));
}

void paintTopLight(QPainter& painter, const QRectF& rect, double cornerRadius, double opacity, double endY) {
    const QColor white(Qt::white);
    // Fades downwards from `opacity` to nothing at `endY` of the height; below that the last,
    // transparent stop continues.
    painter.fillPath(
        roundedShape(rect, cornerRadius),
        unitGradient(rect, {0.5, 0}, {0.5, endY}, {{0.0, withOpacity(white, opacity)}, {1.0, withOpacity(white, 0)}}));
}

}  // namespace sorvane
