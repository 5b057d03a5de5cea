// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/audio_file_expansion.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how dropped files and folders turn into a list of audio files. The tests build small
// trees in a temporary folder, expand them and compare bare file names, because sorting goes by
// file name and not by path. Later tests cover duplicates, missing files, links that form loops
// and a folder that cannot be read.
class AudioFileExpansionTest : public ::testing::Test {
protected:
    fs::path at(const std::string& relative) const { return fs::path(folder.path().toStdString()) / relative; }
    fs::path touch(const std::string& relative) const {
        const fs::path file = at(relative);
        fs::create_directories(file.parent_path());
        // One byte is enough, because files are chosen by extension and their contents are never
        // valid audio here.
        std::ofstream(file) << "x";
        return file;
    }
    static std::vector<std::string> names(const std::vector<fs::path>& files) {
        std::vector<std::string> result;
        for (const fs::path& file : files) result.push_back(file.filename().string());
        return result;
    }

    QTemporaryDir folder;
};

// The last extension decides, so "a.flac.lrc" is refused, and a bare "flac" has no extension at
// all.
TEST(AudioFileExpansionSupport, qualifiesByLowerCasedExtensionOnly) {
    struct Case {
        const char* path;
        bool supported;
    };
    for (const Case& c : std::initializer_list<Case>{{"a.flac", true},
                                                     {"a.m4a", true},
                                                     {"a.mp3", true},
                                                     {"a.wav", true},
                                                     {"a.aif", true},
                                                     {"a.aiff", true},
                                                     {"a.aac", true},
                                                     {"a.caf", true},
                                                     {"Song.MP3", true},
                                                     {"a.ogg", false},
                                                     {"notes.txt", false},
                                                     {"flac", false},
                                                     {"a.flac.lrc", false}})
        EXPECT_EQ(AudioFileExpansion::isSupported(c.path), c.supported) << c.path;
}

// Numbers compare by value, so 2 comes before 10, and letters ignore case, so "A.flac" precedes
// "b.mp3". The deeply nested "1.aiff" still sorts first, and a hidden folder hides what is inside
// it.
TEST_F(AudioFileExpansionTest, walksAFolderSkippingHiddenEntriesInNaturalOrder) {
    for (const char* name :
         {"b.mp3", "A.flac", "10.wav", "2.wav", ".x.mp3", "cover.jpg", "deep/er/1.aiff", ".hidden/inside.mp3"})
        touch(name);
    EXPECT_THAT(names(AudioFileExpansion::expand({at("")})),
                ElementsAre("1.aiff", "2.wav", "10.wav", "A.flac", "b.mp3"));
}

TEST_F(AudioFileExpansionTest, sortsAllInputsTogetherByFileNameAndKeepsDuplicates) {
    const fs::path one = touch("one/b.mp3");
    touch("one/d.mp3");
    touch("two/a.mp3");
    touch("two/c.mp3");
    // "b.mp3" is reached through its folder and again as a path of its own, and both entries are
    // kept.
    const std::vector<fs::path> files = AudioFileExpansion::expand({at("one"), at("two"), one});
    EXPECT_THAT(names(files), ElementsAre("a.mp3", "b.mp3", "b.mp3", "c.mp3", "d.mp3"));
}

TEST_F(AudioFileExpansionTest, takesPlainPathsByExtensionEvenWhenMissing) {
    const fs::path text = touch("readme.txt");
    // "gone.WAV" was never created; a plain path is judged by its extension without asking whether
    // it exists.
    EXPECT_THAT(names(AudioFileExpansion::expand({at("gone.WAV"), text})), ElementsAre("gone.WAV"));
    EXPECT_THAT(AudioFileExpansion::expand({text}), IsEmpty());
}

TEST_F(AudioFileExpansionTest, appendsAFolderNamedLikeAudioAndWalksIt) {
    touch("Album.flac/track.mp3");
    // The folder's name ends like an audio file, so it is listed itself and its contents are
    // listed too.
    EXPECT_THAT(names(AudioFileExpansion::expand({at("")})), ElementsAre("Album.flac", "track.mp3"));
}

TEST_F(AudioFileExpansionTest, survivesLinkLoopsBrokenLinksAndLockedFolders) {
    touch("a.mp3");
    touch("sub/b.mp3");
    touch("locked/c.mp3");
    // This link leads from sub back to the top, so a walk that followed it would never end.
    fs::create_directory_symlink(at(""), at("sub/back-to-top"));
    fs::create_directory_symlink(at("sub"), at("sub-again"));
    // A link to itself cannot be resolved, but its name still qualifies it for the list.
    fs::create_symlink(at("self.mp3"), at("self.mp3"));
    fs::create_symlink(at("nowhere"), at("dangling.wav"));
    fs::permissions(at("locked"), fs::perms::none);

    const std::vector<std::string> found = names(AudioFileExpansion::expand({at("")}));
    // Restored before the check, so the temporary folder can be deleted even when the comparison
    // fails.
    fs::permissions(at("locked"), fs::perms::owner_all);

    // Links are listed by their own names; each real folder is walked once.
    std::vector<std::string> expected = {"a.mp3", "b.mp3", "dangling.wav", "self.mp3"};
    // The superuser reads the locked folder all the same.
    if (geteuid() == 0) expected.insert(expected.begin() + 2, "c.mp3");
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace sorvane
