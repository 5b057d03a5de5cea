// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's habit per EQ band: an exponential average of the gains set by hand on each band, shared
// by all routes and kept in the settings, which AI Tune reads back as a small per-band bias.
#include <optional>
#include <vector>

#include "core/support/user_defaults.h"

namespace sorvane {

class BandHabit {
public:
    static constexpr double averagingWeight = 0.15;
    static constexpr double biasScale = 0.3;
    static constexpr double biasLimitDb = 2.0;

    explicit BandHabit(support::UserDefaults& defaults);

    // Folds a hand-set gain, as given, into the band's average and stores all averages. A band outside
    // the layout or a non-finite gain is ignored.
    void record(double gainDb, int band);

    // Per band, the average × biasScale limited to ±biasLimitDb; zeros while no usable habit is stored.
    std::vector<double> bias() const;

private:
    // The stored averages when they are one number per band; none otherwise.
    std::optional<std::vector<double>> storedAverages() const;

    support::UserDefaults& defaults_;
};

}  // namespace sorvane
