// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/main_window_geometry.h"

#include <algorithm>

namespace sorvane {

// Works out window sizes from its arguments and the header's constants, keeping no state. The
// minimum size and the lyrics fit test share this width, so they agree: 1280 alone, 1280 + 10 +
// 300 = 1590 with lyrics.
double MainWindowGeometry::neededWindowWidth(bool lyricsPanelVisible) {
    return lyricsPanelVisible ? baseMinWindowWidth + columnSpacing + lyricsPanelWidth : baseMinWindowWidth;
}

bool MainWindowGeometry::lyricsPanelFits(double offeredContentWidth) {
    // Adds both side insets back: 1570 + 20 = 1590 fits, 1569 does not.
    return offeredContentWidth + 2 * contentInset >= neededWindowWidth(true);
}

QSizeF MainWindowGeometry::minimumSize(bool lyricsPanelVisible, const std::optional<QRectF>& visibleScreenFrame) {
    const double width = neededWindowWidth(lyricsPanelVisible);
    if (!visibleScreenFrame) return {width, baseMinWindowHeight};
    return {std::min(width, visibleScreenFrame->width()), std::min(baseMinWindowHeight, visibleScreenFrame->height())};
}

std::optional<QRectF> MainWindowGeometry::clampFrameUp(const QRectF& frame, const QSizeF& needed,
                                                       const std::optional<QRectF>& visibleScreenFrame) {
    const double width = std::max(frame.width(), needed.width());
    const double height = std::max(frame.height(), needed.height());
    if (width == frame.width() && height == frame.height()) return std::nullopt;
    double x = frame.x();
    // y runs downwards: bottom 700 less height 690 gives y 10.
    double y = frame.bottom() - height;
    if (visibleScreenFrame) {
        const QRectF& visible = *visibleScreenFrame;
        // The outer max wins, so a frame wider than the screen keeps its left edge visible.
        x = std::max(visible.left(), std::min(visible.right() - width, x));
        y = std::max(visible.top(), std::min(visible.bottom() - height, y));
    }
    return QRectF(x, y, width, height);
}

}  // namespace sorvane
