// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/track_query.h"

#include <gtest/gtest.h>

#include "core/lyrics/audio_file_tags.h"

namespace sorvane {
namespace {

// Checks how a lyrics query is filled from what is known about an audio file. fromFileName drops
// the extension, a leading track number and certain bracketed notes, then splits the rest into
// artist and title. fromTags prefers the tags, but only if they hold a usable title; otherwise it
// falls back to the same guess from the file name. The duration is handed through unchanged on
// both paths.
struct FileNameCase {
    const char* fileName;
    const char* title;
    std::optional<std::string> artist;
};

TEST(TrackQuery, guessesArtistAndTitleFromTheFileName) {
    // A leading number goes only when a dot or dash and further text set it apart, so "1234 Song"
    // and "01" stay whole. The split needs a dash with spaces around it, underscores counting as
    // spaces, and uses the first one: "A - B - C" gives artist A and title "B - C".
    const std::vector<FileNameCase> cases = {
        {"01 - Artist - Song (Official Video).mp3", "Song", "Artist"},
        {"Artist_-_Song.flac", "Song", "Artist"},
        {"07. Song Name [HQ].m4a", "Song Name", std::nullopt},
        {"1234 Song.wav", "1234 Song", std::nullopt},
        {"Song (Remastered 2011).flac", "Song", std::nullopt},
        {"Song [320 kbps].mp3", "Song", std::nullopt},
        {"Song (feat. Somebody).mp3", "Song (feat. Somebody)", std::nullopt},
        {"Song (Mahdi Remix).mp3", "Song", std::nullopt},
        {"Artist \u2013 Song.mp3", "Song", "Artist"},
        {"Artist \u2014 Song.mp3", "Song", "Artist"},
        {"Artist-Song.mp3", "Artist-Song", std::nullopt},
        {"A - B - C.mp3", "B - C", "A"},
        {"01 - .mp3", "", std::nullopt},
        {"01.mp3", "01", std::nullopt},
        {"12 \u2013 Song.live.flac", "Song.live", std::nullopt},
    };
    for (const FileNameCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        const TrackQuery query = TrackQuery::fromFileName(std::filesystem::path("/music") / c.fileName, 215.5);
        EXPECT_EQ(query.title, c.title);
        EXPECT_EQ(query.artist, c.artist);
        // A file name is never taken as a source for the album.
        EXPECT_EQ(query.album, std::nullopt);
        EXPECT_EQ(query.duration, 215.5);
    }
}

TEST(TrackQuery, tagsWithATitleWinOverTheFileName) {
    const std::filesystem::path file = "/music/Other - Name.flac";
    // Tag names match in any letter case. A title of two spaces still counts as a title and is
    // passed on untrimmed, so the file name is not consulted.
    const AudioFileTags tagged(
        std::vector<AudioFileTags::Item>{{"TITLE", "  "}, {"ARTIST", "Tag Artist"}, {"album", "Tag Album"}});
    EXPECT_EQ(TrackQuery::fromTags(tagged, file, 100), (TrackQuery{"  ", "Tag Artist", "Tag Album", 100}));

    // An artist without a title is dropped in favour of the file name.
    const AudioFileTags artistOnly(std::vector<AudioFileTags::Item>{{"artist", "Tag Artist"}});
    EXPECT_EQ(TrackQuery::fromTags(artistOnly, file, std::nullopt), (TrackQuery{"Name", "Other", std::nullopt, {}}));
    EXPECT_EQ(TrackQuery::fromTags(std::nullopt, file, std::nullopt), (TrackQuery{"Name", "Other", std::nullopt, {}}));
}

TEST(TrackQuery, skipsTagValuesThatAreNotUtf8) {
    // 0xC3 opens a two-byte sequence that 0x28 cannot finish, so the search moves on to the next
    // title. The artist has no second value and stays empty.
    const AudioFileTags tags(
        std::vector<AudioFileTags::Item>{{"title", "bad \xC3\x28"}, {"title", "Good"}, {"artist", "\xFF"}});
    EXPECT_EQ(TrackQuery::fromTags(tags, "/x.flac", std::nullopt),
              (TrackQuery{"Good", std::nullopt, std::nullopt, {}}));
}

}  // namespace
}  // namespace sorvane
