// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_deck_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sorvane {
namespace {

// Far beyond any track, and well inside the 64-bit range once floored.
constexpr double largestShownSeconds = 1e12;

}  // namespace

QString PlayerDeckLabels::timeLabel(double seconds) {
    if (!std::isfinite(seconds)) return QStringLiteral("0:00");
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined; negative input becomes 0.
    const auto whole = static_cast<std::int64_t>(std::floor(std::clamp(seconds, 0.0, largestShownSeconds)));
    // Only the seconds are padded: 3725.4 floors to 3725, which splits into 62 and 5 and reads
    // "62:05".
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString PlayerDeckLabels::remainingLabel(double durationSeconds, double positionSeconds) {
    double remaining = durationSeconds - positionSeconds;
    // A position past the duration counts as nothing left. An infinite difference passes this test
    // and becomes "0:00" in timeLabel.
    if (std::isnan(remaining) || remaining < 0) remaining = 0;
    return QString(QChar(0x2212)) + timeLabel(remaining);
}

QString PlayerDeckLabels::queueRowSymbol(bool isCurrent, bool isPlaying) {
    if (!isCurrent) return QStringLiteral("music-note");
    return isPlaying ? QStringLiteral("waveform") : QStringLiteral("pause");
}

}  // namespace sorvane
