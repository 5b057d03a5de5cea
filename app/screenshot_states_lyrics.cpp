// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics panels' screenshot states.
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "core/support/settings_registry.h"
#include "demo_desk.h"
#include "screenshot_state.h"
#include "ui/shell/main_window_geometry.h"
#include "ui/shell/main_window_model.h"

namespace sorvane {

QList<ScreenshotState> lyricsScreenshotStates() {
    auto folder = std::make_shared<QTemporaryDir>();
    return {
        // The deck playing a track with synced lyrics, the lyrics column open beside the editor.
        {.fileName = QStringLiteral("lyrics.png"),
         .prepareDesk =
             [folder](DemoDesk& desk, QString& error) {
                 settings::lyricsPanelOpen.write(desk.defaults(), true);
                 return playDemoTrack(desk, folder, error);
             },
         // The window grows to the width the lyrics column needs, as a desktop window would.
         .prepareWindow =
             [](QQuickWindow& window, QString&) {
                 const int needed = static_cast<int>(std::ceil(MainWindowGeometry::neededWindowWidth(true)));
                 window.resize(std::max(window.width(), needed), window.height());
                 return true;
             }},
    };
}

}  // namespace sorvane
