#pragma once
// One level bar of a route row: a track and a fixed bottom-to-top gradient, revealed from the bottom
// as far as the level reaches; the only item that repaints at each meter tick.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class MeterBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A linear amplitude; 1.0 is full scale.
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr double levelScale = 1.4;
    static constexpr double cornerRadius = 1.5;

    explicit MeterBar(QQuickItem* parent = nullptr);

    // The share of the bar the level fills: level × 1.4, at most 1; negative or not a number gives 0.
    static double fillFraction(double level);
    // Opacity of the gradient's top colour for a fill fraction.
    static double topOpacity(double fill);

    double level() const { return level_; }
    void setLevel(double level);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void levelChanged();
    void colorChanged();

private:
    double level_ = 0;
    QColor color_ = Qt::white;
};

}  // namespace sorvane
