// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/correction_aware_q.h"

#include "core/models/ten_band_layout.h"

namespace sorvane {

// Blends each band's genre Q with a baseline Q by a strength s that depends on whether the route
// has a headphone correction. Without one, s is 1 and the genre's Q stands alone; with one, s is
// 0.25, so genre Q 2.0 and baseline 1.0 give 0.5 + 0.75 = 1.25. bandIdx indexes the genre's vector
// unchecked.
double CorrectionAwareQ::effectiveQ(std::int64_t bandIdx, double baselineQ, GenrePreset genre, bool hasCorrection) {
    const double s = hasCorrection ? blendStrengthWithCorrection : blendStrengthNoCorrection;
    const double genreTerm = sorvane::qVector(genre)[static_cast<std::size_t>(bandIdx)] * s;
    const double baselineTerm = baselineQ * (1.0 - s);
    return genreTerm + baselineTerm;
}

std::vector<double> CorrectionAwareQ::qVector(GenrePreset genre,
                                              const std::optional<HeadphoneProfile>& correctionProfile,
                                              double baselineQ) {
    const bool hasCorrection = correctionProfile.has_value();
    std::vector<double> out;
    out.reserve(TenBandLayout::bandCount());
    for (std::size_t i = 0; i < TenBandLayout::bandCount(); ++i) {
        out.push_back(effectiveQ(static_cast<std::int64_t>(i), baselineQ, genre, hasCorrection));
    }
    return out;
}

}  // namespace sorvane
