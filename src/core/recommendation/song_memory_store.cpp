// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/song_memory_store.h"

#include <openssl/evp.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/recommendation/machine_hardware.h"
#include "core/recommendation/song_memory_capacity.h"
#include "core/support/app_paths.h"
#include "core/support/atomic_file.h"
#include "core/support/json_error.h"
#include "core/support/lenient_json.h"
#include "core/support/log.h"
#include "core/support/record_salvage.h"

namespace sorvane {
namespace {

// Keeps the song records in a cached map and saves them in the background as one JSON file. The
// first access loads the file; after that a change is made on a copy, which save puts in place of
// the cache and queues for writing. The queued task takes its own snapshot under a mutex and never
// reads the cache, which has no lock, so calls that use the cache must not overlap. If the file
// cannot be read, or is damaged and cannot be copied aside, writing is refused and the records
// live in memory only.
constexpr int bandCount = SongMemory::bandsPerSecond;
constexpr double curveRangeMinDb = -12.0;
constexpr double curveRangeMaxDb = 12.0;
constexpr std::int64_t maxPlayCount = 9999;
// Readable and writable by the owner alone.
constexpr mode_t fileMode = 0600;
constexpr std::string_view logCategory = "song-memory";

// Trims Unicode white space and line breaks from both ends.
icu::UnicodeString trimmed(const icu::UnicodeString& text) {
    // Positions move by whole code points, because a character may take two units of the string.
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) end = text.moveIndex32(end, -1);
    return icu::UnicodeString(text, start, end - start);
}

// Gives the spelling of a title or artist that goes into a key. The root locale keeps the result
// the same under every system language; Turkish rules, for instance, would lower-case "I"
// differently and change the key.
std::string foldedForKey(std::string_view text) {
    icu::UnicodeString folded = trimmed(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size())));
    folded.toLower(icu::Locale::getRoot());
    std::string utf8;
    folded.toUTF8String(utf8);
    return utf8;
}

// The trimmed genre cut to its first maxGenreLength user-perceived characters; none when blank.
std::optional<std::string> storedGenre(const std::optional<std::string>& genre) {
    if (!genre) return std::nullopt;
    const icu::UnicodeString text = trimmed(icu::UnicodeString::fromUTF8(*genre));
    if (text.isEmpty()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // The full length stands when the iterator cannot be created or the text has fewer characters
    // than the limit.
    int32_t end = text.length();
    if (U_SUCCESS(status)) {
        characters->setText(text);
        int32_t boundary = characters->first();
        for (int taken = 0; taken < SongMemoryStore::maxGenreLength && boundary != icu::BreakIterator::DONE; ++taken) {
            boundary = characters->next();
        }
        if (boundary != icu::BreakIterator::DONE) end = boundary;
    }
    std::string utf8;
    icu::UnicodeString(text, 0, end).toUTF8String(utf8);
    return utf8;
}

// Expected seconds that count towards coverage (whole seconds, at most 600); none when unusable.
std::optional<double> countedSeconds(std::optional<double> duration) {
    if (!duration || !(*duration > 0)) return std::nullopt;
    const double total = std::min(std::round(*duration), static_cast<double>(SongMemoryStore::maxTimelineSeconds));
    // A duration under half a second rounds to 0, so callers can divide by a result that is at
    // least 1.
    if (total < 1) return std::nullopt;
    return total;
}

// Coverage of one play; may exceed 1 when the play ran longer than expected.
std::optional<double> playCoverage(const std::optional<SongMemoryStore::PlayTimeline>& timeline,
                                   std::optional<double> duration) {
    const auto total = countedSeconds(duration);
    if (!timeline || !total) return std::nullopt;
    const auto seconds = std::min<std::size_t>(timeline->size(), SongMemoryStore::maxTimelineSeconds);
    // A second counts as soon as it has an entry, whatever values the entry holds: 150 entries
    // against 200 expected seconds give 0.75.
    const auto covered = std::count_if(timeline->begin(), timeline->begin() + static_cast<std::ptrdiff_t>(seconds),
                                       [](const auto& entry) { return entry.has_value(); });
    return static_cast<double>(covered) / *total;
}

// The value must not be NaN: the clamp would let it through to the integer conversion, whose
// result is then undefined.
std::int8_t cellFor(double valueDb) {
    const double clamped = std::clamp(valueDb, SongMemoryStore::profileRangeMinDb, SongMemoryStore::profileRangeMaxDb);
    return static_cast<std::int8_t>(std::round(clamped / SongMemoryStore::quantizationStepDb));
}

// Removes the least recently played records (equal times: smaller key first) beyond `maxEntries`.
void evict(SongMemoryStore::Memories& memories, int maxEntries) {
    // Signed arithmetic, so a map below its limit gives a negative surplus instead of wrapping to
    // a huge one. A negative limit counts as 0 and empties the map.
    const auto surplus = static_cast<std::int64_t>(memories.size()) - std::max(maxEntries, 0);
    if (surplus <= 0) return;
    std::vector<SongMemoryStore::Memories::iterator> byAge;
    for (auto it = memories.begin(); it != memories.end(); ++it) byAge.push_back(it);
    std::stable_sort(byAge.begin(), byAge.end(),
                     [](const auto& a, const auto& b) { return a->second.lastPlayedAt < b->second.lastPlayedAt; });
    for (std::int64_t i = 0; i < surplus; ++i) memories.erase(byAge[static_cast<std::size_t>(i)]);
}

// The file's text; a record that cannot be encoded is left out rather than failing the whole file.
std::string encoded(const SongMemoryStore::Memories& memories) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [key, memory] : memories) {
        try {
            // The right side is evaluated first, so a record that throws has not yet created an
            // empty member under its key.
            document[key] = memory.toJson();
        } catch (const support::JsonError&) {}
    }
    // Text that is not valid UTF-8 is written with U+FFFD in its place rather than failing the save.
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

struct LoadResult {
    SongMemoryStore::Memories memories;
    bool complete = true;  // false when the file held something that could not be decoded
};

LoadResult decoded(const std::string& contents) {
    LoadResult result;
    // Record by record, so a bad byte or number costs only the record holding it.
    const auto records = support::LenientJson::objectMembers(contents);
    // Faulty structure marks the load as incomplete even if every record found in it decodes.
    result.complete = records && records->wellFormed;
    const support::Date now = support::Date::now();
    for (const support::LenientJson::Member& record :
         records ? records->parts : std::vector<support::LenientJson::Member>{}) {
        try {
            const std::optional<nlohmann::json> value = support::LenientJson::parse(record.text);
            if (!record.key || !value) throw support::JsonError("song memory: not JSON");
            result.memories.insert_or_assign(*record.key, SongMemory::fromJson(*value, now));
        } catch (const support::JsonError&) {
            result.complete = false;
        } catch (const std::invalid_argument&) {
            result.complete = false;
        }
    }
    if (!result.complete) {
        // Every record still whole, found by where it starts, so damage to the file's structure costs
        // only the records it falls into.
        SongMemoryStore::Memories found;
        support::RecordSalvage::scanMembers(contents, [&](const support::RecordSalvage::Found& member) {
            try {
                SongMemory memory = SongMemory::fromJson(member.json, now);
                if (!support::RecordSalvage::atOwnLevel(member.json, memory.toJson())) return false;
                found.insert_or_assign(*member.key, std::move(memory));
                return true;
            } catch (const std::exception&) {
                return false;
            }
        });
        // The two passes are not merged: the salvage replaces the first result only when it found
        // more records, and on a tie the first result stands.
        if (found.size() > result.memories.size()) result.memories = std::move(found);
    }
    return result;
}

}  // namespace

int SongMemoryStore::defaultMaxEntries() {
    // Worked out once per process, at the first call.
    static const int capacity = SongMemoryCapacity::forMachine(
        MachineHardware::chipBrand(), MachineHardware::modelIdentifier(), MachineHardware::installedMemoryBytes());
    return capacity;
}

std::optional<std::filesystem::path> SongMemoryStore::defaultFolder() {
    return support::AppPaths::dataFolder();
}

// An empty folder makes a store that lives in memory only: it loads nothing and writes nothing.
SongMemoryStore::SongMemoryStore(std::filesystem::path folder, int maxEntries)
    : folder_(std::move(folder)), maxEntries_(maxEntries) {
    // Before any load or write of this store, so a temporary of its own is never taken for a leftover.
    if (!folder_.empty()) support::AtomicFile::removeLeftoverTemporaries(fileLocation());
}

SongMemoryStore::~SongMemoryStore() {
    // The queued task uses this object, so the queue has to stop before the members are destroyed.
    persistQueue_.shutdown(defaultFlushBound);
    // The queue is stopped: records it did not get to are written here, so none made just before
    // quitting is lost.
    writePending();
}

// The key is the first 8 bytes of the SHA-256 of "title|artist" as 16 hex digits. A blank title
// gives no key, and a missing artist counts as an empty one, so "Song" alone hashes "song|".
// Changing the folding, the separator or the length would leave saved records unreachable under
// their old keys.
std::optional<std::string> SongMemoryStore::key(std::string_view title, std::optional<std::string_view> artist) {
    const std::string foldedTitle = foldedForKey(title);
    if (foldedTitle.empty()) return std::nullopt;
    const std::string joined = foldedTitle + "|" + foldedForKey(artist.value_or(std::string_view()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(joined.data(), joined.size(), digest, &digestLength, EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    // Room for 16 digits and a terminator; each snprintf writes two digits and a terminator that
    // the next one overwrites.
    char hex[17];
    for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return std::string(hex, 16);
}

std::size_t SongMemoryStore::count() {
    return memories().size();
}

std::optional<SongMemory> SongMemoryStore::memory(const std::string& key) {
    const auto& all = memories();
    const auto found = all.find(key);
    if (found == all.end()) return std::nullopt;
    return found->second;
}

// Returns a reference to the cache itself, so a caller must finish with it before anything that
// saves.
const SongMemoryStore::Memories& SongMemoryStore::allMemoriesSnapshot() {
    return memories();
}

// Blends one play into the song's record, or starts a record, then trims the store and saves. A
// play that covers too little of the expected length is partial: it moves the profile with less
// weight and does not raise the play count. A play whose coverage is unknown counts as full.
void SongMemoryStore::record(const std::string& key, const std::vector<double>& profileDb,
                             const std::vector<double>& curveDb, const std::optional<PlayTimeline>& timeline,
                             const std::optional<std::string>& genre, std::optional<double> expectedDurationSeconds,
                             support::Date at) {
    // Only a finite positive duration is kept: anything else could never be saved or counted.
    const std::optional<double> duration =
        expectedDurationSeconds && std::isfinite(*expectedDurationSeconds) && *expectedDurationSeconds > 0
            ? expectedDurationSeconds
            : std::nullopt;
    const auto profile = sanitized(profileDb, bandCount, profileRangeMinDb, profileRangeMaxDb);
    const auto curve = sanitized(curveDb, bandCount, curveRangeMinDb, curveRangeMaxDb);
    const auto storedGenreText = storedGenre(genre);
    const auto coverage = playCoverage(timeline, duration);
    const bool fullPlay = !coverage || *coverage >= fullPlayCoverage;

    Memories updated = memories();
    const auto existing = updated.find(key);
    // A stored profile with another number of bands cannot be blended band by band, so such a
    // record is replaced as if the song were new.
    if (existing != updated.end() && existing->second.profileDb.size() == bandCount) {
        SongMemory& memory = existing->second;
        // A count read from the file may be anything; past the cap it only needs to stay past it.
        const std::int64_t plays = std::min(memory.playCount, maxPlayCount) + 1;
        // Up to profileConvergencePlays this makes a running mean: with three plays stored, a
        // fourth within that limit weighs 1/4. Beyond it the weight stays fixed, so older plays
        // gradually fade. The lower bound keeps a zero or negative count from the file out of the
        // division.
        double weight = 1.0 / static_cast<double>(std::clamp<std::int64_t>(plays, 1, profileConvergencePlays));
        // A play is partial only when its coverage is known, so the value exists here. A partial
        // play at coverage 0.4 turns a weight of 1/4 into 0.1.
        if (!fullPlay) weight *= *coverage;
        for (int band = 0; band < bandCount; ++band) {
            memory.profileDb[band] += weight * (profile[band] - memory.profileDb[band]);
        }
        memory.profileDb = sanitized(memory.profileDb, bandCount, profileRangeMinDb, profileRangeMaxDb);
        // Until a full play has been counted, the newest curve is taken even from a partial one.
        // This reads the old count, so it must come before the count is raised below.
        if (fullPlay || memory.playCount == 0) memory.curveDb = curve;
        if (timeline) memory.timeline = mergedTimeline(memory.timeline, *timeline, weight, bandCount);
        // A play without a usable genre leaves the known one in place.
        if (storedGenreText) memory.genre = storedGenreText;
        if (fullPlay) memory.playCount = std::min(plays, maxPlayCount);
        memory.lastPlayedAt = at;
        if (duration) memory.expectedDurationSeconds = duration;
    } else {
        // A partial first play starts at count 0. The next play then has weight 1 before any
        // coverage scaling, so a full one replaces this first profile entirely.
        updated[key] = SongMemory{
            profile,
            curve,
            timeline ? std::optional(mergedTimeline(std::nullopt, *timeline, 1.0, bandCount)) : std::nullopt,
            storedGenreText,
            fullPlay ? 1 : 0,
            at,
            duration,
        };
    }
    // The record just written has no special protection: if its time is the oldest, or the limit
    // is 0, it goes as well.
    evict(updated, maxEntries_);
    save(std::move(updated));
}

void SongMemoryStore::removeAll() {
    save({});
}

void SongMemoryStore::removeMemories(const std::set<std::string>& keys) {
    if (keys.empty()) return;
    Memories remaining = memories();
    std::size_t removed = 0;
    for (const auto& key : keys) removed += remaining.erase(key);
    // Keys that are not stored cause no file write.
    if (removed > 0) save(std::move(remaining));
}

// Waits for queued writes and tells whether the latest state reached the disk. A failed write is
// tried once more, so the call can take twice the bound; a refusal is not retried. A store without
// a folder has nothing to save and succeeds at once.
bool SongMemoryStore::flush(std::chrono::milliseconds bound) {
    if (folder_.empty()) return true;
    if (!persistQueue_.drain(bound)) return false;
    if (lastSaveError() && !writeRefusal_ && cache_) {
        queueWrite();
        if (!persistQueue_.drain(bound)) return false;
    }
    return !lastSaveError();
}

std::optional<std::string> SongMemoryStore::lastSaveError() const {
    std::lock_guard lock(saveErrorMutex_);
    return saveError_;
}

// Returns exactly `count` values: missing and non-finite ones become 0, surplus ones are dropped,
// and the rest are clamped and rounded to the step.
std::vector<double> SongMemoryStore::sanitized(const std::vector<double>& values, std::size_t count, double minDb,
                                               double maxDb) {
    std::vector<double> result(count, 0.0);
    for (std::size_t i = 0; i < count && i < values.size(); ++i) {
        if (!std::isfinite(values[i])) continue;
        result[i] = std::round(std::clamp(values[i], minDb, maxDb) / quantizationStepDb) * quantizationStepDb;
    }
    return result;
}

// Merges one play into a stored timeline, cell by cell. A cell known on one side only keeps that
// side's value; one known on both moves by the weight, so 4 dB stored and 8 dB fresh at 0.25 blend
// to 5 dB before rounding.
SongMemory::Timeline SongMemoryStore::mergedTimeline(const std::optional<SongMemory::Timeline>& old,
                                                     const PlayTimeline& fresh, double newWeight, int bandCount) {
    if (bandCount < 1) return {};
    const auto newSeconds = std::min<std::size_t>(fresh.size(), maxTimelineSeconds);
    std::size_t seconds = newSeconds;
    // Only whole stored seconds extend the result: 25 cells at 10 bands count as 2.
    if (old) seconds = std::max(old->size() / static_cast<std::size_t>(bandCount), newSeconds);
    seconds = std::min<std::size_t>(seconds, maxTimelineSeconds);

    // Cells that neither side has measured keep this marker.
    SongMemory::Timeline cells(seconds * static_cast<std::size_t>(bandCount), SongMemory::noDataSentinel);
    for (std::size_t second = 0; second < seconds; ++second) {
        const bool hasNew = second < fresh.size() && fresh[second].has_value();
        for (std::size_t band = 0; band < static_cast<std::size_t>(bandCount); ++band) {
            const std::size_t index = second * static_cast<std::size_t>(bandCount) + band;
            // The stored timeline can end before the fresh one, even inside a second, so the index
            // is checked for each cell.
            const bool hasOld = old && index < old->size() && (*old)[index] != SongMemory::noDataSentinel;
            if (!hasOld && !hasNew) continue;
            // Within a measured second, a band that is absent or not finite counts as 0 dB, not as
            // unmeasured.
            double newValue = 0.0;
            if (hasNew && band < fresh[second]->size() && std::isfinite((*fresh[second])[band])) {
                newValue = (*fresh[second])[band];
            }
            const double oldValue = hasOld ? (*old)[index] * quantizationStepDb : 0.0;
            const double value = !hasOld ? newValue : !hasNew ? oldValue : oldValue + newWeight * (newValue - oldValue);
            cells[index] = cellFor(std::isfinite(value) ? value : 0.0);
        }
    }
    return cells;
}

SongMemoryStore::Memories& SongMemoryStore::memories() {
    if (cache_) return *cache_;
    // Set before the file is read, so a missing or unreadable file leaves an empty store and is
    // not tried again at the next access.
    cache_.emplace();
    if (folder_.empty()) return *cache_;
    const auto file = support::AtomicFile::load(fileLocation());
    using Status = support::AtomicFile::ReadResult::Status;
    if (file.status == Status::missing) return *cache_;
    if (file.status == Status::unreadable) {
        refuseWrites("cannot read " + fileLocation().string() + ": " + file.error.message());
        return *cache_;
    }
    LoadResult loaded = decoded(file.contents);
    cache_ = std::move(loaded.memories);
    if (loaded.complete) return *cache_;
    std::error_code error;
    // The damaged original must be copied before any save can overwrite it with only the records
    // that were recovered.
    if (const auto copy = support::AtomicFile::keepDamagedCopy(fileLocation(), file.contents, error)) {
        damagedCopy_ = copy;
        support::log::warning(logCategory,
                              "kept a copy of the damaged " + fileLocation().string() + " as " + copy->string());
    } else {
        refuseWrites("cannot keep a copy of the damaged " + fileLocation().string() + ": " + error.message());
    }
    return *cache_;
}

void SongMemoryStore::save(Memories memories) {
    // The cache changes even when writing is refused, so the session keeps working with the new
    // records.
    cache_ = std::move(memories);
    if (folder_.empty()) return;
    if (writeRefusal_) {
        setSaveError("not saved, the file is left unchanged: " + *writeRefusal_);
        return;
    }
    queueWrite();
}

void SongMemoryStore::queueWrite() {
    // Writes are coalesced: while one is waiting, a newer snapshot replaces its records instead of
    // queueing another whole-file write behind it.
    {
        std::lock_guard lock(pendingMutex_);
        // A snapshot still present means its task has not collected it yet; that task will pick up
        // the newer one.
        const bool waiting = pendingWrite_.has_value();
        pendingWrite_ = *cache_;
        if (waiting) return;
    }
    persistQueue_.async([this] { writePending(); });
}

// Runs on the queue and, for what is left over, in the destructor; without a pending snapshot it
// does nothing.
void SongMemoryStore::writePending() {
    std::optional<Memories> snapshot;
    {
        // The lock covers only the swap, so encoding and disk access do not hold up queueWrite. A
        // change arriving meanwhile finds no snapshot waiting and queues a write of its own.
        std::lock_guard lock(pendingMutex_);
        snapshot.swap(pendingWrite_);
    }
    if (!snapshot) return;
    const std::string text = encoded(*snapshot);
    std::error_code error = support::AtomicFile::createFolders(folder_, 0700);
    if (!error) error = support::AtomicFile::write(fileLocation(), text, fileMode);
    // A successful write clears the earlier error, which is how flush sees that its retry worked.
    setSaveError(error ? std::optional("cannot save " + fileLocation().string() + ": " + error.message())
                       : std::nullopt);
}

void SongMemoryStore::refuseWrites(std::string reason) {
    writeRefusal_ = std::move(reason);
    support::log::warning(logCategory, *writeRefusal_ + "; song memories are kept in memory only");
}

void SongMemoryStore::setSaveError(std::optional<std::string> error) {
    std::lock_guard lock(saveErrorMutex_);
    // Logged only when the text differs from the stored error, so the same failure repeated at
    // each save appears once.
    if (error && error != saveError_) support::log::warning(logCategory, *error);
    saveError_ = std::move(error);
}

}  // namespace sorvane
