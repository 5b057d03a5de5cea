// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's size rules: the minimum size its columns need, whether the lyrics column fits
// the width offered to the content, and the growth of a frame that is smaller than it must be.
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace sorvane {

struct MainWindowGeometry {
    static constexpr double baseMinWindowWidth = 1280;
    static constexpr double baseMinWindowHeight = 690;
    static constexpr double routeListWidth = 300;
    static constexpr double lyricsPanelWidth = 300;
    static constexpr double columnSpacing = 10;
    // The content is inset this much on the left, right and bottom, and each banner on the left,
    // right and top.
    static constexpr double contentInset = 10;

    // The window width the columns need, with or without the lyrics column.
    static double neededWindowWidth(bool lyricsPanelVisible);
    // The lyrics column fits when the content is offered at least what a window of the lyrics
    // minimum leaves it, so a window kept at that minimum always shows the column.
    static bool lyricsPanelFits(double offeredContentWidth);
    // The minimum window size, capped to the visible part of the window's screen when it has one.
    static QSizeF minimumSize(bool lyricsPanelVisible, const std::optional<QRectF>& visibleScreenFrame);
    // The frame grown to at least `needed` in each short dimension, keeping its bottom edge and
    // pulled inside the visible screen frame when there is one; none when it is large enough.
    static std::optional<QRectF> clampFrameUp(const QRectF& frame, const QSizeF& needed,
                                              const std::optional<QRectF>& visibleScreenFrame);
};

}  // namespace sorvane
