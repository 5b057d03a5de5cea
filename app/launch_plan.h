// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pure rules of the end of a launch: whether the window stays hidden, when the chrome passes
// run, and where a window that lies on no screen is moved to.
#include <QList>
#include <QRect>
#include <QString>

#include <chrono>
#include <optional>

namespace sorvane {

struct LaunchPlan {
    LaunchPlan() = delete;

    // The passes run at once, then at these delays after the launch handler; the last one also
    // hides the window of a hidden launch.
    static constexpr std::chrono::milliseconds secondPassDelay{100};
    static constexpr std::chrono::milliseconds lastPassDelay{500};
    // The size given to a window lying on no screen whose width is zero.
    static constexpr QSize fallbackWindowSize{980, 640};

    // What the launch does with the main window.
    struct Steps {
        bool showAndActivate = true;    // shown and raised at once
        bool recentreOffScreen = true;  // each pass moves a window lying on no screen
        bool hideAtLastPass = false;    // the last pass hides the window

        bool operator==(const Steps&) const = default;
    };

    // The steps of a launch started by the login item (`--login-item`, the only sign of a hidden
    // login launch) or not, on the named windowing platform (on Wayland no window places itself).
    static Steps steps(bool loginItemLaunch, const QString& platformName);

    // The frame a window must be moved to: none when it intersects any screen's frame, or when
    // there is no main screen; otherwise centred in the main screen's available area, at its own
    // size, or at the fallback size when its width is zero.
    static std::optional<QRect> recenteredFrame(const QRect& windowFrame, const QList<QRect>& screenFrames,
                                                const std::optional<QRect>& mainScreenAvailable);
};

}  // namespace sorvane
