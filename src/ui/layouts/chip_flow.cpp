// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/chip_flow.h"

#include <algorithm>

namespace sorvane {

ChipFlow flowChips(const std::vector<QSizeF>& chipSizes, double availableWidth, double spacing, QPointF origin) {
    ChipFlow flow;
    flow.origins.reserve(chipSizes.size());
    const double right = origin.x() + availableWidth;
    double x = origin.x();
    double y = origin.y();
    double rowHeight = 0;
    for (const QSizeF& chip : chipSizes) {
        // x already counts the gap after the previous chip; a chip ending exactly at the edge stays.
        if (x > origin.x() && x + chip.width() > right) {
            x = origin.x();
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        flow.origins.emplace_back(x, y);
        x += chip.width() + spacing;
        rowHeight = std::max(rowHeight, chip.height());
    }
    flow.size = QSizeF(availableWidth, y - origin.y() + rowHeight);
    return flow;
}

}  // namespace sorvane
