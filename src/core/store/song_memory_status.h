// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the song a route plays is remembered: nothing in play, still being learned, or remembered
// well enough for AI Tune to lean on.
#include <functional>
#include <optional>
#include <string>

#include "core/models/recommendation_scope.h"
#include "core/recommendation/song_memory.h"

namespace sorvane {

enum class SongMemoryStatus {
    none,
    learning,
    inMemory
};

// `none` unless the scope is the song and its key is known; `learning` while the song has no record
// or its record covers less than 0.9 of the song; otherwise `inMemory` (also when the song's length
// is unknown). `memoryFor` looks a key up in the song memory.
SongMemoryStatus songMemoryStatus(const std::optional<RecommendationScope>& scope,
                                  const std::optional<std::string>& songKey,
                                  const std::function<std::optional<SongMemory>(const std::string& key)>& memoryFor);

}  // namespace sorvane
