// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/song_memory_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <set>

#include "core/support/atomic_file.h"
#include "core/support/log.h"
#include "support/file_size_limit.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using nlohmann::json;
using PlayTimeline = SongMemoryStore::PlayTimeline;

// Checks the whole life of a song memory: its key, the cleaning and blending of its values, its
// eviction and its way to disk and back. Most tests open a SongMemoryStore on a fresh temporary
// folder, call record, and look at the result in memory or, after flush, in the file. Others
// prepare the file first, damaged, linked or unreadable, and check that the store saves what it
// can and never destroys what it could not keep. Writes are queued, so the file may only be
// examined after flush or once the store is destroyed.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

std::vector<double> bands(double first, double rest = 0.0) {
    std::vector<double> values(10, rest);
    values[0] = first;
    return values;
}

// Every second is filled here; tests that need a gap set single entries to nullopt afterwards.
PlayTimeline presentSeconds(std::size_t seconds, double value = 1.0) {
    return PlayTimeline(seconds, std::vector<double>(10, value));
}

json storedRecord(std::int64_t playCount, double firstProfileBand, double lastPlayedAt = 100.0) {
    return json{{"profileDb", bands(firstProfileBand)},
                {"curveDb", bands(1.0)},
                {"playCount", playCount},
                {"lastPlayedAt", lastPlayedAt},
                {"genre", "Rock"}};
}

class SongMemoryStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / SongMemoryStore::fileName; }
    // The damaged copies next to the file, oldest name first.
    std::vector<std::filesystem::path> damagedCopies() const {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("SongMemories.json.damaged-")) copies.push_back(entry);
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }
    void writeFile(const std::string& text) const { std::ofstream(file()) << text; }
    std::optional<std::string> fileText() const { return support::AtomicFile::read(file()); }
    // An unreadable file turns into a JSON null, which has size 0 and contains no keys, so the
    // expectation fails instead of the parser throwing.
    json fileJson() const { return json::parse(fileText().value_or("null")); }

    testing::TemporaryFolder folder;
};

TEST(SongMemoryKey, FoldsCaseAndBlanksAndHashesTheJoinedText) {
    EXPECT_EQ(SongMemoryStore::key("Hello World", std::string_view("The Artist")), "0b8e02ad516a120f");
    EXPECT_EQ(SongMemoryStore::key(" \n HELLO world\t", std::string_view("  the ARTIST ")), "0b8e02ad516a120f");
    EXPECT_EQ(SongMemoryStore::key("\u00C9T\u00C9\u3000", std::nullopt), "a5ae86092dd7a6b0");  // Unicode case and space
    // A blank artist gives the same key as an empty one, since blanks are trimmed before joining.
    EXPECT_EQ(SongMemoryStore::key("été", std::string_view("")), SongMemoryStore::key("été", std::string_view(" \n")));
    // The separator is not escaped: both pairs join to the same text a|b|c and therefore share one
    // record.
    EXPECT_EQ(SongMemoryStore::key("a|b", std::string_view("c")), SongMemoryStore::key("a", std::string_view("b|c")));
    EXPECT_NE(SongMemoryStore::key("a", std::string_view("b")), SongMemoryStore::key("b", std::string_view("a")));
    // A title of nothing but blanks, the no-break space included, gives no key even when the
    // artist is known.
    EXPECT_EQ(SongMemoryStore::key(" \n\u00A0", std::string_view("Artist")), std::nullopt);
    EXPECT_EQ(SongMemoryStore::key("", std::nullopt), std::nullopt);
}

TEST(SongMemorySanitizing, PadsClampsAndRoundsToHalfDecibels) {
    std::vector<double> expected(10, 0.0);
    expected[0] = 1.5;
    expected[2] = 24.0;
    // 1.26 lies nearest to 1.5, a NaN becomes 0 and 30 is held at 24. The seven values that were
    // not given are filled up with zeros.
    EXPECT_EQ(SongMemoryStore::sanitized({1.26, nan, 30.0}, 10, -24, 24), expected);
    // Ties round away from zero, so 2.25 gives 2.5 and -2.25 gives -2.5. Infinity counts as
    // missing and becomes 0 instead of the limit -12, and the fifth value is cut off by the length
    // of 4.
    EXPECT_EQ(SongMemoryStore::sanitized({2.25, -2.25, -infinity, -13.0, 0.24}, 4, -12, 12),
              (std::vector<double>{2.5, -2.5, 0.0, -12.0}));
}

TEST(SongMemoryTimelineMerge, BlendsCellsAndMarksMissingOnes) {
    PlayTimeline gap = presentSeconds(3, 2.0);
    gap[1] = std::nullopt;
    const auto fresh = SongMemoryStore::mergedTimeline(std::nullopt, gap, 1.0, 10);
    ASSERT_EQ(fresh.size(), 30u);
    // Cells count half decibels, so 2.0 dB is stored as 4. Second 1 was not heard and fills cells
    // 10 to 19 with the marker -128, which lies outside the range of real values, -48 to 48.
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(fresh[i], i >= 10 && i < 20 ? -128 : 4) << i;

    const SongMemory::Timeline old(50, 8);  // five seconds of +4 dB
    const auto blended = SongMemoryStore::mergedTimeline(old, presentSeconds(3, 0.0), 0.25, 10);
    ASSERT_EQ(blended.size(), 50u);
    EXPECT_EQ(blended[0], 6);   // 4 + 0.25 × (0 − 4) = 3 dB
    EXPECT_EQ(blended[49], 8);  // seconds beyond the new play stay as they were

    PlayTimeline odd{std::vector<double>{30.0, -30.0, nan, 1.24, 1.25, 0, 0, 0}};
    // 30 dB is held at 24 dB and stored as 48; 1.24 dB is 2.48 steps and gives 2, while 1.25 dB is
    // 2.5 steps and rounds up to 3.
    const auto clamped = SongMemoryStore::mergedTimeline(std::nullopt, odd, 1.0, 10);
    EXPECT_EQ(clamped, (SongMemory::Timeline{48, -48, 0, 2, 3, 0, 0, 0, 0, 0}));  // short entries read 0 dB

    const auto capped = SongMemoryStore::mergedTimeline(SongMemory::Timeline(7000, 2), presentSeconds(700), 0.5, 10);
    // A timeline stops at 600 seconds: both inputs cover 700, and 600 times ten bands leaves 6000
    // cells.
    EXPECT_EQ(capped.size(), 6000u);
    // The five cells after the second full second are dropped, so 25 cells shrink to 20 and the
    // result again holds whole seconds.
    EXPECT_EQ(SongMemoryStore::mergedTimeline(SongMemory::Timeline(25, 2), {}, 0.5, 10).size(), 20u);
}

TEST_F(SongMemoryStoreTest, FirstPlaysStartRecordsFullOrPartial) {
    SongMemoryStore store(folder.path(), 10);
    store.record("full", {3.26, 30.0}, {13.0, -0.2}, std::nullopt, std::string("  Jazz \n"), std::nullopt,
                 support::Date(5));
    const auto full = store.memory("full");
    ASSERT_TRUE(full);
    // Without a timeline the coverage cannot be judged, and the play counts as a full one.
    EXPECT_EQ(full->playCount, 1);
    EXPECT_EQ(full->profileDb, SongMemoryStore::sanitized({3.26, 30.0}, 10, -24, 24));
    // The curve has the tighter range of 12 dB, so 13.0 becomes 12.0, and -0.2 rounds to a
    // negative zero, which compares equal to 0.
    EXPECT_EQ(full->curveDb, SongMemoryStore::sanitized({12.0, -0.0}, 10, -12, 12));
    EXPECT_EQ(full->timeline, std::nullopt);
    EXPECT_EQ(full->genre, "Jazz");
    EXPECT_EQ(full->lastPlayedAt, support::Date(5));

    store.record("partial", bands(1.0), bands(2.0), presentSeconds(100), std::nullopt, 200.0, support::Date(6));
    const auto partial = store.memory("partial");
    ASSERT_TRUE(partial);
    // 100 of 200 seconds is too little to count as a play, yet the record is created with its
    // curve and timeline, so later plays have something to blend with.
    EXPECT_EQ(partial->playCount, 0);  // coverage 0.5
    EXPECT_EQ(partial->curveDb, bands(2.0));
    EXPECT_EQ(partial->timelineSeconds(), 100);
    EXPECT_EQ(partial->expectedDurationSeconds, 200.0);
    EXPECT_EQ(store.count(), 2u);
}

TEST_F(SongMemoryStoreTest, LaterPlaysBlendWithAShrinkingWeight) {
    struct Case {
        std::int64_t storedPlays;
        std::optional<PlayTimeline> timeline;  // 50 of 100 expected seconds makes a half play
        double expectedFirstBand;
        std::int64_t expectedPlays;
        double expectedCurve;
    };
    // A full play weighs 1 / (stored plays + 1), but at least 1/8; a half play weighs half as
    // much. With 3 stored plays a full one gives 2 + (4 - 2) / 4 = 2.5. The largest 64-bit count
    // is held at 9999, because adding one to it would overflow.
    const Case cases[] = {
        {3, std::nullopt, 2.5, 4, 3.0},        // weight 1/4
        {3, presentSeconds(50), 2.5, 3, 1.0},  // weight 1/8: 2.25 rounds up; curve kept
        {20, std::nullopt, 2.5, 21, 3.0},      // weight 1/8
        {9999, std::nullopt, 2.5, 9999, 3.0},  // count stops
        {std::numeric_limits<std::int64_t>::max(), std::nullopt, 2.5, 9999, 3.0},
        {0, presentSeconds(50), 3.0, 0, 3.0},  // weight 1/2: curve taken from an unfinished song
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedPlays) + " stored plays");
        // Each case gets its own folder, so no case can load what an earlier one saved.
        testing::TemporaryFolder caseFolder;
        std::ofstream(caseFolder.path() / SongMemoryStore::fileName)
            << json{{"song", storedRecord(c.storedPlays, 2.0)}}.dump();
        SongMemoryStore store(caseFolder.path(), 10);
        // The duration is passed in all cases, so a play without a timeline counts as full even
        // when the length is known. The missing genre must leave the stored Rock in place.
        store.record("song", bands(4.0), bands(3.0), c.timeline, std::nullopt, 100.0, support::Date(200));
        const auto memory = store.memory("song");
        ASSERT_TRUE(memory);
        EXPECT_EQ(memory->profileDb[0], c.expectedFirstBand);
        EXPECT_EQ(memory->playCount, c.expectedPlays);
        EXPECT_EQ(memory->curveDb[0], c.expectedCurve);
        EXPECT_EQ(memory->genre, "Rock");
        EXPECT_EQ(memory->lastPlayedAt, support::Date(200));
    }
}

TEST_F(SongMemoryStoreTest, ReplacesARecordWhoseProfileIsNotTenBands) {
    json record = storedRecord(7, 2.0);
    record["profileDb"] = std::vector<double>(9, 1.0);
    writeFile(json{{"song", record}}.dump());
    SongMemoryStore store(folder.path(), 10);
    store.record("song", bands(4.0), bands(3.0), std::nullopt, std::nullopt, std::nullopt, support::Date(200));
    // Nine bands cannot be blended with ten, so the old record is dropped as a whole: the count is
    // 1 and not 8, and the stored genre is gone too.
    EXPECT_EQ(store.memory("song"),
              (SongMemory{bands(4.0), bands(3.0), std::nullopt, std::nullopt, 1, support::Date(200), std::nullopt}));
}

TEST_F(SongMemoryStoreTest, KeepsTheFirstFortyCharactersOfAGenre) {
    std::string genre = " ";
    // Each character takes three bytes in UTF-8, so cutting by bytes or by code points would keep
    // fewer than forty. The leading blank is trimmed before counting and uses up none of the
    // forty.
    for (int i = 0; i < 45; ++i) genre += "e\u0301";  // one character of two code points
    SongMemoryStore store(folder.path(), 10);
    store.record("song", {}, {}, std::nullopt, genre, std::nullopt, support::Date(1));
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += "e\u0301";
    EXPECT_EQ(store.memory("song")->genre, expected);
    store.record("song", {}, {}, std::nullopt, std::string(" \t"), std::nullopt, support::Date(2));
    EXPECT_EQ(store.memory("song")->genre, expected);  // a blank genre keeps the stored one
}

TEST_F(SongMemoryStoreTest, KeepsOnlyFinitePositiveDurationsSoEverySaveSucceeds) {
    SongMemoryStore store(folder.path(), 10);
    store.record("a", bands(1.0), {}, presentSeconds(10), std::nullopt, infinity, support::Date(1));
    store.record("b", bands(1.0), {}, presentSeconds(10), std::nullopt, 120.0, support::Date(2));
    // An unusable duration does not erase a good one: record b keeps the 120.0 from its previous
    // play.
    store.record("b", bands(1.0), {}, presentSeconds(10), std::nullopt, nan, support::Date(3));
    store.record("c", bands(1.0), {}, std::nullopt, std::nullopt, -4.0, support::Date(4));
    EXPECT_EQ(store.memory("a")->expectedDurationSeconds, std::nullopt);
    EXPECT_EQ(store.memory("a")->playCount, 1);  // no usable duration: a full play
    EXPECT_EQ(store.memory("b")->expectedDurationSeconds, 120.0);
    EXPECT_EQ(store.memory("c")->expectedDurationSeconds, std::nullopt);
    ASSERT_TRUE(store.flush());
    // JSON has no notation for infinity or NaN and the library would write null instead, so a
    // duration of that kind must be gone before saving.
    const json saved = fileJson();
    EXPECT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved["b"]["expectedDurationSeconds"], 120.0);
}

TEST_F(SongMemoryStoreTest, EvictsTheLeastRecentlyPlayedBeyondCapacity) {
    SongMemoryStore two(folder.path(), 2);
    two.record("t1", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
    two.record("t2", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(2));
    two.record("t3", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(3));
    // The capacity of 2 is enforced during record itself, which drops the record with the earliest
    // play time.
    EXPECT_FALSE(two.memory("t1"));
    EXPECT_TRUE(two.memory("t2") && two.memory("t3"));

    testing::TemporaryFolder tieFolder;
    SongMemoryStore ties(tieFolder.path(), 2);
    ties.record("bb", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
    ties.record("aa", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
    ties.record("cc", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
    // All three play times are equal, so the key decides and the smallest goes. It is not the
    // order of recording, since bb came first and stays.
    EXPECT_FALSE(ties.memory("aa"));
    EXPECT_EQ(ties.count(), 2u);

    testing::TemporaryFolder zeroFolder;
    SongMemoryStore none(zeroFolder.path(), 0);
    none.record("x", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
    // With a capacity of zero the new record is itself the one evicted.
    EXPECT_EQ(none.count(), 0u);
}

TEST_F(SongMemoryStoreTest, TrimsAnOverfullFileOnlyAtTheNextRecording) {
    writeFile(json{{"k1", storedRecord(1, 0, 1)}, {"k2", storedRecord(1, 0, 2)}, {"k3", storedRecord(1, 0, 3)}}.dump());
    SongMemoryStore store(folder.path(), 2);
    // Loading ignores the capacity, so merely opening a file with a smaller limit loses no songs.
    EXPECT_EQ(store.count(), 3u);
    store.removeMemories({"absent"});
    EXPECT_EQ(store.count(), 3u);
    store.record("k4", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(4));
    // One recording removes as many as needed: four records shrink to two at once, dropping k1 and
    // k2.
    EXPECT_EQ(store.count(), 2u);
    EXPECT_TRUE(store.memory("k3") && store.memory("k4"));
}

TEST_F(SongMemoryStoreTest, SavesAFileThatAnotherStoreReadsBack) {
    const auto nested = folder.path() / "data" / "Zephra";
    {
        SongMemoryStore store(nested, 10);
        PlayTimeline timeline = presentSeconds(3, -1.5);
        timeline[1] = std::nullopt;
        store.record("k1", bands(1.0), bands(-1.0), timeline, std::string("Pop"), 3.0, support::Date(12.5));
        store.record("k2", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(13));
        // Recording k2 and taking it out again shows below, where the count is 1, that removals
        // reach the disk as well.
        store.removeMemories({"k2"});
    }  // closing the store lets its queued writes finish
    struct stat info {};
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    // The mask strips the file type bits. The folders did not exist before, so the store created
    // them, open to the owner only.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((nested / SongMemoryStore::fileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    SongMemoryStore reread(nested, 10);
    EXPECT_EQ(reread.count(), 1u);
    const auto memory = reread.memory("k1");
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->profileDb, bands(1.0));
    EXPECT_EQ(memory->timelineSeconds(), 3);
    EXPECT_FALSE(memory->timelineSlice(1));
    EXPECT_EQ(memory->timelineSlice(2), std::vector<double>(10, -1.5));
    // The missing second 1 is part of the timeline's length of 3 but not of its coverage, which is
    // 2 of 3.0 expected seconds.
    EXPECT_EQ(memory->coverageFraction(), 2.0 / 3.0);
    // The folder holds exactly one entry, so the save left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(nested), std::filesystem::directory_iterator()), 1);
}

TEST_F(SongMemoryStoreTest, KeepsTheSoundRecordsOfAPartlyDamagedFile) {
    json bad = storedRecord(1, 0);
    bad["playCount"] = "3";
    // Written with an indent of 1, the text differs from a plain dump, so the damaged copy only
    // matches if it holds the original bytes and not a new serialization.
    const std::string original = json{{"good", storedRecord(2, 1.0)}, {"bad", bad}, {"odd", json::array()}}.dump(1);
    writeFile(original);
    SongMemoryStore store(folder.path(), 10);
    EXPECT_EQ(store.count(), 1u);
    EXPECT_TRUE(store.memory("good"));
    store.record("new", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
    ASSERT_TRUE(store.flush());
    const json saved = fileJson();
    EXPECT_TRUE(saved.contains("good") && saved.contains("new"));
    // Only the sound and the new record are saved; bad and odd survive solely in the damaged copy.
    EXPECT_EQ(saved.size(), 2u);
    ASSERT_EQ(damagedCopies().size(), 1u);
    EXPECT_EQ(support::AtomicFile::read(damagedCopies()[0]), original);
}

TEST_F(SongMemoryStoreTest, ABadByteOrNumberCostsOnlyTheRecordHoldingIt) {
    const std::string good = "\"good\": " + storedRecord(2, 1.0).dump();
    // In turn: a byte that is not valid UTF-8, a number too large for a double, a file cut off
    // inside an array, a bad byte with a missing quote in a key, and a stray quote inside a
    // record's first key. The sound record comes first in some and last in others, so reading must
    // go on after the damage.
    const std::string originals[] = {
        "{" + good + ", \"bad\": {\"genre\": \"\xFF\"}}",
        "{\"bad\": {\"profileDb\": [1e400]}, " + good + "}",
        "{" + good + ", \"cut\": {\"profileDb\": [1,",
        // Damage to the file's structure costs the record it falls into, not the ones after it.
        "{\"bad\xFF: " + storedRecord(1, 0.0).dump() + ", " + good + "}",
        "{\"bad\": " + storedRecord(1, 0.0).dump().insert(5, "\"") + ", " + good + "}",
    };
    for (const std::string& original : originals) {
        SCOPED_TRACE(original);
        writeFile(original);
        SongMemoryStore store(folder.path(), 10);
        EXPECT_EQ(store.count(), 1u);
        EXPECT_TRUE(store.memory("good"));
        // The copy already exists although nothing was recorded or flushed, so it is made when the
        // file is read.
        ASSERT_TRUE(store.damagedCopy());
        EXPECT_EQ(support::AtomicFile::read(*store.damagedCopy()), original);
        std::filesystem::remove(*store.damagedCopy());
    }
}

TEST_F(SongMemoryStoreTest, KeepsACopyOfEachUndecodableFileBeforeOverwritingIt) {
    // One text is no JSON, one is valid JSON but not an object, and one holds only a record whose
    // number overflows. None yields a record.
    const std::vector<std::string> originals = {"not json {", "[1, 2]", "{\"a\": {\"profileDb\": [1e999]}}"};
    for (const std::string& original : originals) {
        SCOPED_TRACE(original);
        writeFile(original);
        SongMemoryStore store(folder.path(), 10);
        EXPECT_EQ(store.count(), 0u);
        store.record("new", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(fileJson().size(), 1u);
    }
    std::set<std::string> kept;
    for (const auto& copy : damagedCopies()) kept.insert(support::AtomicFile::read(copy).value_or(""));
    // Three copies pile up in one folder, so each needs a name of its own; a reused name would
    // overwrite an earlier copy and shrink this set.
    EXPECT_EQ(kept, std::set<std::string>(originals.begin(), originals.end()));
}

// A song memory file linked into another folder keeps receiving saves: the link stays a link and the
// file it names holds every record; a link that leads nowhere it can be written through is left as
// it is and the records stay in memory, with the error reported.
TEST_F(SongMemoryStoreTest, ASymlinkedFileIsWrittenThroughAndStaysALink) {
    const auto elsewhere = folder.path() / "dotfiles";
    std::filesystem::create_directories(elsewhere);
    const auto target = elsewhere / "memories.json";
    std::ofstream(target) << json{{"old", storedRecord(1, 2.0)}}.dump();
    std::filesystem::create_symlink(target, file());
    {
        SongMemoryStore store(folder.path(), 10);
        EXPECT_TRUE(store.memory("old"));
        store.record("new", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    // Reading the target by its own path shows that the save went through the link and did not put
    // a new file in its place.
    const json written = json::parse(*support::AtomicFile::read(target));
    EXPECT_TRUE(written.contains("old") && written.contains("new")) << written.dump();

    // Removing a symbolic link deletes the link only and leaves its target alone.
    std::filesystem::remove(file());
    std::filesystem::create_symlink(SongMemoryStore::fileName, file());  // a link to itself
    SongMemoryStore store(folder.path(), 10);
    store.record("kept", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(2));
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.lastSaveError());
    EXPECT_TRUE(store.memory("kept"));
    // The link is read without being followed, which works even for one that points to itself.
    EXPECT_EQ(std::filesystem::read_symlink(file()), SongMemoryStore::fileName);
}

// A file that exists but cannot be read, or whose damaged copy cannot be made, is left as it is:
// the store runs in memory and flush reports that nothing reached the disk.
TEST_F(SongMemoryStoreTest, NeverOverwritesAFileItCouldNotKeep) {
    const std::string damaged = json{{"bad", "record"}}.dump();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    // A named pipe would block a plain open for reading until a writer appears, so the store has
    // to recognize it first. The damaged text is 16 bytes long, more than the size limit of 8
    // allows its copy to have.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); },
         [&] { EXPECT_TRUE(std::filesystem::is_fifo(file())); }},
        {"folder", [&] { std::filesystem::create_directory(file()); },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(file())); }},
        {"damaged, no room for its copy", [&] { writeFile(damaged); }, [&] { EXPECT_EQ(fileText(), damaged); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preparation runs before the size limit is in force, since it has to write the
        // damaged text in full.
        c.prepare();
        {
            testing::FileSizeLimit full(8);
            SongMemoryStore store(folder.path(), 10);
            EXPECT_EQ(store.count(), 0u);
            store.record("new", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
            EXPECT_TRUE(store.memory("new"));
            EXPECT_FALSE(store.flush());
            ASSERT_TRUE(store.lastSaveError());
            EXPECT_NE(store.lastSaveError()->find("left unchanged"), std::string::npos) << *store.lastSaveError();
        }
        // The check waits until the store is destroyed, so a write made while closing would be
        // noticed as well.
        c.check();
        EXPECT_TRUE(damagedCopies().empty());
        std::filesystem::remove_all(file());
    }
}

TEST_F(SongMemoryStoreTest, ReportsAFailedWriteAndWritesAgainOnFlush) {
    SongMemoryStore store(folder.path(), 10);
    // The mutex and the list are declared before the sink so that they outlive it. The lock is
    // needed because queued writes may log from another thread.
    std::mutex loggedMutex;
    std::vector<std::string> logged;
    {
        support::log::ScopedSink sink([&](support::log::Level, std::string_view category, std::string_view message) {
            std::lock_guard lock(loggedMutex);
            logged.push_back(std::string(category) + ": " + std::string(message));
        });
        testing::FileSizeLimit full(8);
        store.record("new", {}, {}, std::nullopt, std::nullopt, std::nullopt, support::Date(1));
        EXPECT_FALSE(store.flush());
        ASSERT_TRUE(store.lastSaveError());
        EXPECT_FALSE(fileText());
    }
    {
        std::lock_guard lock(loggedMutex);
        // The failure is logged once, with the same text that lastSaveError returns.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], "song-memory: " + *store.lastSaveError());
    }
    // The size limit ended with its block, so this flush can succeed. The record is not added
    // again: the store still knows it is unsaved, writes it now and clears the error.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.lastSaveError());
    EXPECT_TRUE(fileJson().contains("new"));
}

TEST_F(SongMemoryStoreTest, RemovesTemporariesOfInterruptedWrites) {
    // Only names with the partial prefix are leftovers of a save; the similar backup name must
    // survive the cleanup.
    const auto leftover = folder.path() / ".SongMemories.json.partial-Zq81bX";
    const auto unrelated = folder.path() / ".SongMemories.json.backup";
    std::ofstream(leftover) << "{";
    std::ofstream(unrelated) << "{";
    SongMemoryStore store(folder.path(), 10);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}

// A burst of plays queues far more whole-file writes than the quit bound allows; writes are
// coalesced, and what is still pending at destruction is written then.
TEST_F(SongMemoryStoreTest, EveryRecordOfABurstReachesTheDiskBeforeTheStoreIsGone) {
    constexpr int burst = 300;
    {
        // The capacity equals the burst, so no record is evicted and the final count must match
        // exactly. There is no flush here, which leaves the last writes to the destructor.
        SongMemoryStore store(folder.path(), burst);
        for (int i = 0; i < burst; ++i) {
            store.record("song" + std::to_string(i), bands(1.0), bands(2.0), presentSeconds(120), std::string("Pop"),
                         180.0, support::Date(i));
        }
    }
    EXPECT_EQ(SongMemoryStore(folder.path(), burst).count(), static_cast<std::size_t>(burst));
}

TEST_F(SongMemoryStoreTest, WritesOnlyWhenSomethingChanged) {
    // The indent of 2 makes any rewrite visible, because the store would format the same record
    // differently.
    const std::string original = json{{"k1", storedRecord(1, 0)}}.dump(2);
    writeFile(original);
    SongMemoryStore store(folder.path(), 10);
    store.removeMemories({});
    store.removeMemories({"absent"});
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(fileText(), original);
    // One known key is enough to cause a write, and the absent one beside it does no harm. The
    // file ends as an empty object and is not deleted.
    store.removeMemories({"k1", "absent"});
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(fileText(), "{}");
}

TEST_F(SongMemoryStoreTest, RemoveAllWritesAnEmptyObjectWithoutReading) {
    writeFile("damaged");
    SongMemoryStore store(folder.path(), 10);
    // This has to be the first call on the store: count or record would read the damaged text and
    // leave a copy of it, which the last expectation rules out.
    store.removeAll();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(fileText(), "{}");
    EXPECT_EQ(store.count(), 0u);
    EXPECT_TRUE(damagedCopies().empty());
}

}  // namespace
}  // namespace sorvane
