// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "core/recommendation/song_memory_store.h"
#include "core/support/atomic_file.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using nlohmann::json;

// Checks how stored song records are judged broken, incomplete or healthy, and how a store lists
// them and sweeps out the bad ones. This helper builds a record that passes as healthy by default,
// and each test damages one part of a copy. The fixture writes such records straight to the
// store's file, so it must run before the store reads it. A store on that folder then audits or
// sweeps, and flush must come before the file is compared.
SongMemory sound(std::int64_t playCount = 1, std::optional<double> duration = std::nullopt,
                 std::optional<SongMemory::Timeline> timeline = std::nullopt) {
    return SongMemory{std::vector<double>(10, 1.0),
                      std::vector<double>(10, 0.5),
                      std::move(timeline),
                      std::nullopt,
                      playCount,
                      support::Date(0),
                      duration};
}

TEST(SongMemoryHealthRules, ClassifiesDamagedUnfinishedAndSoundRecords) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    auto nineBands = sound();
    nineBands.profileDb.pop_back();
    auto nanCurve = sound();
    nanCurve.curveDb[4] = nan;
    auto infiniteProfile = sound();
    infiniteProfile.profileDb[9] = -infinity;
    auto damagedAndUnplayed = sound(0);
    damagedAndUnplayed.curveDb.clear();
    // A timeline holds ten cells for each second, so 900 cells are 90 seconds, which is a coverage
    // of 0.9 against a duration of 100.
    const SongMemory::Timeline ninety(900, 2);
    auto eightyNine = ninety;
    // One missing cell is enough to make its whole second count as absent: cell 5 lies in second
    // 0, leaving 89 of 100 seconds and a coverage of 0.89.
    eightyNine[5] = SongMemory::noDataSentinel;

    struct Case {
        const char* what;
        SongMemory memory;
        SongMemoryHealth health;
    };
    // Damage is judged before completeness, so a record that is both damaged and unplayed is
    // broken. A timeline of 25 cells is broken because it ends in the middle of a second, while an
    // empty one is accepted.
    const Case cases[] = {
        {"nine profile values", nineBands, SongMemoryHealth::broken},
        {"curve value not a number", nanCurve, SongMemoryHealth::broken},
        {"infinite profile value", infiniteProfile, SongMemoryHealth::broken},
        {"ragged timeline", sound(1, std::nullopt, SongMemory::Timeline(25, 0)), SongMemoryHealth::broken},
        {"zero duration", sound(1, 0.0), SongMemoryHealth::broken},
        {"negative duration", sound(1, -3.0), SongMemoryHealth::broken},
        {"infinite duration", sound(1, infinity), SongMemoryHealth::broken},
        {"NaN duration", sound(1, nan), SongMemoryHealth::broken},
        {"damaged and never finished", damagedAndUnplayed, SongMemoryHealth::broken},
        {"never finished", sound(0, 100.0, ninety), SongMemoryHealth::incomplete},
        {"coverage just below 0.9", sound(1, 100.0, eightyNine), SongMemoryHealth::incomplete},
        {"coverage exactly 0.9", sound(1, 100.0, ninety), SongMemoryHealth::healthy},
        {"no coverage known", sound(1), SongMemoryHealth::healthy},
        {"empty timeline", sound(3, std::nullopt, SongMemory::Timeline{}), SongMemoryHealth::healthy},
    };
    for (const auto& c : cases) EXPECT_EQ(SongMemoryStore::classify(c.memory), c.health) << c.what;
}

class SongMemoryMaintenanceTest : public ::testing::Test {
protected:
    // Records stored under their keys, each last played at the given second.
    void storeFile(const std::vector<std::tuple<std::string, SongMemory, double>>& records) {
        json document = json::object();
        // The binding copies each tuple, so setting the play time leaves the caller's records
        // unchanged.
        for (auto [key, memory, playedAt] : records) {
            memory.lastPlayedAt = support::Date(playedAt);
            document[key] = json::parse(memory.toJson().dump());
        }
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a store opens the file.
        std::ofstream(file()) << document.dump();
    }
    std::filesystem::path file() const { return folder.path() / SongMemoryStore::fileName; }

    testing::TemporaryFolder folder;
};

TEST_F(SongMemoryMaintenanceTest, ListsRecordsNewestFirstThenByGreaterKey) {
    auto broken = sound();
    broken.curveDb.resize(3);
    // Keys a and c share second 5 to force a tie, which the greater key c wins. The expected order
    // is b, c, a, d.
    storeFile({{"a", sound(), 5}, {"b", sound(0), 9}, {"c", broken, 5}, {"d", sound(2, 100.0), 1}});
    SongMemoryStore store(folder.path(), 10);
    const auto entries = store.audit();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (SongMemoryAuditEntry{"b", std::nullopt, 0, support::Date(9), std::nullopt,
                                                SongMemoryHealth::incomplete}));
    EXPECT_EQ(entries[1].key, "c");
    EXPECT_EQ(entries[1].health, SongMemoryHealth::broken);
    EXPECT_EQ(entries[2].key, "a");
    // Record d has a duration but no timeline, so its coverage is a known 0.0, not an unknown one,
    // and it is incomplete despite two plays.
    EXPECT_EQ(entries[3].coverageFraction, 0.0);
    EXPECT_EQ(entries[3].health, SongMemoryHealth::incomplete);
}

TEST_F(SongMemoryMaintenanceTest, SweepRemovesDamagedAndStaleUnfinishedRecordsButNeverProtectedOnes) {
    auto broken = sound();
    broken.profileDb.resize(9);
    storeFile({
        {"healthy-old", sound(), 1},
        {"broken", broken, 500},
        {"broken-protected", broken, 500},
        {"incomplete-stale", sound(0), 99.5},
        {"incomplete-at-cutoff", sound(0), 100},
        {"incomplete-protected", sound(0), 1},
    });
    SongMemoryStore store(folder.path(), 10);
    // The cutoff is exclusive: an unfinished record last played at 99.5 goes, one played at
    // exactly 100 stays. Protection outranks both reasons for removal, and a protected key with no
    // record adds nothing to the counts.
    const auto report = store.sweep(true, support::Date(100), {"broken-protected", "incomplete-protected", "absent"});
    // The second and fourth numbers count removals, the others count kept records, so the totals
    // are 1 + 1 = 2 and 1 + 1 + 2 = 4.
    EXPECT_EQ(report, (SongMemorySweepReport{1, 1, 1, 1, 2}));
    EXPECT_EQ(report.totalRemoved(), 2);
    EXPECT_EQ(report.totalKept(), 4);
    EXPECT_EQ(store.count(), 4u);
    EXPECT_FALSE(store.memory("broken"));
    EXPECT_FALSE(store.memory("incomplete-stale"));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(json::parse(support::AtomicFile::read(file()).value()).size(), 4u);
}

TEST_F(SongMemoryMaintenanceTest, SweepWithoutPermissionRemovesAndWritesNothing) {
    auto broken = sound();
    broken.timeline = SongMemory::Timeline(15, 0);
    storeFile({{"old-incomplete", sound(0), 1}, {"healthy", sound(), 1}, {"broken", broken, 1}});
    const auto original = support::AtomicFile::read(file());
    SongMemoryStore store(folder.path(), 10);
    // Without permission the bad records are still counted, but as kept, so both removal counts
    // are zero.
    EXPECT_EQ(store.sweep(false, std::nullopt, {}), (SongMemorySweepReport{1, 0, 1, 0, 1}));
    ASSERT_TRUE(store.flush());
    // Comparing the raw text, not the parsed records, also rules out a rewrite with the same
    // content.
    EXPECT_EQ(support::AtomicFile::read(file()), original);
}

TEST_F(SongMemoryMaintenanceTest, EmptyStoreGivesAnEmptyAuditAndAZeroSweep) {
    SongMemoryStore store(folder.path(), 10);
    EXPECT_TRUE(store.audit().empty());
    // The cutoff is far in the future, so the zero report comes from having no records and not
    // from their age.
    EXPECT_EQ(store.sweep(true, support::Date(1e9), {}), SongMemorySweepReport{});
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace sorvane
