// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a headphone colours each of the ten EQ bands, derived from its correction profile: where the
// correction cuts, the headphone over-delivers; where it boosts, the headphone under-delivers.
#include <optional>
#include <string>
#include <vector>

#include "core/models/headphone_profile.h"

namespace sorvane {

struct HeadphoneTraits {
    // Deviation in dB at each band centre, in band order; positive where the headphone over-delivers.
    std::vector<double> deviationDb;
    // The model name of the profile the traits come from; none for the neutral traits.
    std::optional<std::string> profileName;

    // Ten zero deviations and no profile name.
    static const HeadphoneTraits& neutral();

    // The negated response of the profile's filters at each band centre; neutral without a profile
    // or without filters. The preamp plays no part.
    static HeadphoneTraits from(const HeadphoneProfile* profile, double sampleRate);

    friend bool operator==(const HeadphoneTraits&, const HeadphoneTraits&) = default;
};

}  // namespace sorvane
