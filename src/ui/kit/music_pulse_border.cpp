// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/music_pulse_border.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/soft_blur.h"
#include "ui/kit/surface_painting.h"
#include "ui/kit/transparent_picture.h"

namespace sorvane {

namespace {

// The halo is drawn and blurred at a quarter of the item's size, then scaled up smoothly.
constexpr double haloScale = 0.25;

// The rim's stroke lies within this distance of the edge.
constexpr double rimReach = 2;

// How far from the edge the widest halo of `area` reaches: its outer stroke, the blur around it and
// the smoothing of the scaled-up image.
double haloReach(PulseArea area) {
    // The outer stroke is one span wide and its blur radius 0.8 of a span, hence 1.8. For a halo
    // width of 20 the widest span is 28 and the reach 58.4.
    const double widest = haloSpan(1.0, area.haloWidth());
    return widest * 1.8 + 8;
}

void strokeInside(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& color, double width) {
    // A pen is centred on its path, so the path moves in by half the width to keep the whole
    // stroke inside `rect`. The corner radius shrinks by the same amount: 16 with a 1.2 wide line
    // becomes 15.4.
    const double half = width / 2;
    const QRectF inset = rect.adjusted(half, half, -half, -half);
    if (inset.width() <= 0 || inset.height() <= 0) return;
    painter.strokePath(roundedShape(inset, std::max(0.0, cornerRadius - half)), QPen(color, width));
}

}  // namespace

// The width drives the two painted halos stand for.
constexpr double narrowestWidth = 0.011;
constexpr double widestWidth = 1.0;

MusicPulseBorder::MusicPulseBorder(QQuickItem* parent)
    : BeatDrivenItem(parent),
      narrowHaloLayer_(
          addLayer([this](QPainter& painter, const QRectF& rect) { paintHalo(painter, rect, narrowestWidth); },
                   haloReach(PulseArea::window))),
      wideHaloLayer_(addLayer([this](QPainter& painter, const QRectF& rect) { paintHalo(painter, rect, widestWidth); },
                              haloReach(PulseArea::window))),
      // The thin rim runs along the edge, clear of any text: it is drawn everywhere.
      rimLayer_(addLayer([this](QPainter& painter, const QRectF& rect) { paintRim(painter, rect); }, rimReach, true)) {
    // The layer's corner reach follows the radius, so setCornerRadius has to repeat this call.
    rimLayer_->setCornerReach(cornerRadius_ + rimReach);
    measureHaloSpans();
    // The accent is tinted into the cached images but is not part of their key, so a new accent
    // must drop them.
    connect(this, &BeatDrivenItem::accentChanged, this, [this] { haloImages_.clear(); });
}

void MusicPulseBorder::setArea(PulseArea area) {
    if (area_ == area) return;
    area_ = area;
    narrowHaloLayer_->setReach(haloReach(area_));
    wideHaloLayer_->setReach(haloReach(area_));
    // The beat cross-fades by these stored spans, so they must match the new area before anything
    // is shown again. The cached images can stay: they are keyed by span and do not otherwise
    // depend on the area.
    measureHaloSpans();
    emit areaChanged();
    repaintLayers();
}

void MusicPulseBorder::setAreaFromView(int area) {
    // An index from a view outside the enumeration leaves the current area as it is.
    if (area < 0 || area > static_cast<int>(PulseArea::toneDesk)) return;
    setArea(static_cast<PulseArea::Value>(area));
}

void MusicPulseBorder::setCornerRadius(double radius) {
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    rimLayer_->setCornerReach(cornerRadius_ + rimReach);
    // The images hold the rounded corner but are keyed by span alone, so those of the old radius
    // have to go.
    haloImages_.clear();
    emit cornerRadiusChanged();
    repaintLayers();
}

std::optional<PulseBorderLook> MusicPulseBorder::currentLook() const {
    if (reduceDecorativeMotion()) return std::nullopt;
    // Read once, so that both drives come from the same levels.
    const auto levels = beatLevels();
    return pulseBorderLook(area_, bandDrive(levels, area_.brightnessBandIndex()),
                           bandDrive(levels, area_.widthBandIndex()));
}

void MusicPulseBorder::showBeat() {
    const auto look = currentLook();
    showHalo(look ? look->halo : std::nullopt);
    rimLayer_->showAt(look ? look->rimOpacity : 0);
}

// The narrow halo fades out and the wide one in as the span widens; together they carry the
// halo's strength.
void MusicPulseBorder::showHalo(const std::optional<PulseHalo>& halo) {
    if (!halo) {
        narrowHaloLayer_->showAt(0);
        wideHaloLayer_->showAt(0);
        return;
    }
    const double narrowest = narrowestSpan_;
    const double widest = widestSpan_;
    // With spans from 8 to 28, a halo of span 12 lies 0.2 of the way: the narrow layer gets 0.8 of
    // the strength and the wide one 0.2. When both ends are equal, the wide layer carries it all
    // and the division by zero is avoided.
    const double towardWide =
        widest > narrowest ? std::clamp((halo->span - narrowest) / (widest - narrowest), 0.0, 1.0) : 1.0;
    narrowHaloLayer_->showAt(halo->strength * (1 - towardWide));
    wideHaloLayer_->showAt(halo->strength * towardWide);
}

void MusicPulseBorder::measureHaloSpans() {
    narrowestSpan_ = haloAtWidth(narrowestWidth).span;
    widestSpan_ = haloAtWidth(widestWidth).span;
}

PulseHalo MusicPulseBorder::haloAtWidth(double widthDrive) const {
    // Full brightness makes sure the glow passes the halo's threshold. The span depends only on
    // the width drive, and the strength computed here is not painted in, since showHalo applies
    // the current one as layer opacity.
    const auto look = pulseBorderLook(area_, 1.0, widthDrive);
    return look && look->halo ? *look->halo : PulseHalo{};
}

void MusicPulseBorder::paintHalo(QPainter& painter, const QRectF& rect, double widthDrive) {
    const PulseHalo halo = haloAtWidth(widthDrive);
    // A span of 0 is also what haloAtWidth returns when the look has no halo.
    if (halo.span <= 0 || rect.isEmpty()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, haloImage(halo));
}

void MusicPulseBorder::paintRim(QPainter& painter, const QRectF& rect) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted opaque whatever the accent's own alpha, because the beat sets the rim's opacity on
    // the layer.
    strokeInside(painter, rect, cornerRadius_, withOpacity(accent(), 1), 1.2);
}

const QImage& MusicPulseBorder::haloImage(const PulseHalo& halo) {
    // Rounded up and at least 1, so a tiny item still gets a valid image: a width of 401 gives 101
    // pixels.
    const QSize imageSize(std::max(1, static_cast<int>(std::ceil(width() * haloScale))),
                          std::max(1, static_cast<int>(std::ceil(height() * haloScale))));
    // The size is not part of the key either, so a resize empties the cache before the lookup.
    if (haloImageSize_ != imageSize) {
        haloImages_.clear();
        haloImageSize_ = imageSize;
    }
    auto found = haloImages_.find(halo.span);
    if (found == haloImages_.end()) found = haloImages_.emplace(halo.span, paintHaloImage(halo, imageSize)).first;
    // The reference holds until the cache is next cleared; adding further spans to a std::map does
    // not move it.
    return found->second;
}

// Three blurred strokes inside the border, white at unit strength, then tinted with the accent.
QImage MusicPulseBorder::paintHaloImage(const PulseHalo& halo, const QSize& imageSize) const {
    const QRectF rect(0, 0, width() * haloScale, height() * haloScale);
    const double radius = cornerRadius_ * haloScale;
    struct Layer {
        double opacity;
        double lineWidth;
        double blur;
    };
    // Widths and blurs are in item units and are scaled down when used. For a span of 28 the inner
    // line is 8.4 wide with a blur of 5.88, which becomes 2.1 and a radius of 1 in the image.
    const Layer layers[] = {{1.0, halo.innerLineWidth, halo.innerLineWidth * 0.7},
                            {0.69, halo.middleLineWidth, halo.middleLineWidth * 0.75},
                            {0.375, halo.span, halo.span * 0.8}};
    QImage image = makeTransparentPicture(imageSize);
    QPainter composite(&image);
    for (const Layer& layer : layers) {
        QImage stroke = makeTransparentPicture(imageSize);
        {
            // This painter lives in its own block so that it has finished before the blur works on
            // the pixels.
            QPainter painter(&stroke);
            painter.setRenderHint(QPainter::Antialiasing);
            strokeInside(painter, rect, radius, primaryAt(layer.opacity), layer.lineWidth * haloScale);
        }
        // A radius that rounds to 0 leaves the stroke unblurred.
        softBlur(stroke, static_cast<int>(std::lround(layer.blur * haloScale)));
        composite.drawImage(0, 0, stroke);
    }
    // SourceIn keeps the coverage of the white strokes and replaces their colour with the accent,
    // whose own alpha scales the result.
    composite.setCompositionMode(QPainter::CompositionMode_SourceIn);
    composite.fillRect(image.rect(), accent());
    return image;
}

}  // namespace sorvane
