// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An item drawn with QPainter into an image of its own that the scene graph takes as it is. A large
// layer costs one picture per repaint: QQuickPaintedItem, under the software renderer, copies its
// whole picture again before each paint, which at start is most of what a full-window surface costs.
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace sorvane {

class ImagePaintedItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ImagePaintedItem(QQuickItem* parent = nullptr);

    // Paints the whole item, in item coordinates, onto a transparent picture.
    virtual void paint(QPainter* painter) = 0;

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};

}  // namespace sorvane
