// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rounded rectangle's dashed rim (2 points wide, 6 on and 4 off), drawn inside the item's edge:
// the deck's drop highlight.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class DashedOutline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit DashedOutline(QQuickItem* parent = nullptr);

    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    double radius() const { return radius_; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void radiusChanged();

private:
    QColor color_ = Qt::white;
    double radius_ = 18;
};

}  // namespace sorvane
