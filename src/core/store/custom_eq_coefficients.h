// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten sections of a route's band EQ as one output channel hears them, for the editor's curve.
#include <vector>

#include "core/dsp/biquad_coefficients.h"
#include "core/models/eq_band_state.h"

namespace sorvane {

// One peaking section per band, in band order, at `sampleRate` with the band's centre and Q and the
// channel's effective gain (the band's own gain where `effectiveGainsDb` is shorter); designed as
// the EQ designs what it plays. The bypass plays no part.
std::vector<BiquadCoefficients> customCoefficients(const std::vector<EQBandState>& bands,
                                                   const std::vector<double>& effectiveGainsDb, double sampleRate);

}  // namespace sorvane
