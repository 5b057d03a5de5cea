// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch_plan.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

// Derives the launch steps from two inputs and computes a centred frame for a window no screen
// shows, touching no window itself.
LaunchPlan::Steps LaunchPlan::steps(bool loginItemLaunch, const QString& platformName) {
    return Steps{.showAndActivate = !loginItemLaunch,
                 .recentreOffScreen = !platformName.startsWith(QStringLiteral("wayland")),
                 .hideAtLastPass = loginItemLaunch};
}

std::optional<QRect> LaunchPlan::recenteredFrame(const QRect& windowFrame, const QList<QRect>& screenFrames,
                                                 const std::optional<QRect>& mainScreenAvailable) {
    if (!mainScreenAvailable) return std::nullopt;
    // Sharing any area with a screen is enough, so a partly visible window stays put.
    const bool onAScreen = std::any_of(screenFrames.begin(), screenFrames.end(),
                                       [&](const QRect& screen) { return screen.intersects(windowFrame); });
    if (onAScreen) return std::nullopt;
    // Only the width is tested.
    const QSize size = windowFrame.width() > 0 ? windowFrame.size() : fallbackWindowSize;
    // QRectF gives the true middle: 960 for a width of 1920, where QRect would give 959.
    const QPointF centre = QRectF(*mainScreenAvailable).center();
    // A 980x640 window on a 1920x1080 area at 0,0 lands at 470,220; floor rounds halves the same
    // way at negative coordinates.
    const QPoint origin(static_cast<int>(std::floor(centre.x() - size.width() / 2.0)),
                        static_cast<int>(std::floor(centre.y() - size.height() / 2.0)));
    return QRect(origin, size);
}

}  // namespace sorvane
