// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How prominent each of the ten EQ bands is in what a route plays, relative to the median band.
#include <vector>

namespace sorvane {

struct ProminenceSnapshot {
    std::vector<double> prominenceDb = std::vector<double>(10, 0.0);  // one per band, dB vs median
    bool isConfident = false;                                         // at least 4 s of audio analysed
    double analyzedSeconds = 0.0;                                     // since the last start or reset

    static ProminenceSnapshot empty() { return {}; }
    bool operator==(const ProminenceSnapshot&) const = default;
};

}  // namespace sorvane
