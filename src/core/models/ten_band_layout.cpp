// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/ten_band_layout.h"

namespace sorvane {

// Makes a list match the band count: twelve values lose the last two, eight gain two fills.
std::vector<double> TenBandLayout::fittedToBands(std::vector<double> values, double fill) {
    values.resize(bandCount(), fill);
    return values;
}

}  // namespace sorvane
