// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tonal target and the characteristic lean of each genre preset, ten gains in dB in band order.
#include <array>

#include "core/models/genre_preset.h"

namespace sorvane {

using TenBandGains = std::array<double, 10>;

// The curve a listener of the preset's genre is tuned toward.
const TenBandGains& targetGainCurve(GenrePreset preset);

// The small lean the rule engine adds for the preset's genre.
const TenBandGains& signatureLeanDb(GenrePreset preset);

}  // namespace sorvane
