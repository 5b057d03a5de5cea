// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Remembers songs over repeated plays: one record per song key, blended play by play, capped in
// number, and saved as "SongMemories.json" in the application data folder by an atomic write on a
// private serial queue. Not thread-safe: every call comes from one thread (the main thread).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/recommendation/song_memory.h"
#include "core/recommendation/song_memory_audit_entry.h"
#include "core/recommendation/song_memory_health.h"
#include "core/recommendation/song_memory_sweep_report.h"
#include "core/support/date.h"
#include "core/support/serial_queue.h"

namespace sorvane {

class SongMemoryStore {
public:
    using Memories = std::map<std::string, SongMemory>;
    // One entry per second from the start of a play; an absent entry is a second not analysed.
    using PlayTimeline = std::vector<std::optional<std::vector<double>>>;

    static constexpr int maxTimelineSeconds = 600;
    static constexpr int profileConvergencePlays = 8;
    static constexpr double quantizationStepDb = 0.5;
    static constexpr double profileRangeMinDb = -24.0;
    static constexpr double profileRangeMaxDb = 24.0;
    static constexpr int maxGenreLength = 40;
    static constexpr double fullPlayCoverage = 0.9;
    static constexpr const char* fileName = "SongMemories.json";
    static constexpr std::chrono::milliseconds defaultFlushBound{3000};

    // The capacity for this machine, worked out once per process.
    static int defaultMaxEntries();
    // The application data folder; none when the user has no home folder.
    static std::optional<std::filesystem::path> defaultFolder();

    // Keeps its file in `folder` (created 0700 on the first write); an empty folder keeps the records
    // in memory only. Reads nothing yet; removes the temporaries that interrupted writes left there.
    // A file that cannot be decoded whole is copied next to itself ("SongMemories.json.damaged-<UTC
    // time>", never replacing an earlier copy) before it is overwritten. A file that exists but cannot
    // be read, or whose copy cannot be made, is never overwritten: the store runs in memory and
    // reports it through lastSaveError().
    SongMemoryStore(std::filesystem::path folder, int maxEntries);
    // Lets the queued write finish, bounded by defaultFlushBound, then writes the records it did not
    // get to.
    ~SongMemoryStore();

    SongMemoryStore(const SongMemoryStore&) = delete;
    SongMemoryStore& operator=(const SongMemoryStore&) = delete;

    // 16 lower-case hex digits from the trimmed, lower-cased title and artist; none for a blank title.
    static std::optional<std::string> key(std::string_view title, std::optional<std::string_view> artist);

    int maxEntries() const { return maxEntries_; }
    std::filesystem::path fileLocation() const { return folder_ / fileName; }

    std::size_t count();
    std::optional<SongMemory> memory(const std::string& key);

    // Blends one play into the key's record (or starts one), evicts the least recently played
    // records beyond capacity and saves.
    void record(const std::string& key, const std::vector<double>& profileDb, const std::vector<double>& curveDb,
                const std::optional<PlayTimeline>& timeline, const std::optional<std::string>& genre,
                std::optional<double> expectedDurationSeconds, support::Date at);

    void removeAll();
    void removeMemories(const std::set<std::string>& keys);

    const Memories& allMemoriesSnapshot();

    // Waits until the writes queued so far have reached the disk, at most `bound`, writing the
    // current records again when the last write failed; true when the records are on disk (or the
    // store keeps no file). The application calls it when it quits.
    bool flush(std::chrono::milliseconds bound = defaultFlushBound);
    // Why the records are not on disk: the last write failed, or the file must not be overwritten.
    std::optional<std::string> lastSaveError() const;
    // Known once the records were first read: why the file is left unchanged (it could not be read,
    // or its damaged copy not be made), and the copy kept of a damaged file.
    std::optional<std::string> writeRefusal() const { return writeRefusal_; }
    std::optional<std::filesystem::path> damagedCopy() const { return damagedCopy_; }

    // Maintenance: the health of one record, the records listed newest first, and the removal of
    // damaged and stale incomplete records.
    static SongMemoryHealth classify(const SongMemory& memory);
    std::vector<SongMemoryAuditEntry> audit();
    SongMemorySweepReport sweep(bool removeBroken, std::optional<support::Date> removeIncompleteIdleBefore,
                                const std::set<std::string>& protecting);

    // `count` values: each finite input clamped into the range and rounded to the 0.5 dB step; a
    // missing or non-finite one is 0.
    static std::vector<double> sanitized(const std::vector<double>& values, std::size_t count, double minDb,
                                         double maxDb);
    static SongMemory::Timeline mergedTimeline(const std::optional<SongMemory::Timeline>& old,
                                               const PlayTimeline& fresh, double newWeight, int bandCount);

private:
    Memories& memories();
    void save(Memories memories);
    void queueWrite();
    // Writes the latest snapshot not yet written, if any (on the persist queue, or at destruction).
    void writePending();
    void refuseWrites(std::string reason);
    void setSaveError(std::optional<std::string> error);

    const std::filesystem::path folder_;
    const int maxEntries_;
    std::optional<Memories> cache_;
    // Set when the file on disk must be left alone (see the constructor).
    std::optional<std::string> writeRefusal_;
    std::optional<std::filesystem::path> damagedCopy_;
    mutable std::mutex saveErrorMutex_;
    std::optional<std::string> saveError_;  // written by the persist queue
    std::mutex pendingMutex_;
    std::optional<Memories> pendingWrite_;  // guarded by pendingMutex_
    support::SerialQueue persistQueue_{"zephra.songmemory.persist"};
};

}  // namespace sorvane
