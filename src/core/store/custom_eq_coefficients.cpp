// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/custom_eq_coefficients.h"

namespace sorvane {

// Each band becomes one peaking section, so the result has as many sections as there are bands and
// surplus gains are ignored.
std::vector<BiquadCoefficients> customCoefficients(const std::vector<EQBandState>& bands,
                                                   const std::vector<double>& effectiveGainsDb, double sampleRate) {
    std::vector<BiquadCoefficients> sections;
    sections.reserve(bands.size());
    for (std::size_t band = 0; band < bands.size(); ++band) {
        // With ten bands and six gains, bands 0 to 5 take the given gains and 6 to 9 their own.
        const double gainDb = band < effectiveGainsDb.size() ? effectiveGainsDb[band] : bands[band].gainDb;
        sections.push_back(BiquadCoefficients::designSafe(BiquadKind::peaking, sampleRate, bands[band].frequencyHz,
                                                          gainDb, bands[band].q));
    }
    return sections;
}

}  // namespace sorvane
