// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/now_playing_transition.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using T = NowPlayingTransition;

// Two calls give the same player, title, artist and album, so a pair of songs differs in play
// state and position unless with() changes another field.
NowPlayingTrack song(bool playing, std::optional<double> position) {
    NowPlayingTrack track;
    track.sourceBundleID = "org.gnome.Rhythmbox3";
    track.title = "Song";
    track.artist = "Artist";
    track.album = "Album";
    track.genre = "Rock";
    track.isPlaying = playing;
    track.positionSeconds = position;
    return track;
}

struct Case {
    const char* name;
    std::optional<NowPlayingTrack> from;
    NowPlayingTrack to;
    T expected;
};

// Works on its own copy, so the caller's track is untouched. The plain function pointer means the
// lambdas passed in cannot capture anything.
NowPlayingTrack with(NowPlayingTrack track, void (*change)(NowPlayingTrack&)) {
    change(track);
    return track;
}

TEST(NowPlayingTransitionTest, ClassifiesEveryKindOfChange) {
    // A track that is not playing yields notPlaying, even if it was not seen before. Next, another
    // player, artist or album, compared with case, makes a new song; the genre does not count. For
    // the same song, a restart needs a new position of at most 3 s, reached by moving back or
    // after a pause: 100 to 2 restarts, 1 to 2 continues, and a resume at 3.5 continues. When a
    // position is missing while playing, the song continues.
    const Case cases[] = {
        {"first report", std::nullopt, song(true, 50), T::newSong},
        {"stop of an unseen song", std::nullopt, song(false, 10), T::notPlaying},
        {"pause of the same song", song(true, 10), song(false, 10), T::notPlaying},
        {"back to the top", song(true, 100), song(true, 2), T::restarted},
        {"moving forward early", song(true, 1), song(true, 2), T::continuing},
        {"resume within three seconds", song(false, 2), song(true, 2), T::restarted},
        {"exactly three seconds after a pause", song(false, 2), song(true, 3.0), T::restarted},
        {"resume past three seconds", song(false, 2), song(true, 3.5), T::continuing},
        {"old position unknown", song(true, std::nullopt), song(true, 1), T::continuing},
        {"new position unknown", song(true, 100), song(true, std::nullopt), T::continuing},
        {"another player", song(true, 10), with(song(true, 10), [](NowPlayingTrack& t) { t.sourceBundleID = "vlc"; }),
         T::newSong},
        {"artist disappears", song(true, 10), with(song(true, 10), [](NowPlayingTrack& t) { t.artist.reset(); }),
         T::newSong},
        {"album case differs", song(true, 10), with(song(true, 10), [](NowPlayingTrack& t) { t.album = "album"; }),
         T::newSong},
        {"only the genre changed", song(true, 100), with(song(true, 2), [](NowPlayingTrack& t) { t.genre = "Pop"; }),
         T::restarted},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyNowPlayingTransition(c.from, c.to), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace sorvane
