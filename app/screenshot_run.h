// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `zephra --screenshot DIR`: renders the main window over a demo desk in each view state to
// DIR/<state>.png, in the language a start of the desk would choose. Returns the exit code: 0 when
// every state was written.
#include <QQuickWindow>
#include <QString>

#include <functional>

#include "demo_desk.h"
#include "screenshot_state.h"

namespace sorvane {

struct ScreenshotRun {
    ScreenshotRun() = delete;

    static int run(const QString& folder);

    // Acts on one state's settled window; false with `error` set when it failed.
    using Visitor = std::function<bool(const ScreenshotState&, QQuickWindow&, QString& error)>;
    // Brings up every state in turn over a demo desk whose settings show `language` and hands its
    // settled window to `visit`; the translation of `language` must be installed by the caller.
    // Returns the number of states that failed, each reported on standard error.
    static int forEachState(const DemoInterfaceLanguage& language, const Visitor& visit);
};

}  // namespace sorvane
