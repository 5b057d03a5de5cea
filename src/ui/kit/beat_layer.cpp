// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/beat_layer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickPaintedItem>

#include <algorithm>
#include <cmath>

namespace sorvane {

// One rectangle of a layer: it paints the layer clipped to itself.
class BeatLayerPiece final : public QQuickPaintedItem {
public:
    explicit BeatLayerPiece(BeatLayer* layer) : QQuickPaintedItem(layer), layer_(layer) {
        setAntialiasing(true);
        setAcceptedMouseButtons(Qt::NoButton);
    }

    void place(const QRectF& area) {
        setVisible(!area.isEmpty());
        if (area == QRectF(position(), size())) return;
        setPosition(area.topLeft());
        setSize(area.size());
        update();
    }

    // A hidden overlay (no live meters, or not shown yet) is painted once it shows: the scene graph
    // asks hidden items for their content too.
    void paint(QPainter* painter) override {
        if (!layer_->parentItem()->isVisible()) {
            waitsForOverlay_ = true;
            return;
        }
        painter->translate(-position());
        painter->setClipRect(QRectF(position(), size()));
        layer_->paintLayer(*painter);
    }

    void overlayShown() {
        if (!waitsForOverlay_) return;
        waitsForOverlay_ = false;
        update();
    }

private:
    BeatLayer* layer_;
    bool waitsForOverlay_ = false;
};

namespace {

// How far the light fades back in beyond the edge of a quiet area.
constexpr double quietFeather = 24;

// Clears a band outside the edge of a quiet area, from `from` (at the edge) fading out toward `to`.
void clearFeather(QPainter& painter, const QRectF& band, QPointF from, QPointF to) {
    if (band.isEmpty()) return;
    QLinearGradient fade(from, to);
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    painter.fillRect(band, fade);
}

// The whole pixels inside `area`: a pixel it covers only in part may still show light.
QRect wholePixelsIn(const QRectF& area) {
    const int left = static_cast<int>(std::ceil(area.left()));
    const int top = static_cast<int>(std::ceil(area.top()));
    const int right = static_cast<int>(std::floor(area.right()));
    const int bottom = static_cast<int>(std::floor(area.bottom()));
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

}  // namespace

BeatLayer::BeatLayer(QQuickItem* overlay, Painter painter, double reach)
    : QQuickItem(overlay), painter_(std::move(painter)), reach_(std::max(0.0, reach)) {
    setAcceptedMouseButtons(Qt::NoButton);
    showAt(0);
    connect(overlay, &QQuickItem::widthChanged, this, &BeatLayer::fitOverlay);
    connect(overlay, &QQuickItem::heightChanged, this, &BeatLayer::fitOverlay);
    connect(overlay, &QQuickItem::visibleChanged, this, [this, overlay] {
        if (!overlay->isVisible()) return;
        for (BeatLayerPiece* piece : pieces_) piece->overlayShown();
    });
    fitOverlay();
}

void BeatLayer::repaint() {
    ++lookGeneration_;
    for (BeatLayerPiece* piece : pieces_) piece->update();
}

void BeatLayer::showAt(double opacity) {
    const double shown = std::clamp(opacity, 0.0, 1.0);
    setOpacity(shown);
    setVisible(shown > 0);
}

void BeatLayer::setReach(double reach) {
    reach = std::max(0.0, reach);
    if (reach == reach_) return;
    reach_ = reach;
    fitOverlay();
}

void BeatLayer::setCornerReach(double reach) {
    reach = std::max(0.0, reach);
    if (reach == cornerReach_) return;
    cornerReach_ = reach;
    fitOverlay();
}

void BeatLayer::setQuietAreas(const QList<QRectF>& areas) {
    if (areas == quietAreas_) return;
    quietAreas_ = areas;
    fitOverlay();
}

void BeatLayer::paintLayer(QPainter& painter) {
    if (paintedGeneration_ != lookGeneration_) {
        paintedGeneration_ = lookGeneration_;
        ++paintCount_;
    }
    if (!painter_) return;
    painter.save();
    painter_(painter, boundingRect());
    painter.restore();
    clearQuietAreas(painter);
}

QList<QRectF> BeatLayer::pieceAreas() const {
    QList<QRectF> areas;
    for (std::size_t i = 0; i < placedPieces_; ++i) areas.append(QRectF(pieces_[i]->position(), pieces_[i]->size()));
    return areas;
}

QRegion BeatLayer::drawnRegion() const {
    const QRectF whole(0, 0, width(), height());
    QRegion region(whole.toAlignedRect());
    if (reach_ > 0 && 2 * reach_ < std::min(whole.width(), whole.height())) {
        region -= wholePixelsIn(whole.adjusted(reach_, reach_, -reach_, -reach_));
        const QSizeF corner(cornerReach_, cornerReach_);
        for (const QPointF& at :
             {whole.topLeft(), QPointF(whole.right() - cornerReach_, 0), QPointF(0, whole.bottom() - cornerReach_),
              whole.bottomRight() - QPointF(cornerReach_, cornerReach_)})
            region += QRectF(at, corner).toAlignedRect() & whole.toAlignedRect();
    }
    for (const QRectF& quiet : quietAreas_) region -= wholePixelsIn(quiet);
    return region;
}

// The overlay's size, its reach or its quiet areas changed: the pieces are placed and painted again.
void BeatLayer::fitOverlay() {
    setSize(parentItem()->size());
    ++lookGeneration_;
    const QRegion region = drawnRegion();
    placedPieces_ = 0;
    for (const QRect& rect : region) {
        if (placedPieces_ == pieces_.size()) pieces_.push_back(new BeatLayerPiece(this));
        pieces_[placedPieces_++]->place(rect);
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (i < placedPieces_)
            pieces_[i]->update();
        else
            pieces_[i]->place(QRectF());
    }
}

// Each quiet area is cleared, and the light fades back in over the feather on the sides that face
// the rest of the overlay.
void BeatLayer::clearQuietAreas(QPainter& painter) const {
    if (quietAreas_.isEmpty()) return;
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

}  // namespace sorvane
