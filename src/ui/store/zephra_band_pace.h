// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How fast EQ band changes glide, as a shortcut names it: four paces, each with its raw value (the
// word a caller passes) and the glide rate it stores.
#include <QString>

#include <optional>

namespace sorvane {

enum class ZephraBandPace {
    gentle,
    smooth,
    brisk,
    instant
};

struct ZephraBandPaces {
    ZephraBandPaces() = delete;

    static QString rawValue(ZephraBandPace pace);
    // None for any text that is not exactly one of the raw values.
    static std::optional<ZephraBandPace> fromRawValue(const QString& raw);
    // dB per second: 6, 12, 24 and 240.
    static double glideRateDbPerSecond(ZephraBandPace pace);
};

}  // namespace sorvane
