// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The EQ bands a shortcut may nudge by name: bass, balance, mids and treble, each with its raw
// value (the word a caller passes) and its index in the ten-band layout.
#include <QString>

#include <optional>

namespace sorvane {

enum class ZephraBandChoice {
    bass,
    balance,
    mids,
    treble
};

struct ZephraBandChoices {
    ZephraBandChoices() = delete;

    static QString rawValue(ZephraBandChoice band);
    // None for any text that is not exactly one of the raw values.
    static std::optional<ZephraBandChoice> fromRawValue(const QString& raw);
    // 1 (62 Hz), 4 (500 Hz), 5 (1 kHz) and 8 (8 kHz).
    static int bandIndex(ZephraBandChoice band);
};

}  // namespace sorvane
