// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/band_habit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/models/ten_band_layout.h"
#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

// Keeps a running average per band in the settings: each recorded gain reads the whole stored
// list, moves one entry and writes the list back, and the bias is derived from that list on
// demand. Nothing is cached here, so the settings hold the only state. A list of integers is
// accepted as well as one of doubles.
std::optional<std::vector<double>> asNumbers(const support::UserDefaults::Value& value) {
    if (const auto* doubles = std::get_if<std::vector<double>>(&value)) return *doubles;
    if (const auto* integers = std::get_if<std::vector<std::int64_t>>(&value)) {
        return std::vector<double>(integers->begin(), integers->end());
    }
    return std::nullopt;
}

}  // namespace

BandHabit::BandHabit(support::UserDefaults& defaults) : defaults_(defaults) {}

std::optional<std::vector<double>> BandHabit::storedAverages() const {
    const std::optional<support::UserDefaults::Value> stored = defaults_.value(settings::bandHabit.key);
    if (!stored) return std::nullopt;
    std::optional<std::vector<double>> averages = asNumbers(*stored);
    // A list of another length counts as missing, which keeps the indexing in record in range.
    if (!averages || averages->size() != TenBandLayout::bandCount()) return std::nullopt;
    return averages;
}

void BandHabit::record(double gainDb, int band) {
    if (band < 0 || static_cast<std::size_t>(band) >= TenBandLayout::bandCount() || !std::isfinite(gainDb)) return;
    std::vector<double> averages = storedAverages().value_or(std::vector<double>(TenBandLayout::bandCount(), 0.0));
    double& average = averages[static_cast<std::size_t>(band)];
    // From average 0, a gain of 6 gives 0.9 and a second 6 gives 1.665.
    const double updated = average + (gainDb - average) * averagingWeight;
    if (!std::isfinite(updated)) return;  // a gain so far out that the average overflows
    average = updated;
    settings::bandHabit.write(defaults_, averages);
}

std::vector<double> BandHabit::bias() const {
    std::vector<double> bias = storedAverages().value_or(std::vector<double>(TenBandLayout::bandCount(), 0.0));
    // An average of 5 gives 1.5; one of 10 would give 3 and is held at 2.
    for (double& value : bias) value = std::clamp(value * biasScale, -biasLimitDb, biasLimitDb);
    return bias;
}

}  // namespace sorvane
