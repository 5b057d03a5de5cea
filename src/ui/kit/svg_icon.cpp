// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/svg_icon.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace sorvane {

namespace {

// The side in device pixels of a square of `size` drawn through the painter's transform.
int deviceSide(const QPainter& painter, double size) {
    const QTransform& t = painter.deviceTransform();
    const double scale = std::hypot(t.m11(), t.m12());
    return std::max(1, static_cast<int>(std::ceil(size * scale)));
}

// Multiplies every pixel of a white-drawn icon by the tint, alpha included.
void tint(QImage& image, const QColor& color) {
    const int red = color.red(), green = color.green(), blue = color.blue(), alpha = color.alpha();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p) * red * alpha / (255 * 255), qGreen(p) * green * alpha / (255 * 255),
                            qBlue(p) * blue * alpha / (255 * 255), qAlpha(p) * alpha / 255);
        }
    }
}

}  // namespace

std::unique_ptr<SvgIcon> SvgIcon::parse(const QByteArray& svg) {
    std::unique_ptr<SvgIcon> icon(new SvgIcon);
    // Drawn in white, every colour of the file is a shade the tint then multiplies.
    QByteArray white = svg;
    white.replace("currentColor", "#ffffff");
    if (!icon->renderer_.load(white) || !icon->renderer_.isValid()) return nullptr;
    return icon;
}

const SvgIcon* SvgIcon::named(const QString& name) {
    static QHash<QString, std::shared_ptr<const SvgIcon>> icons;
    auto found = icons.find(name);
    if (found == icons.end()) {
        QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
        std::shared_ptr<const SvgIcon> icon;
        if (!name.contains(u'/') && file.open(QIODevice::ReadOnly)) icon = parse(file.readAll());
        found = icons.insert(name, icon);
    }
    return found->get();
}

void SvgIcon::paint(QPainter& painter, double size, const QColor& color) const {
    const int side = deviceSide(painter, size);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter drawing(&image);
    drawing.setRenderHint(QPainter::Antialiasing);
    renderer_.render(&drawing, QRectF(0, 0, side, side));
    drawing.end();
    tint(image, color);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, size, size), image);
    painter.restore();
}

}  // namespace sorvane
