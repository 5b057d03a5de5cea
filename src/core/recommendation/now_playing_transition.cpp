// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/now_playing_transition.h"

namespace sorvane {
namespace {

// A song restarted only when it is reported within its first three seconds.
constexpr double kRestartWindowSeconds = 3.0;

// Genre, duration, position and play state are left out, so a genre reported late does not make a
// new song.
bool isSameSong(const NowPlayingTrack& a, const NowPlayingTrack& b) {
    return a.sourceBundleID == b.sourceBundleID && a.title == b.title && a.artist == b.artist && a.album == b.album;
}

}  // namespace

NowPlayingTransition classifyNowPlayingTransition(const std::optional<NowPlayingTrack>& from,
                                                  const NowPlayingTrack& to) {
    if (!to.isPlaying) return NowPlayingTransition::notPlaying;
    if (!from || !isSameSong(*from, to)) return NowPlayingTransition::newSong;
    // Without a position a restart cannot be shown, so the song counts as continuing.
    if (!to.positionSeconds || *to.positionSeconds > kRestartWindowSeconds) {
        return NowPlayingTransition::continuing;
    }
    // Resuming near the start after a pause counts as a restart, even without a jump back.
    if (!from->isPlaying) return NowPlayingTransition::restarted;
    const double previous = from->positionSeconds.value_or(0.0);
    // From 180 s to 1.2 s is a restart; an unknown earlier position counts as 0 and means
    // continuing.
    return *to.positionSeconds < previous ? NowPlayingTransition::restarted : NowPlayingTransition::continuing;
}

}  // namespace sorvane
