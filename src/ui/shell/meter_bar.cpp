#include "ui/shell/meter_bar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace sorvane {

MeterBar::MeterBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

double MeterBar::fillFraction(double level) {
    const double scaled = level * levelScale;
    if (std::isnan(scaled) || scaled <= 0) return 0;
    return std::min(scaled, 1.0);
}

double MeterBar::topOpacity(double fill) {
    return 0.52 + 0.42 * fill;
}

void MeterBar::setLevel(double level) {
    if (level == level_ || (std::isnan(level) && std::isnan(level_))) return;
    const bool repaint = fillFraction(level) != fillFraction(level_);
    level_ = level;
    emit levelChanged();
    if (repaint) update();
}

void MeterBar::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged();
    update();
}

void MeterBar::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter->setClipPath(shape);

    QColor track = color_;
    track.setAlphaF(0.08);
    painter->fillRect(bounds, track);

    const double fill = fillFraction(level_);
    if (fill <= 0) return;
    QColor bottom = color_;
    bottom.setAlphaF(0.44);
    QColor top = color_;
    top.setAlphaF(static_cast<float>(topOpacity(fill)));
    QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    const double shown = bounds.height() * fill;
    painter->fillRect(QRectF(bounds.left(), bounds.bottom() - shown, bounds.width(), shown), gradient);
}

}  // namespace sorvane
