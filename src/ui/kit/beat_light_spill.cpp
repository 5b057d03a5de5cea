// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/beat_light_spill.h"

#include <QPainter>
#include <QRadialGradient>

#include "ui/kit/music_pulse.h"
#include "ui/kit/surface_painting.h"

namespace sorvane {

// Paints the accent light at full strength into a single layer and leaves the beat to move that
// layer's opacity. A missing opacity counts as 0, which hides the layer.
BeatLightSpill::BeatLightSpill(QQuickItem* parent)
    : BeatDrivenItem(parent),
      light_(addLayer([this](QPainter& painter, const QRectF& rect) { paintLight(painter, rect); })) {}

std::optional<double> BeatLightSpill::currentOpacity() const {
    if (reduceDecorativeMotion()) return std::nullopt;
    return lightSpillOpacity(beatLevels());
}

void BeatLightSpill::showBeat() {
    light_->showAt(currentOpacity().value_or(0));
}

void BeatLightSpill::paintLight(QPainter& painter, const QRectF& rect) const {
    if (rect.isEmpty()) return;
    // The gradient is in units of the rectangle, so it stretches to an ellipse. In a 1000 wide
    // window it starts 60 from the centre and is full from 360; the corners lie beyond the radius
    // and keep the last colour.
    QRadialGradient light(QPointF(0.5, 0.5), 0.5);
    light.setCoordinateMode(QGradient::ObjectBoundingMode);
    light.setColorAt(0.12, withOpacity(accent(), 0));
    light.setColorAt(0.72, withOpacity(accent(), 1));
    light.setColorAt(1.0, withOpacity(accent(), 1));
    painter.fillRect(rect, light);
}

}  // namespace sorvane
