// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/flowing_chips.h"

#include <cmath>
#include <vector>

#include "ui/layouts/chip_flow.h"

namespace sorvane {

FlowingChips::FlowingChips(QQuickItem* parent) : QQuickItem(parent) {}

void FlowingChips::setSpacing(double spacing) {
    // NaN has to be turned away explicitly: it never equals itself, so the second test alone would
    // let it through every time.
    if (!std::isfinite(spacing) || spacing == spacing_) return;
    spacing_ = spacing;
    emit spacingChanged();
    // Polishing is deferred, so several changes before the next frame lead to one layout pass.
    polish();
}

void FlowingChips::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange) watch(value.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) polish();
    QQuickItem::itemChange(change, value);
}

void FlowingChips::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Rows depend on the width alone. Reacting to height as well would schedule another pass
    // whenever the implicit height set in updatePolish changes the item's height.
    if (newGeometry.width() != oldGeometry.width()) polish();
}

void FlowingChips::watch(QQuickItem* child) {
    // The implicit sizes are watched rather than the actual ones, because updatePolish sets the
    // actual size itself and would trigger itself again.
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void FlowingChips::updatePolish() {
    // The two lists grow in step, so an index names the same chip in `chips`, `sizes` and
    // flow.origins.
    std::vector<QQuickItem*> chips;
    std::vector<QSizeF> sizes;
    for (QQuickItem* child : childItems()) {
        // A repeater that makes chips is a child too, but takes no place in the flow.
        if (!child->isVisible() || child->inherits("QQuickRepeater")) continue;
        chips.push_back(child);
        sizes.emplace_back(child->implicitWidth(), child->implicitHeight());
    }
    const ChipFlow flow = flowChips(sizes, width(), spacing_);
    for (std::size_t index = 0; index < chips.size(); ++index) {
        chips[index]->setSize(sizes[index]);
        chips[index]->setPosition(flow.origins[index]);
    }
    // With width 100, spacing 6 and chips 40, 50 and 30 wide, all 20 high, the second ends at 96
    // and stays, the third would start at 102 and wraps to y 26, and the height is 46.
    setImplicitHeight(flow.size.height());
}

}  // namespace sorvane
