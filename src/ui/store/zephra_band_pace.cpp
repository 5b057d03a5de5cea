// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/zephra_band_pace.h"

#include <array>

namespace sorvane {
namespace {

// Ties the four paces a caller can name to their words and glide rates. fromRawValue tries the
// entries of this table against rawValue, so the spelling it accepts is exactly the one rawValue
// gives: "brisk" is found, "Brisk" is not. A new pace needs an entry here as well as a case in
// both switches, or its word is not recognised.
constexpr std::array<ZephraBandPace, 4> kPaces = {ZephraBandPace::gentle, ZephraBandPace::smooth, ZephraBandPace::brisk,
                                                  ZephraBandPace::instant};

}  // namespace

QString ZephraBandPaces::rawValue(ZephraBandPace pace) {
    switch (pace) {
        case ZephraBandPace::gentle:
            return QStringLiteral("gentle");
        case ZephraBandPace::smooth:
            return QStringLiteral("smooth");
        case ZephraBandPace::brisk:
            return QStringLiteral("brisk");
        case ZephraBandPace::instant:
            return QStringLiteral("instant");
    }
    return {};
}

std::optional<ZephraBandPace> ZephraBandPaces::fromRawValue(const QString& raw) {
    for (const ZephraBandPace pace : kPaces) {
        if (rawValue(pace) == raw) return pace;
    }
    return std::nullopt;
}

double ZephraBandPaces::glideRateDbPerSecond(ZephraBandPace pace) {
    switch (pace) {
        case ZephraBandPace::gentle:
            return 6;
        case ZephraBandPace::smooth:
            return 12;
        case ZephraBandPace::brisk:
            return 24;
        case ZephraBandPace::instant:
            return 240;
    }
    // A value outside the enumerators falls back to the rate of brisk.
    return 24;
}

}  // namespace sorvane
