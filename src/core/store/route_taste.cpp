// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_taste.h"

#include <string>

#include "core/audio/process_category.h"

namespace sorvane::RouteTaste {
namespace {

// Same confidence as the taste of the song playing now.
constexpr double preferenceConfidence = 0.85;

// Picks a taste by trying sources in a fixed order and returning at the first that applies; the
// helpers here answer whether a source has something to say. Nothing is remembered between calls,
// so the result depends only on the arguments.
ListeningTaste preferredTaste(GenrePreset preference) {
    if (preference == GenrePreset::flat) return ListeningTaste::none();
    return {preference, std::string(displayName(preference)), std::nullopt, preferenceConfidence, std::nullopt};
}

// The genre of the song the route's own application is playing, when it reports one.
std::optional<std::string> playingGenre(const AppRoute& route, const std::optional<NowPlayingTrack>& nowPlaying) {
    // The system may report a track from another application, or a paused one; neither says what
    // this route is playing.
    if (!nowPlaying || nowPlaying->sourceBundleID != route.bundleID || !nowPlaying->isPlaying) return std::nullopt;
    // An empty genre counts as missing, so the search goes on to the video check.
    if (!nowPlaying->genre || nowPlaying->genre->empty()) return std::nullopt;
    return nowPlaying->genre;
}

bool isVideoSource(const AppRoute& route) {
    return ProcessCategory::isVideo(route.bundleID) ||
           ProcessCategory::classifyWebApp(route.bundleID, route.displayName) == ProcessCategory::WebAppKind::video;
}

}  // namespace

ListeningTaste forRoute(const AppRoute& route, const std::optional<NowPlayingTrack>& nowPlaying,
                        const ListeningGenreHistory& history) {
    // A preference of flat also ends the search: it yields no taste instead of falling back to the
    // history.
    if (route.aiGenrePreference) return preferredTaste(*route.aiGenrePreference);
    if (route.kind == RouteKind::localPlayer) return ListeningTaste::from(history);
    // Asked before the video check, so a video application that reports a song's genre is tuned
    // for that song.
    if (const std::optional<std::string> genre = playingGenre(route, nowPlaying)) {
        return ListeningTaste::currentSong(*genre, nowPlaying->artist);
    }
    if (isVideoSource(route)) return ListeningTaste::movie();
    return ListeningTaste::from(history);
}

}  // namespace sorvane::RouteTaste
