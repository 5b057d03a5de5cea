// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listening taste AI Tune assumes for a route, from the first source that speaks: the route's own
// genre preference, the music history for the player deck, the genre of the song the route's
// application is playing, a film taste for video sources, and otherwise the music history.
#include <optional>

#include "core/models/app_route.h"
#include "core/models/listening_genre_history.h"
#include "core/recommendation/listening_taste.h"
#include "core/recommendation/now_playing_track.h"

namespace sorvane::RouteTaste {

// `nowPlaying` is the track the system reports as playing now, from whichever application.
ListeningTaste forRoute(const AppRoute& route, const std::optional<NowPlayingTrack>& nowPlaying,
                        const ListeningGenreHistory& history);

}  // namespace sorvane::RouteTaste
