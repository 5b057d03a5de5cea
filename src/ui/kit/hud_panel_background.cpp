// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/hud_panel_background.h"

#include <QPainter>
#include <QRadialGradient>

#include "ui/kit/genre_motif_painter.h"
#include "ui/kit/surface_painting.h"

namespace sorvane {

namespace {

// Paints a whole panel in one of two coats, chosen at each repaint by the theme's glass flag. A
// new theme is stored, announced and followed by a repaint request, and the coats then read
// everything from the stored copy. Both fill the full rectangle and rely on the clip set
// beforehand for the rounded corners.
const QColor silver = QColor::fromRgbF(0.75f, 0.78f, 0.83f);
const QColor solidBase = QColor::fromRgbF(0.11f, 0.115f, 0.13f);

}  // namespace

HUDPanelBackground::HUDPanelBackground(QQuickItem* parent) : ImagePaintedItem(parent) {
    setAntialiasing(true);
}

void HUDPanelBackground::setTheme(const GenreTheme& theme) {
    // Compares every field of the theme, not just the id, so an equal copy causes no signal or
    // repaint.
    if (theme_ == theme) return;
    theme_ = theme;
    emit themeChanged();
    update();
}

void HUDPanelBackground::paint(QPainter* painter) {
    const QRectF rect = boundingRect();
    if (rect.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The fills below use the plain rectangle, so without this clip they would square off the
    // corners.
    painter->setClipPath(roundedShape(rect, cornerRadius));
    if (theme_.isGlass()) {
        paintGlassCoat(*painter, rect);
    } else {
        paintPaintedCoat(*painter, rect);
    }
}

void HUDPanelBackground::paintGlassCoat(QPainter& painter, const QRectF& rect) const {
    painter.fillRect(rect, solidBase);
    // Darkens the base by 8 percent: its red of 0.11 becomes about 0.101.
    painter.fillRect(rect, withOpacity(Qt::black, 0.08));
    painter.fillRect(rect, unitGradient(rect, {0, 0}, {0.7, 1.0},
                                        {{0.0, withOpacity(silver, 0.16)},
                                         {0.35, withOpacity(silver, 0.07)},
                                         {0.62, withOpacity(silver, 0)}}));
    strokeRimInside(
        painter, rect, cornerRadius,
        unitGradient(
            rect, {0.5, 0}, {0.5, 1},
            {{0.0, withOpacity(silver, 0.72)}, {0.35, withOpacity(silver, 0.28)}, {1.0, withOpacity(silver, 0.1)}}));
}

void HUDPanelBackground::paintPaintedCoat(QPainter& painter, const QRectF& rect) const {
    painter.fillRect(rect, theme_.base());
    for (const GenreThemeGlow& glow : theme_.glows()) {
        // Turns fractions into item coordinates: a centre of (0.16, 0.94) on a 1000 by 700 panel
        // becomes (160, 658).
        const QPointF center(rect.left() + glow.center.x() * rect.width(),
                             rect.top() + glow.center.y() * rect.height());
        QRadialGradient light(center, glow.radius);
        light.setColorAt(0, glow.color);
        // Beyond the radius the gradient holds this last, fully clear stop, so filling the whole
        // rectangle adds nothing outside the light.
        light.setColorAt(1, withOpacity(glow.color, 0));
        painter.fillRect(rect, light);
    }
    // Takes only a size, which fits because the item's bounding rectangle starts at the origin.
    // The painter's state comes back restored, so the clip still holds for the light and the rim.
    paintGenreMotif(painter, theme_.motif(), rect.size());
    paintTopLight(painter, rect, cornerRadius, 0.15, 0.28);
    if (theme_.hasAccentRim()) {
        const QColor& accent = theme_.accent();
        strokeRimInside(painter, rect, cornerRadius,
                        unitGradient(rect, {0.5, 0}, {0.5, 1},
                                     {{0.0, withOpacity(accent, 0.55)},
                                      {0.35, withOpacity(accent, 0.22)},
                                      {1.0, withOpacity(accent, 0.08)}}));
    }
}

}  // namespace sorvane
