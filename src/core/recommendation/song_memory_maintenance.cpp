// SPDX-License-Identifier: GPL-3.0-or-later
// Maintenance of the song memory: each record's health, the audit list and the sweep.
#include <algorithm>
#include <cmath>

#include "core/recommendation/song_memory_store.h"

namespace sorvane {
namespace {

// Judges each record of the store and acts on the verdict. classify is the one place where health
// is decided; audit lists the verdicts and sweep uses them to choose what to delete, so the two
// agree on the same data. Both walk the store's live records, and sweep changes nothing until its
// walk is over.
bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

bool isDamaged(const SongMemory& memory) {
    constexpr std::size_t bands = SongMemory::bandsPerSecond;
    if (memory.profileDb.size() != bands || memory.curveDb.size() != bands) return true;
    if (!allFinite(memory.profileDb) || !allFinite(memory.curveDb)) return true;
    if (memory.timeline && memory.timeline->size() % bands != 0) return true;
    const auto& duration = memory.expectedDurationSeconds;
    // A missing duration is no damage; one that is present must be finite and positive.
    return duration && !(std::isfinite(*duration) && *duration > 0);
}

}  // namespace

SongMemoryHealth SongMemoryStore::classify(const SongMemory& memory) {
    // Damage is tested first, so a misshapen record is broken even if it was also never fully
    // played.
    if (isDamaged(memory)) return SongMemoryHealth::broken;
    if (memory.playCount == 0) return SongMemoryHealth::incomplete;
    const auto coverage = memory.coverageFraction();
    // Unknown coverage does not count against the record.
    if (coverage && *coverage < fullPlayCoverage) return SongMemoryHealth::incomplete;
    return SongMemoryHealth::healthy;
}

std::vector<SongMemoryAuditEntry> SongMemoryStore::audit() {
    std::vector<SongMemoryAuditEntry> entries;
    for (const auto& [key, memory] : allMemoriesSnapshot()) {
        entries.push_back(
            {key, memory.genre, memory.playCount, memory.lastPlayedAt, memory.coverageFraction(), classify(memory)});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.lastPlayedAt != b.lastPlayedAt) return a.lastPlayedAt > b.lastPlayedAt;
        // The key breaks ties, so records played at the same time keep a fixed order from one
        // audit to the next.
        return a.key > b.key;
    });
    return entries;
}

SongMemorySweepReport SongMemoryStore::sweep(bool removeBroken, std::optional<support::Date> removeIncompleteIdleBefore,
                                             const std::set<std::string>& protecting) {
    SongMemorySweepReport report;
    // Keys are gathered first because removing a record during the loop would replace the map
    // being walked.
    std::set<std::string> removals;
    for (const auto& [key, memory] : allMemoriesSnapshot()) {
        const bool isProtected = protecting.contains(key);
        switch (classify(memory)) {
            case SongMemoryHealth::healthy:
                ++report.healthyKept;
                break;
            case SongMemoryHealth::broken:
                if (!removeBroken || isProtected) {
                    ++report.brokenKept;
                } else {
                    removals.insert(key);
                    ++report.brokenRemoved;
                }
                break;
            case SongMemoryHealth::incomplete:
                // Without a cutoff no incomplete record goes, and one last played exactly at the
                // cutoff stays.
                if (!removeIncompleteIdleBefore || !(memory.lastPlayedAt < *removeIncompleteIdleBefore) ||
                    isProtected) {
                    ++report.incompleteSpared;
                } else {
                    removals.insert(key);
                    ++report.incompleteRemoved;
                }
                break;
        }
    }
    removeMemories(removals);
    return report;
}

}  // namespace sorvane
