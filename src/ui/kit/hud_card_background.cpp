// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/hud_card_background.h"

#include <QPainter>

#include "ui/kit/surface_painting.h"

namespace sorvane {

// Paints a card in three layers, each over the last: a rounded fill, a top light and a rim that
// fades downwards.
HUDCardBackground::HUDCardBackground(QQuickItem* parent) : ImagePaintedItem(parent) {
    setAntialiasing(true);
}

void HUDCardBackground::setCornerRadius(double radius) {
    // Assigning the same radius again emits no signal and costs no repaint.
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    emit cornerRadiusChanged();
    update();
}

void HUDCardBackground::paint(QPainter* painter) {
    const QRectF rect = boundingRect();
    if (rect.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(roundedShape(rect, cornerRadius_), primaryAt(0.055));
    paintTopLight(*painter, rect, cornerRadius_, 0.1, 0.28);
    // The rim goes on last so the light does not cover it, falling from 0.22 at the top to 0.07 at
    // the bottom.
    strokeRimInside(*painter, rect, cornerRadius_,
                    unitGradient(rect, {0.5, 0}, {0.5, 1}, {{0.0, primaryAt(0.22)}, {1.0, primaryAt(0.07)}}));
}

}  // namespace sorvane
