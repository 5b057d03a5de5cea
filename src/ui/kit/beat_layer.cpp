#include "ui/kit/beat_layer.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace sorvane {

namespace {

// How far the light fades back in beyond the edge of a quiet area.
constexpr double quietFeather = 24;

// Clears a band of `feather` outside the edge of `area` from `from` (inside) toward `to`, fading out.
void clearFeather(QPainter& painter, const QRectF& band, QPointF from, QPointF to) {
    if (band.isEmpty()) return;
    QLinearGradient fade(from, to);
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    painter.fillRect(band, fade);
}

}  // namespace

BeatLayer::BeatLayer(QQuickItem* overlay, Painter painter) : QQuickPaintedItem(overlay), painter_(std::move(painter)) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setOpacity(0);
    connect(overlay, &QQuickItem::widthChanged, this, &BeatLayer::fitOverlay);
    connect(overlay, &QQuickItem::heightChanged, this, &BeatLayer::fitOverlay);
    fitOverlay();
}

void BeatLayer::repaint() {
    update();
}

void BeatLayer::showAt(double opacity) {
    setOpacity(std::clamp(opacity, 0.0, 1.0));
}

void BeatLayer::setQuietAreas(const QList<QRectF>& areas) {
    if (areas == quietAreas_) return;
    quietAreas_ = areas;
    update();
}

void BeatLayer::paint(QPainter* painter) {
    ++paintCount_;
    if (!painter_) return;
    painter_(*painter, boundingRect());
    clearQuietAreas(*painter);
}

// Each quiet area is cleared, and the light fades back in over the feather on the sides that face
// the rest of the overlay.
void BeatLayer::clearQuietAreas(QPainter& painter) const {
    const QRectF bounds = boundingRect();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    for (const QRectF& area : quietAreas_) {
        const QRectF quiet = area.intersected(bounds);
        if (quiet.isEmpty()) continue;
        painter.fillRect(quiet, Qt::black);
        if (quiet.right() < bounds.right())
            clearFeather(painter, QRectF(quiet.right(), quiet.top(), quietFeather, quiet.height()),
                         QPointF(quiet.right(), 0), QPointF(quiet.right() + quietFeather, 0));
        if (quiet.bottom() < bounds.bottom())
            clearFeather(painter, QRectF(quiet.left(), quiet.bottom(), quiet.width(), quietFeather),
                         QPointF(0, quiet.bottom()), QPointF(0, quiet.bottom() + quietFeather));
        if (quiet.left() > bounds.left())
            clearFeather(painter, QRectF(quiet.left() - quietFeather, quiet.top(), quietFeather, quiet.height()),
                         QPointF(quiet.left(), 0), QPointF(quiet.left() - quietFeather, 0));
        if (quiet.top() > bounds.top())
            clearFeather(painter, QRectF(quiet.left(), quiet.top() - quietFeather, quiet.width(), quietFeather),
                         QPointF(0, quiet.top()), QPointF(0, quiet.top() - quietFeather));
    }
    painter.restore();
}

void BeatLayer::fitOverlay() {
    setSize(parentItem()->size());
    update();
}

}  // namespace sorvane
