// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/local_lyrics_sources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "core/lyrics/lyrics_cache.h"
#include "flac_tag_fixture.h"
#include "support/fifo_reader_watch.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

class LocalLyricsSourcesTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    // Built from `folder`, so it must be declared after it. The file itself does not exist until a
    // test writes it.
    std::filesystem::path audio = folder.path() / "Song.live.flac";
};

TEST_F(LocalLyricsSourcesTest, sidecarReplacesTheLastExtension) {
    EXPECT_EQ(LocalLyricsSources::sidecarPath("/m/Song.live.flac"), "/m/Song.live.lrc");
    EXPECT_EQ(LocalLyricsSources::sidecarPath("/m/Song"), "/m/Song.lrc");
}

TEST_F(LocalLyricsSourcesTest, sidecarGivesOnlyTimedWellFormedText) {
    const std::filesystem::path sidecar = folder.path() / "Song.live.lrc";
    // The byte order mark comes before the first bracket; if it were kept, the first line would
    // not begin with its time.
    writeFile(sidecar, "\xEF\xBB\xBF[00:01.00]One\r\n[00:02.00]Two");
    ASSERT_TRUE(LocalLyricsSources::loadSidecar(audio));
    EXPECT_EQ(LocalLyricsSources::loadSidecar(audio)->size(), 2u);
    EXPECT_EQ(LocalLyricsSources::loadSidecar(audio)->front(), (LyricLine{0, 1.0, "One"}));

    // The second text starts with a valid time but goes on with bytes that are not UTF-8. Its
    // length of 22 is given because the string holds a zero byte, at which a plain literal would
    // be cut off.
    const std::vector<std::string> unusable = {
        "just words, no times",
        std::string("[00:01.00]\xFF\xFE binary \x00\x01", 22),
        "",
        "\xEF\xBB\xBF",
    };
    for (const std::string& contents : unusable) {
        SCOPED_TRACE(::testing::PrintToString(contents));
        writeFile(sidecar, contents);
        EXPECT_EQ(LocalLyricsSources::loadSidecar(audio), std::nullopt);
    }
    std::filesystem::remove(sidecar);
    EXPECT_EQ(LocalLyricsSources::loadSidecar(audio), std::nullopt);
    // A folder with the sidecar's name exists but can't be read as text.
    std::filesystem::create_directory(sidecar);
    EXPECT_EQ(LocalLyricsSources::loadSidecar(audio), std::nullopt);
}

TEST_F(LocalLyricsSourcesTest, oversizedSidecarIsPassedOver) {
    // Each line is timed and well formed, so the size of at least 10,000,000 bytes is the only
    // reason to refuse the file.
    std::string big;
    while (big.size() < 10u * 1000u * 1000u) big += "[00:01.00]a line of a very long file\n";
    writeFile(folder.path() / "Song.live.lrc", big);
    EXPECT_EQ(LocalLyricsSources::loadSidecar(audio), std::nullopt);
}

TEST_F(LocalLyricsSourcesTest, firstNonEmptyTagLyricsDecide) {
    // FFmpeg joins repeated keys into one value, so each lyrics item here has its own key.
    testing::writeTaggedFlac(audio, {{"TITLE", "T"},
                                     {"LYRICS-XXX", "\xC3\x28 not utf-8"},
                                     {"LYRICS", "first verse\n\nsecond verse"},
                                     {"LYRICS-ENG", "[00:01.00]never read"}});
    const std::optional<AudioFileTags> tags = AudioFileTags::read(audio);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->value("title"), "T");
    // In LYRICS-XXX, the byte C3 needs a continuation byte and 28 is none, so that text is passed
    // over. LYRICS comes next and decides, although LYRICS-ENG has times. The blank line keeps its
    // index of 1.
    EXPECT_THAT(LocalLyricsSources::loadEmbedded(tags),
                ::testing::ElementsAre(LyricLine{0, std::nullopt, "first verse"}, LyricLine{1, std::nullopt, ""},
                                       LyricLine{2, std::nullopt, "second verse"}));
}

TEST_F(LocalLyricsSourcesTest, lyricsKeysOfEveryTagFormatCount) {
    const AudioFileTags tags(
        std::vector<AudioFileTags::Item>{{"comment", "x"}, {"lyrics-eng", "[00:03.00]id3"}, {"lyricist", "no"}});
    // A suffix after "lyrics" is accepted, but "lyricist" only shares its first letters and must
    // not count.
    EXPECT_THAT(tags.lyricsTexts(), ::testing::ElementsAre("[00:03.00]id3"));
    EXPECT_THAT(LocalLyricsSources::loadEmbedded(tags), ::testing::ElementsAre(LyricLine{0, 3.0, "id3"}));
}

TEST_F(LocalLyricsSourcesTest, unreadableFilesHaveNoTags) {
    writeFile(audio, "not audio at all");
    EXPECT_TRUE(LocalLyricsSources::loadEmbedded(AudioFileTags::read(audio)).empty());
    EXPECT_EQ(AudioFileTags::read(folder.path() / "missing.flac"), std::nullopt);
    // A folder is refused just like a missing file.
    EXPECT_EQ(AudioFileTags::read(folder.path()), std::nullopt);
}

// Nobody writes to the pipe: opening it as audio would wait for ever (the watch ends such a wait and
// reports the open).
TEST_F(LocalLyricsSourcesTest, aPipeNamedLikeAudioIsNotOpened) {
    const std::filesystem::path pipe = folder.path() / "stream.flac";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::optional<AudioFileTags> tags;
    // The read runs inside the callback while the pipe is watched; the result is checked
    // afterwards.
    EXPECT_FALSE(testing::callOpensFifo(pipe, [&] { tags = AudioFileTags::read(pipe); }));
    EXPECT_EQ(tags, std::nullopt);
}

TEST(LyricsCache, namesFilesOnlyByTheHashOfThePath) {
    // The full name is pinned because files already cached are found by it: with another hash they
    // would be lost to later loads.
    EXPECT_EQ(LyricsCache::fileName("/music/a.flac"),
              "c9fad484f1dd3d6b0147f8d4a903552b5cc35a7a4728db3228a539189c05d739.lrc");
    // The same file name in two folders must not share a cache entry.
    EXPECT_NE(LyricsCache::fileName("/music/a.flac"), LyricsCache::fileName("/music/copy/a.flac"));
    EXPECT_EQ(LyricsCache::fileName("/music/../../etc/passwd").find('/'), std::string::npos);
}

TEST(LyricsCache, storesTextUnchangedAndReadsItBack) {
    testing::TemporaryFolder folder;
    // The folder doesn't exist yet. Loading from it gives nothing, and the first store has to
    // create it.
    const LyricsCache cache(folder.path() / "lyrics");
    EXPECT_EQ(cache.load("/m/a.flac"), std::nullopt);
    cache.store("plain one\nplain two", "/m/a.flac");
    EXPECT_THAT(*cache.load("/m/a.flac"), ::testing::ElementsAre(LyricLine{0, std::nullopt, "plain one"},
                                                                 LyricLine{1, std::nullopt, "plain two"}));
    // Replaces the plain text stored for the same path. A time without a fraction reads as 1.0 s.
    cache.store("[00:01]synced", "/m/a.flac");
    EXPECT_THAT(*cache.load("/m/a.flac"), ::testing::ElementsAre(LyricLine{0, 1.0, "synced"}));
    EXPECT_EQ(cache.load("/m/b.flac"), std::nullopt);
    // Without a folder the cache can still be used and finds nothing.
    EXPECT_EQ(LyricsCache(std::nullopt).load("/m/a.flac"), std::nullopt);
}

TEST(LyricsCache, RemovesOnlyTheTemporariesOfInterruptedStores) {
    testing::TemporaryFolder folder;
    const std::filesystem::path lyrics = folder.path() / "lyrics";
    std::filesystem::create_directories(lyrics);
    const std::string cached = LyricsCache::fileName("/m/a.flac");
    std::ofstream(lyrics / ("." + cached + ".partial-Ab3xZ9")) << "cut";
    std::ofstream(lyrics / cached) << "kept";
    std::ofstream(lyrics / ("." + cached + ".backup")) << "kept";
    // Construction does the clean-up, so the files above have to be in place before it.
    const LyricsCache cache(lyrics);
    EXPECT_FALSE(std::filesystem::exists(lyrics / ("." + cached + ".partial-Ab3xZ9")));
    EXPECT_TRUE(std::filesystem::exists(lyrics / ("." + cached + ".backup")));
    // The finished file survives and still loads, its one word read as an untimed line.
    EXPECT_TRUE(cache.load("/m/a.flac"));
}

}  // namespace
}  // namespace sorvane
