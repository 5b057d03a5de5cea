// The lyrics panels' screenshot states.
#include <QTemporaryDir>

#include "demo_desk.h"
#include "screenshot_state.h"
#include "ui/shell/main_window_model.h"

namespace sorvane {

QList<ScreenshotState> lyricsScreenshotStates() {
    auto folder = std::make_shared<QTemporaryDir>();
    return {
        // The deck playing a track with synced lyrics, the lyrics column open beside the editor.
        {.fileName = QStringLiteral("lyrics.png"),
         .prepareDesk =
             [folder](DemoDesk& desk, QString& error) {
                 desk.defaults().set(MainWindowModel::lyricsPanelOpenKey, true);
                 return playDemoTrack(desk, folder, error);
             }},
    };
}

}  // namespace sorvane
