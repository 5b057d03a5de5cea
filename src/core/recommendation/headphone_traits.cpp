// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/headphone_traits.h"

#include "core/dsp/biquad_coefficients.h"
#include "core/dsp/correction_eq.h"
#include "core/dsp/frequency_response.h"
#include "core/models/ten_band_layout.h"

namespace sorvane {

// Turns a correction profile into one deviation for each band centre. from designs a biquad per
// filter, takes the response of the whole cascade and flips its sign; with no profile or no
// filters it returns a copy of the shared neutral instance.
const HeadphoneTraits& HeadphoneTraits::neutral() {
    static const HeadphoneTraits traits{std::vector<double>(TenBandLayout::bandCount(), 0.0), std::nullopt};
    return traits;
}

HeadphoneTraits HeadphoneTraits::from(const HeadphoneProfile* profile, double sampleRate) {
    if (profile == nullptr || profile->filters.empty()) return neutral();
    std::vector<BiquadCoefficients> cascade;
    cascade.reserve(profile->filters.size());
    for (const auto& filter : profile->filters) {
        cascade.push_back(BiquadCoefficients::design(biquadKind(filter.shape), sampleRate, filter.frequencyHz,
                                                     filter.gainDb, filter.q));
    }
    HeadphoneTraits traits{{}, profile->modelName};
    traits.deviationDb.reserve(TenBandLayout::bandCount());
    for (const double centreHz : TenBandLayout::centerFrequenciesHz) {
        // A correction of −4 dB at a centre gives a deviation of +4 dB. The rate must match the
        // one used in design, or the response shifts in frequency.
        traits.deviationDb.push_back(-FrequencyResponse::magnitudeDb(cascade, centreHz, sampleRate));
    }
    return traits;
}

}  // namespace sorvane
