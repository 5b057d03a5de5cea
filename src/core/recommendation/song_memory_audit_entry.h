// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of the song memory audit: a remembered song's key, what is known of it and its health.
#include <cstdint>
#include <optional>
#include <string>

#include "core/recommendation/song_memory_health.h"
#include "core/support/date.h"

namespace sorvane {

struct SongMemoryAuditEntry {
    std::string key;
    std::optional<std::string> genre;
    std::int64_t playCount = 0;
    support::Date lastPlayedAt;
    std::optional<double> coverageFraction;
    SongMemoryHealth health = SongMemoryHealth::healthy;

    friend bool operator==(const SongMemoryAuditEntry&, const SongMemoryAuditEntry&) = default;
};

}  // namespace sorvane
