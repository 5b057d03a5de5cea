#pragma once
// One layer of a beat-driven overlay: it paints only when its look changes and follows the beat
// through its opacity, which the scene graph applies without a repaint. A layer that draws only
// near the overlay's edges is made of four edge pieces, so a beat re-composites those strips and
// not the whole window; areas that carry text are left clear.
#include <QList>
#include <QQuickItem>
#include <QRectF>

#include <array>
#include <functional>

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

    // Areas of the overlay that carry text: the layer leaves them clear, with a soft edge toward the
    // rest of the overlay, so the light never lowers the text's contrast.
    void setQuietAreas(const QList<QRectF>& areas);

    // Paints the whole layer in the overlay's coordinates.
    void paintLayer(QPainter& painter);
    // How often the layer's look has been painted.
    int paintCount() const { return paintCount_; }
    // The parts of the overlay the layer's pieces cover; empty ones are not drawn.
    QList<QRectF> pieceAreas() const;

private:
    void fitOverlay();
    void clearQuietAreas(QPainter& painter) const;
    // The rectangles the pieces cover: the edge strips within `reach`, less the quiet areas that
    // span them.
    std::array<QRectF, 4> pieceRects() const;

    Painter painter_;
    double reach_ = 0;
    QList<QRectF> quietAreas_;
    std::array<BeatLayerPiece*, 4> pieces_{};
    int lookGeneration_ = 1;
    int paintedGeneration_ = 0;
    int paintCount_ = 0;

    friend class BeatLayerPiece;
};

}  // namespace sorvane
