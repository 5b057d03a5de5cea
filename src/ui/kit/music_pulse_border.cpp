#include "ui/kit/music_pulse_border.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/soft_blur.h"
#include "ui/kit/surface_painting.h"

namespace sorvane {

namespace {

// The halo is drawn and blurred at a quarter of the item's size, then scaled up smoothly.
constexpr double haloScale = 0.25;

void strokeInside(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& color, double width) {
    const double half = width / 2;
    const QRectF inset = rect.adjusted(half, half, -half, -half);
    if (inset.width() <= 0 || inset.height() <= 0) return;
    painter.strokePath(roundedShape(inset, std::max(0.0, cornerRadius - half)), QPen(color, width));
}

}  // namespace

MusicPulseBorder::MusicPulseBorder(QQuickItem* parent) : BeatDrivenItem(parent) {}

void MusicPulseBorder::setArea(PulseArea area) {
    if (area_ == area) return;
    area_ = area;
    emit areaChanged();
    update();
}

void MusicPulseBorder::setAreaFromView(int area) {
    if (area < 0 || area > static_cast<int>(PulseArea::toneDesk)) return;
    setArea(static_cast<PulseArea::Value>(area));
}

void MusicPulseBorder::setCornerRadius(double radius) {
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    haloSpanOfImage_ = -1;
    emit cornerRadiusChanged();
    update();
}

std::optional<PulseBorderLook> MusicPulseBorder::currentLook() const {
    if (reduceDecorativeMotion()) return std::nullopt;
    const auto levels = beatLevels();
    return pulseBorderLook(area_, bandDrive(levels, area_.brightnessBandIndex()),
                           bandDrive(levels, area_.widthBandIndex()));
}

const QImage& MusicPulseBorder::haloImage(const PulseHalo& halo) {
    const QSize imageSize(std::max(1, static_cast<int>(std::ceil(width() * haloScale))),
                          std::max(1, static_cast<int>(std::ceil(height() * haloScale))));
    if (halo_.size() == imageSize && haloSpanOfImage_ == halo.span) return halo_;
    const QRectF rect(0, 0, width() * haloScale, height() * haloScale);
    const double radius = cornerRadius_ * haloScale;
    struct Layer {
        double opacity;
        double lineWidth;
        double blur;
    };
    const Layer layers[] = {{1.0, halo.innerLineWidth, halo.innerLineWidth * 0.7},
                            {0.69, halo.middleLineWidth, halo.middleLineWidth * 0.75},
                            {0.375, halo.span, halo.span * 0.8}};
    halo_ = QImage(imageSize, QImage::Format_ARGB32_Premultiplied);
    halo_.fill(Qt::transparent);
    QPainter composite(&halo_);
    for (const Layer& layer : layers) {
        QImage stroke(imageSize, QImage::Format_ARGB32_Premultiplied);
        stroke.fill(Qt::transparent);
        {
            QPainter painter(&stroke);
            painter.setRenderHint(QPainter::Antialiasing);
            strokeInside(painter, rect, radius, primaryAt(layer.opacity), layer.lineWidth * haloScale);
        }
        softBlur(stroke, static_cast<int>(std::lround(layer.blur * haloScale)));
        composite.drawImage(0, 0, stroke);
    }
    haloSpanOfImage_ = halo.span;
    return halo_;
}

void MusicPulseBorder::paint(QPainter* painter) {
    const auto look = currentLook();
    if (!look || width() <= 0 || height() <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF rect = boundingRect();
    if (look->halo) {
        QImage tinted = haloImage(*look->halo);
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), accent());
        }
        painter->save();
        painter->setOpacity(std::clamp(look->halo->strength, 0.0, 1.0));
        painter->drawImage(rect, tinted);
        painter->restore();
    }
    strokeInside(*painter, rect, cornerRadius_, withOpacity(accent(), look->rimOpacity), 1.2);
}

}  // namespace sorvane
