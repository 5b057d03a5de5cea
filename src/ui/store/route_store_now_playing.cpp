// SPDX-License-Identifier: GPL-3.0-or-later
// What the store does when another player announces a song, starts or pauses: AI Tune's song cycles,
// and automatic activation, which counts a paused application as silent.
#include "ui/store/route_store.h"

namespace sorvane {

void RouteStore::handleNowPlayingChange(const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next) {
    updateBroadcastPaused(next);
    aiTune_.handleNowPlayingChange(old, next);
}

void RouteStore::updateBroadcastPaused(const NowPlayingTrack& next) {
    const bool changed = next.isPlaying ? broadcastPausedBundles_.erase(next.sourceBundleID) != 0
                                        : broadcastPausedBundles_.insert(next.sourceBundleID).second;
    if (changed) reconcileAutoRoutes();
}

}  // namespace sorvane
