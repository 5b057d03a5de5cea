// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/dashed_outline.h"

#include <QPainter>
#include <QPen>

namespace sorvane {
namespace {

// The inset and the dash pattern in paint are derived from this width, so changing it keeps the
// rim inside the item and the dashes at the same lengths.
constexpr double lineWidth = 2;

}  // namespace

DashedOutline::DashedOutline(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void DashedOutline::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    emit colorChanged();
    update();
}

void DashedOutline::setRadius(double radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

void DashedOutline::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths are in pen widths: 6 points on, 4 off.
    pen.setDashPattern({6 / lineWidth, 4 / lineWidth});
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so half the width would fall outside the item and be
    // clipped. The radius shrinks by the same amount to keep the outer curve true: at the default
    // 18 the path has radius 17 and the stroke's outer edge 18.
    const double inset = lineWidth / 2;
    const QRectF rim = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    painter->drawRoundedRect(rim, radius_ - inset, radius_ - inset);
}

}  // namespace sorvane
