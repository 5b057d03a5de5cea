// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/hud_surface_background.h"

#include <QPainter>

#include "ui/kit/surface_painting.h"
#include "ui/kit/view_environment.h"

namespace sorvane {

// Paints a layered surface in a translucent or a solid form. Each setter ignores an equal value,
// otherwise stores it, emits its signal and asks for a repaint, where paint reads all the state
// afresh. The solid form is not stored here but read from the followed environment, whose change
// handler therefore has to both notify QML and repaint.
HUDSurfaceBackground::HUDSurfaceBackground(QQuickItem* parent)
    : ImagePaintedItem(parent), environment_(this, &ViewEnvironment::reduceTransparencyChanged, [this] {
          emit isSolidChanged();
          update();
      }) {
    setAntialiasing(true);
}

// Starts following the environment only once QML has finished setting up the item, after the base
// class has completed.
void HUDSurfaceBackground::componentComplete() {
    ImagePaintedItem::componentComplete();
    environment_.start();
}

bool HUDSurfaceBackground::isSolid() const {
    return environment_.values().reduceTransparency();
}

void HUDSurfaceBackground::setDepth(HUDSurfaceDepth depth) {
    if (depth_ == depth) return;
    depth_ = depth;
    emit depthChanged();
    update();
}

void HUDSurfaceBackground::setDepthFromView(int depth) {
    // QML passes a plain int: 0, 1 and 2 are frame, panel and row, while -1 or 3 leaves the depth
    // as it was, without a signal. A depth added after row needs this bound moved.
    if (depth < 0 || depth > static_cast<int>(HUDSurfaceDepth::row)) return;
    setDepth(static_cast<HUDSurfaceDepth>(depth));
}

void HUDSurfaceBackground::setCornerRadius(double radius) {
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    emit cornerRadiusChanged();
    update();
}

void HUDSurfaceBackground::setAccent(const QColor& accent) {
    if (accent_ == accent) return;
    accent_ = accent;
    emit accentChanged();
    update();
}

void HUDSurfaceBackground::setIsActive(bool active) {
    if (isActive_ == active) return;
    isActive_ = active;
    emit isActiveChanged();
    update();
}

std::optional<double> HUDSurfaceBackground::accentRimOpacity(const QColor& accent, bool isActive) {
    // An invalid colour needs its own test, because a default-constructed QColor reports full
    // alpha.
    if (!accent.isValid() || accent.alpha() == 0) return std::nullopt;
    return isActive ? 0.65 : 0.45;
}

void HUDSurfaceBackground::paint(QPainter* painter) {
    const QRectF rect = boundingRect();
    if (rect.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    const double stroke = strokeOpacity(depth_);
    if (isSolid()) {
        const QPainterPath shape = roundedShape(rect, cornerRadius_);
        // The opaque base goes first so nothing behind shows through, and the depth's tint then
        // lies on it.
        painter->fillPath(shape, QColor::fromRgba(solidBase));
        painter->fillPath(shape, primaryAt(fillOpacity(depth_)));
        const QColor rim = primaryAt(solidRimOpacity);
        // Two equal stops give an even rim, so in this form depth shows only in the fill.
        strokeRimInside(*painter, rect, cornerRadius_,
                        unitGradient(rect, {0.5, 0}, {0.5, 1}, {{0.0, rim}, {1.0, rim}}));
    } else {
        painter->fillPath(roundedShape(rect, cornerRadius_), primaryAt(fillOpacity(depth_)));
        paintTopLight(*painter, rect, cornerRadius_, 0.08, 0.25);
        // The rim fades to a quarter of its strength: a frame goes from 0.36 to 0.09, a row from
        // 0.30 to 0.075.
        strokeRimInside(
            *painter, rect, cornerRadius_,
            unitGradient(rect, {0.5, 0}, {0.5, 1}, {{0.0, primaryAt(stroke)}, {1.0, primaryAt(stroke / 4)}}));
    }
    // Applies to both forms and goes over the first rim, fading from the top left corner to the
    // bottom right.
    if (const auto opening = accentRimOpacity(accent_, isActive_)) {
        strokeRimInside(*painter, rect, cornerRadius_,
                        unitGradient(rect, {0, 0}, {1, 1},
                                     {{0.0, withOpacity(accent_, *opening)}, {1.0, withOpacity(accent_, 0.05)}}));
    }
}

}  // namespace sorvane
