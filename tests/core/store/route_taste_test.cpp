// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_taste.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Checks which source decides the listening taste of a route when several are available. A stated
// preference comes first; a local player then goes straight to the history, while other routes try
// the song playing in their own app, then whether they show video, and lastly the history. The
// helpers build a history with a clear favourite and a track whose source, genre and playing state
// can be varied.
ListeningGenreHistory rockHistory() {
    ListeningGenreHistory history;
    for (int i = 0; i < 12; ++i) history.record("Rock", "Band", support::Date(i));
    return history;
}

NowPlayingTrack playing(const std::string& bundleID, std::optional<std::string> genre, bool isPlaying = true) {
    NowPlayingTrack track;
    track.sourceBundleID = bundleID;
    track.title = "Song";
    track.artist = "Artist";
    track.genre = std::move(genre);
    track.isPlaying = isPlaying;
    return track;
}

TEST(RouteTaste, TheFirstSourceThatSpeaksWins) {
    const ListeningGenreHistory history = rockHistory();
    const ListeningTaste fromHistory = ListeningTaste::from(history);
    // The fallback rows mean something only if the history yields a definite taste, so this is
    // checked before the table is used.
    ASSERT_EQ(fromHistory.dominantPreset, GenrePreset::rock);
    const ListeningTaste preferredEdm{GenrePreset::edm, "EDM", std::nullopt, 0.85, std::nullopt};
    // The expected preference carries this label, so a changed display name stops the test here
    // rather than in a puzzling row.
    ASSERT_EQ(std::string(displayName(GenrePreset::edm)), "EDM");
    const ListeningTaste song = ListeningTaste::currentSong("Hip-Hop/Rap", "Artist");

    struct Case {
        const char* label;
        RouteKind kind;
        std::string bundleID;
        std::string displayName;
        std::optional<GenrePreset> preference;
        std::optional<NowPlayingTrack> nowPlaying;
        ListeningTaste expected;
    };
    const std::string player = "org.gnome.Rhythmbox3";
    // Each row removes or spoils one source to show which comes next. A flat preference still
    // counts as a decision and gives no taste, although a song is playing. A song is passed over
    // when it is paused, belongs to another bundle identifier or has an empty genre; for mpv the
    // empty genre leads to the movie taste, not to the history. The browser app counts as video
    // under the display name YouTube.
    const Case cases[] = {
        {"preference flat", RouteKind::appTap, player, "Rhythmbox", GenrePreset::flat, playing(player, "Hip-Hop/Rap"),
         ListeningTaste::none()},
        {"preference over the song", RouteKind::appTap, player, "Rhythmbox", GenrePreset::edm,
         playing(player, "Hip-Hop/Rap"), preferredEdm},
        {"player deck uses the history", RouteKind::localPlayer, "zephra.player.local", "Player", std::nullopt,
         playing("zephra.player.local", "Hip-Hop/Rap"), fromHistory},
        {"song of the route's app", RouteKind::appTap, player, "Rhythmbox", std::nullopt,
         playing(player, "Hip-Hop/Rap"), song},
        {"song paused", RouteKind::appTap, player, "Rhythmbox", std::nullopt, playing(player, "Hip-Hop/Rap", false),
         fromHistory},
        {"song of another app", RouteKind::appTap, player, "Rhythmbox", std::nullopt,
         playing("org.kde.elisa", "Hip-Hop/Rap"), fromHistory},
        {"song without genre", RouteKind::appTap, "mpv", "mpv", std::nullopt, playing("mpv", ""),
         ListeningTaste::movie()},
        {"video player", RouteKind::appTap, "mpv", "mpv", std::nullopt, std::nullopt, ListeningTaste::movie()},
        {"video web app", RouteKind::appTap, "com.google.Chrome.app.abc", "YouTube", std::nullopt, std::nullopt,
         ListeningTaste::movie()},
        {"anything else", RouteKind::appTap, player, "Rhythmbox", std::nullopt, std::nullopt, fromHistory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new route for each row keeps a preference from carrying over to the next.
        AppRoute route(support::Uuid::random(), c.bundleID, c.displayName, std::nullopt, std::nullopt);
        route.kind = c.kind;
        route.aiGenrePreference = c.preference;
        EXPECT_EQ(RouteTaste::forRoute(route, c.nowPlaying, history), c.expected);
    }
}

}  // namespace
}  // namespace sorvane
