// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One band gain AI Tune asks the route store to set, addressed by the band's identifier.
#include <cstdint>

namespace sorvane {

struct BandGainRequest {
    std::int64_t bandID = 0;
    double gainDb = 0.0;

    friend bool operator==(const BandGainRequest&, const BandGainRequest&) = default;
};

}  // namespace sorvane
