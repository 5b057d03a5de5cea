#include "ui/kit/beat_light_spill.h"

#include <QPainter>
#include <QRadialGradient>

#include "ui/kit/music_pulse.h"
#include "ui/kit/surface_painting.h"

namespace sorvane {

BeatLightSpill::BeatLightSpill(QQuickItem* parent) : BeatDrivenItem(parent) {}

std::optional<double> BeatLightSpill::currentOpacity() const {
    if (reduceDecorativeMotion()) return std::nullopt;
    return lightSpillOpacity(beatLevels());
}

void BeatLightSpill::paint(QPainter* painter) {
    const auto opacity = currentOpacity();
    if (!opacity || width() <= 0 || height() <= 0) return;
    QRadialGradient light(QPointF(0.5, 0.5), 0.5);
    light.setCoordinateMode(QGradient::ObjectBoundingMode);
    light.setColorAt(0.12, withOpacity(accent(), 0));
    light.setColorAt(0.72, withOpacity(accent(), *opacity));
    light.setColorAt(1.0, withOpacity(accent(), *opacity));
    painter->fillRect(boundingRect(), light);
}

}  // namespace sorvane
