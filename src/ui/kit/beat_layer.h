// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One layer of a beat-driven overlay: it paints only when its look changes and follows the beat
// through its opacity, which the scene graph applies without a repaint. The layer is made of
// pieces that cover only where it can show: the band within its reach of the overlay's edges, less
// the areas that carry text, which it leaves clear. A beat re-composites those pieces and not the
// whole window.
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QRegion>

#include <functional>
#include <vector>

class QPainter;

namespace sorvane {

class BeatLayerPiece;

class BeatLayer : public QQuickItem {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    // A hidden layer over `overlay` that `painter` paints in the overlay's coordinates. `reach`:
    // how far from the overlay's edges the layer draws (0: anywhere).
    BeatLayer(QQuickItem* overlay, Painter painter, double reach = 0);

    // The layer's look changed: it is painted again before the next frame.
    void repaint();
    // Shows the layer at `opacity` (0 hides it); the painted look stays.
    void showAt(double opacity);
    void setReach(double reach);
    // How far the layer draws into each corner, both ways from it, where that is beyond its reach
    // (a rounded rim's arcs).
    void setCornerReach(double reach);

    // Areas of the overlay that carry text: the layer leaves them clear, with a soft edge toward the
    // rest of the overlay, so the light never lowers the text's contrast.
    void setQuietAreas(const QList<QRectF>& areas);

    // Paints the whole layer in the overlay's coordinates.
    void paintLayer(QPainter& painter);
    // How often the layer's look has been painted.
    int paintCount() const { return paintCount_; }
    // The parts of the overlay the layer's shown pieces cover.
    QList<QRectF> pieceAreas() const;

private:
    void fitOverlay();
    void clearQuietAreas(QPainter& painter) const;
    // Where the layer can show: the whole pixels within `reach` of the edges or `cornerReach` of a
    // corner that no quiet area covers entirely.
    QRegion drawnRegion() const;

    Painter painter_;
    double reach_ = 0;
    double cornerReach_ = 0;
    QList<QRectF> quietAreas_;
    // The pieces, the first `placedPieces_` of them placed; the others are hidden.
    std::vector<BeatLayerPiece*> pieces_;
    std::size_t placedPieces_ = 0;
    int lookGeneration_ = 1;
    int paintedGeneration_ = 0;
    int paintCount_ = 0;

    friend class BeatLayerPiece;
};

}  // namespace sorvane
