// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/image_painted_item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>

#include <cmath>

#include "ui/kit/transparent_picture.h"

namespace sorvane {

// Runs a subclass's paint on a fresh picture at device resolution and hands the result to the
// scene graph as a texture.
ImagePaintedItem::ImagePaintedItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

QSGNode* ImagePaintedItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounds up so a fractional edge is still covered: 100.5 points at scale 1.5 need 151 pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    if (pixels.isEmpty() || !window()) {
        // Returning null drops the node from the scene, so it has to be freed here.
        delete oldNode;
        return nullptr;
    }
    QImage picture = makeTransparentPicture(pixels);
    picture.setDevicePixelRatio(scale);
    {
        // The scope ends the painter before the picture becomes a texture.
        QPainter painter(&picture);
        if (antialiasing()) painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter);
    }
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (!node) {
        node = new QSGSimpleTextureNode;
        // Makes the node delete the previous texture at each replacement.
        node->setOwnsTexture(true);
    }
    // The texture takes the picture's pixels over: nothing else holds them.
    node->setTexture(window()->createTextureFromImage(picture));
    node->setRect(QRectF(0, 0, width(), height()));
    return node;
}

void ImagePaintedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the existing picture.
    if (newGeometry.size() != oldGeometry.size()) update();
}

}  // namespace sorvane
