// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind of change between two reports of another player: new song, restart, more of the same,
// or nothing playing.
#include <optional>

#include "core/recommendation/now_playing_track.h"

namespace sorvane {

enum class NowPlayingTransition {
    newSong,
    restarted,
    continuing,
    notPlaying
};

NowPlayingTransition classifyNowPlayingTransition(const std::optional<NowPlayingTrack>& from,
                                                  const NowPlayingTrack& to);

}  // namespace sorvane
