// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/song_memory_status.h"

namespace sorvane {

// Settles a route's status with at most one memory lookup, made only when the scope is the song
// and a key is present.
SongMemoryStatus songMemoryStatus(const std::optional<RecommendationScope>& scope,
                                  const std::optional<std::string>& songKey,
                                  const std::function<std::optional<SongMemory>(const std::string& key)>& memoryFor) {
    // An absent scope compares unequal to `song`, so it ends here too.
    if (scope != RecommendationScope::song || !songKey) return SongMemoryStatus::none;
    const std::optional<SongMemory> memory = memoryFor(*songKey);
    if (!memory) return SongMemoryStatus::learning;
    return memory->isSufficientlyCovered() ? SongMemoryStatus::inMemory : SongMemoryStatus::learning;
}

}  // namespace sorvane
