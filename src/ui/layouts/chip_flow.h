// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a row of chips lands when it flows left to right and wraps like words in a paragraph: every
// chip keeps its ideal size, and a chip that would pass the right edge starts the next row.
#include <QPointF>
#include <QSizeF>

#include <vector>

namespace sorvane {

struct ChipFlow {
    std::vector<QPointF> origins;  // each chip's top-left corner, in the order given
    QSizeF size;                   // the available width by the height of all rows
};

// `availableWidth` 0 stands for an unspecified width (every chip after the first wraps); an infinite
// width keeps every chip in one row. Gaps of `spacing` separate chips in a row and rows.
ChipFlow flowChips(const std::vector<QSizeF>& chipSizes, double availableWidth, double spacing,
                   QPointF origin = QPointF());

}  // namespace sorvane
