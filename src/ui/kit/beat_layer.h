#pragma once
// One painted layer of a beat-driven overlay: it covers the overlay, paints only when its look
// changes and follows the beat through its opacity, which the scene graph applies without a repaint.
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>

#include <functional>

namespace sorvane {

class BeatLayer : public QQuickPaintedItem {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    // A hidden layer over `overlay` that `painter` paints in the overlay's coordinates.
    BeatLayer(QQuickItem* overlay, Painter painter);

    // The layer's look changed: it is painted again before the next frame.
    void repaint();
    // Shows the layer at `opacity` (0 hides it); the painted look stays.
    void showAt(double opacity);

    // Areas of the overlay that carry text: the layer leaves them clear, with a soft edge toward the
    // rest of the overlay, so the light never lowers the text's contrast.
    void setQuietAreas(const QList<QRectF>& areas);

    // How often the layer has been painted.
    int paintCount() const { return paintCount_; }

    void paint(QPainter* painter) override;

private:
    void fitOverlay();

    void clearQuietAreas(QPainter& painter) const;

    Painter painter_;
    QList<QRectF> quietAreas_;
    int paintCount_ = 0;
};

}  // namespace sorvane
