#include "ui/kit/beat_layer.h"

#include <algorithm>

namespace sorvane {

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

void BeatLayer::paint(QPainter* painter) {
    ++paintCount_;
    if (painter_) painter_(*painter, boundingRect());
}

void BeatLayer::fitOverlay() {
    setSize(parentItem()->size());
    update();
}

}  // namespace sorvane
