// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/meter_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

namespace sorvane {

// Draws a level bar as one scene graph image node whose pixels are computed on the CPU. The
// setters store the level and colour and call update() when the picture has to change;
// updatePaintNode() then combines the rounded outline, kept in coverage_ between frames, with the
// current fill through barImage(), and uploads the result as a new texture. The static helpers
// depend only on their arguments, so they work without a window.
MeterBar::MeterBar(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

double MeterBar::fillFraction(double level) {
    const double scaled = level * levelScale;
    // NaN needs its own test: it fails the <= comparison and std::min would hand it on. Otherwise
    // a level of 0.5 gives 0.7, and from about 0.714 upwards the bar is full.
    if (std::isnan(scaled) || scaled <= 0) return 0;
    return std::min(scaled, 1.0);
}

double MeterBar::topOpacity(double fill) {
    return 0.52 + 0.42 * fill;
}

QImage MeterBar::outlineCoverage(const QSize& pixels, double scale) {
    QImage coverage(pixels, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), cornerRadius * scale, cornerRadius * scale);
    painter.fillPath(outline, Qt::black);
    return coverage;
}

QImage MeterBar::barImage(const QImage& coverage, double fill, const QColor& color) {
    const int width = coverage.width();
    const int height = coverage.height();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // With height 10 and fill 0.25, shown is 2.5: rows 8 and 9 are reached fully, row 7 by half
    // and row 6 not at all, so the fill's edge moves smoothly between pixels.
    const double shown = height * fill;
    const double top = topOpacity(fill);
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    constexpr float track = static_cast<float>(trackOpacity);
    for (int y = 0; y < height; ++y) {
        // How much of this row the fill reaches, times the gradient at the row's middle.
        const double reach = std::clamp(y + 1 - (height - shown), 0.0, 1.0);
        const double position = (height - (y + 0.5)) / height;
        const auto gradient = static_cast<float>((bottomOpacity + (top - bottomOpacity) * position) * reach);
        const uchar* outline = coverage.constScanLine(y);
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float inside = outline[x] * (1.0f / 255.0f);
            const float source = gradient * inside;
            // The fill over the track, both cut by the outline.
            const int alpha = static_cast<int>((source + track * inside * (1.0f - source)) * 255.0f + 0.5f);
            // The format is premultiplied, so each channel is scaled by alpha; adding 127 before
            // dividing by 255 rounds to nearest.
            pixels[x] =
                qRgba((red * alpha + 127) / 255, (green * alpha + 127) / 255, (blue * alpha + 127) / 255, alpha);
        }
    }
    return image;
}

void MeterBar::setLevel(double level) {
    // NaN never equals itself, so without the second test a repeated NaN would signal a change
    // each time.
    if (level == level_ || (std::isnan(level) && std::isnan(level_))) return;
    // Levels that differ but fill the bar equally, such as 0.8 and 0.9, signal a change without a
    // repaint.
    const bool redraw = fillFraction(level) != fillFraction(level_);
    level_ = level;
    emit levelChanged();
    if (redraw) update();
}

void MeterBar::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged();
    update();
}

void MeterBar::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

QSGNode* MeterBar::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const double scale = window()->effectiveDevicePixelRatio();
    const QSize pixels(qRound(width() * scale), qRound(height() * scale));
    // An item that rounds to no pixels has nothing to upload. The old node is deleted here because
    // returning null only tells the scene graph that there is none.
    if (pixels.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (coverage_.size() != pixels) coverage_ = outlineCoverage(pixels, scale);
    if (node == nullptr) {
        node = window()->createImageNode();
        // Each repaint creates a texture, so the node has to own it for the replaced one to be
        // freed.
        node->setOwnsTexture(true);
    }
    node->setTexture(window()->createTextureFromImage(barImage(coverage_, fillFraction(level_), color_)));
    node->setRect(boundingRect());
    return node;
}

}  // namespace sorvane
