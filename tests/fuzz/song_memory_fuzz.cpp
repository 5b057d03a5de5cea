// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as a song memory file: every member that decodes must re-encode to an equal
// record, and reading its timeline, coverage and health, and blending a play into it, must not fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/recommendation/song_memory.h"
#include "core/recommendation/song_memory_store.h"
#include "core/support/json_error.h"

namespace {

void exercise(const nlohmann::json& value) {
    const sorvane::support::Date decodedAt(1000.0);
    try {
        const auto memory = sorvane::SongMemory::fromJson(value, decodedAt);
        const auto again = sorvane::SongMemory::fromJson(nlohmann::json::parse(memory.toJson().dump()), decodedAt);
        if (!(again == memory)) std::abort();
        for (std::int64_t second = -1; second <= memory.timelineSeconds(); ++second) (void)memory.timelineSlice(second);
        (void)memory.coverageFraction();
        (void)sorvane::SongMemoryStore::classify(memory);
        const sorvane::SongMemoryStore::PlayTimeline play(3, memory.profileDb);
        const auto merged = sorvane::SongMemoryStore::mergedTimeline(memory.timeline, play, 0.5, 10);
        if (merged.size() % 10 != 0 || merged.size() > 6000) std::abort();
    } catch (const sorvane::support::JsonError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_object()) {
        for (const auto& [key, value] : document.items()) exercise(value);
    } else if (!document.is_discarded()) {
        exercise(document);
    }
    return 0;
}
