// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/zephra_band_choice.h"

#include <array>

namespace sorvane {
namespace {

// Ties the four bands a caller can name to their words and EQ indexes. fromRawValue walks this
// table and compares with rawValue, so each word is spelled once and case matters: "bass" is
// found, "Bass" is not. A new band needs an entry here as well as a case in both switches, or its
// word is not recognised.
constexpr std::array<ZephraBandChoice, 4> kChoices = {ZephraBandChoice::bass, ZephraBandChoice::balance,
                                                      ZephraBandChoice::mids, ZephraBandChoice::treble};

}  // namespace

QString ZephraBandChoices::rawValue(ZephraBandChoice band) {
    switch (band) {
        case ZephraBandChoice::bass:
            return QStringLiteral("bass");
        case ZephraBandChoice::balance:
            return QStringLiteral("balance");
        case ZephraBandChoice::mids:
            return QStringLiteral("mids");
        case ZephraBandChoice::treble:
            return QStringLiteral("treble");
    }
    return {};
}

std::optional<ZephraBandChoice> ZephraBandChoices::fromRawValue(const QString& raw) {
    for (const ZephraBandChoice band : kChoices) {
        if (rawValue(band) == raw) return band;
    }
    return std::nullopt;
}

int ZephraBandChoices::bandIndex(ZephraBandChoice band) {
    switch (band) {
        case ZephraBandChoice::bass:
            return 1;
        case ZephraBandChoice::balance:
            return 4;
        case ZephraBandChoice::mids:
            return 5;
        case ZephraBandChoice::treble:
            return 8;
    }
    // A value outside the enumerators falls back to the index of bass.
    return 1;
}

}  // namespace sorvane
