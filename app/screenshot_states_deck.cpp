// SPDX-License-Identifier: GPL-3.0-or-later
// The deck's screenshot states.
#include <QTemporaryDir>

#include <memory>

#include "demo_desk.h"
#include "demo_track.h"
#include "screenshot_state.h"

namespace sorvane {

// Adds the player route, selects and starts it, and plays a generated track with synced lyrics
// from a folder that lives as long as the state.
bool playDemoTrack(DemoDesk& desk, const std::shared_ptr<QTemporaryDir>& folder, QString& error) {
    const std::optional<QString> track = folder->isValid() ? DemoTrack::write(folder->path()) : std::nullopt;
    if (!track) {
        error = QStringLiteral("the demo track could not be written");
        return false;
    }
    RouteStore& store = desk.store();
    store.addLocalPlayerRoute();
    for (const AppRoute& route : store.routes()) {
        if (route.kind != RouteKind::localPlayer) continue;
        store.setSelectedRouteID(route.id);
        store.startAudio(route.id, false);
    }
    store.playerModel()->addFiles({track->toStdString()});
    if (!store.playerModel()->isPlaying()) {
        error = QStringLiteral("the player deck did not start the demo track");
        return false;
    }
    return true;
}

QList<ScreenshotState> deckScreenshotStates() {
    auto folder = std::make_shared<QTemporaryDir>();
    return {
        {.fileName = QStringLiteral("deck.png"),
         .routes = 1,
         .liveRoutes = 0,
         .prepareDesk = [folder](DemoDesk& desk, QString& error) { return playDemoTrack(desk, folder, error); }},
    };
}

}  // namespace sorvane
