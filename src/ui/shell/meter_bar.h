// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One level bar of a route row: a track and a bottom-to-top gradient, revealed from the bottom as
// far as the level reaches; the only item that changes at each meter tick. Its pixels are computed
// straight into one small image, so a tick costs no painter and no clipping.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class MeterBar : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // A linear amplitude; 1.0 is full scale.
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr double levelScale = 1.4;
    static constexpr double cornerRadius = 1.5;
    static constexpr double trackOpacity = 0.08;
    static constexpr double bottomOpacity = 0.44;

    explicit MeterBar(QQuickItem* parent = nullptr);

    // The share of the bar the level fills: level × 1.4, at most 1; negative or not a number gives 0.
    static double fillFraction(double level);
    // Opacity of the gradient's top colour for a fill fraction.
    static double topOpacity(double fill);
    // How much of each pixel of a bar of `pixels` its rounded outline covers (0…255), at `scale`
    // device pixels per item unit.
    static QImage outlineCoverage(const QSize& pixels, double scale);
    // The bar's pixels: the track in the outline, and over it the gradient from the bottom up to the
    // fill, which spans the bar's whole height from bottomOpacity to topOpacity(fill).
    static QImage barImage(const QImage& coverage, double fill, const QColor& color);

    double level() const { return level_; }
    void setLevel(double level);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

signals:
    void levelChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    double level_ = 0;
    QColor color_ = Qt::white;
    // The outline's coverage for the size last drawn.
    QImage coverage_;
};

}  // namespace sorvane
