// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/kit_icon.h"

#include <QPainter>

#include "ui/kit/svg_icon.h"

namespace sorvane {

// Draws a named SVG symbol, tinted and centred in the item. Each setter ignores an unchanged
// value; otherwise it stores it, signals and asks for a repaint, and paint looks the icon up by
// name again.
KitIcon::KitIcon(QQuickItem* parent) : ImagePaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setImplicitSize(size_, size_);
}

void KitIcon::setName(const QString& name) {
    if (name_ == name) return;
    name_ = name;
    emit nameChanged();
    update();
}

void KitIcon::setSize(double size) {
    // Written as a negation so that NaN is refused along with negative sizes; 0 is accepted.
    if (size_ == size || !(size >= 0)) return;
    size_ = size;
    setImplicitSize(size, size);
    emit sizeChanged();
    update();
}

void KitIcon::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    emit colorChanged();
    update();
}

bool KitIcon::isAvailable() const {
    return SvgIcon::named(name_) != nullptr;
}

void KitIcon::paint(QPainter* painter) {
    const SvgIcon* icon = SvgIcon::named(name_);
    if (!icon) return;
    const double side = std::min(width(), height());
    if (side <= 0) return;
    // Centres the square: in a 30 by 20 item the side is 20 and the origin moves 5 right.
    painter->translate((width() - side) / 2, (height() - side) / 2);
    icon->paint(*painter, side, color_);
}

}  // namespace sorvane
