// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/editor_formats.h"

#include <QCoreApplication>

#include <cmath>

#include "core/support/number_format.h"
#include "ui/kit/shown_number.h"

namespace sorvane::editor_formats {

namespace {

// Turns the editor's numbers into display text. Most paths format with a set number of decimals
// through this helper, then pass the result to shown_number, which writes the interface's decimal
// mark. Whole-number texts skip that second step because they hold no mark to change. Limits are
// tested on the raw value, before any rounding.
QString fixed(double value, int decimals) {
    return QString::fromStdString(support::formatFixed(value, decimals));
}

// A fixed-point number as the interface's language writes it.
QString shownFixed(double value, int decimals) {
    return shown_number::shown(fixed(value, decimals));
}

}  // namespace

QString kHz(double sampleRateHz) {
    const double quotient = sampleRateHz / 1000.0;
    // Whole values that fit a 64-bit integer print as digits; everything else, non-finite included,
    // goes through the fixed formatter, which always returns a text.
    if (std::isfinite(quotient) && quotient == std::floor(quotient) && std::fabs(quotient) < 9.0e18)
        return QString::number(static_cast<qint64>(quotient));
    return shownFixed(quotient, 1);
}

QString bitrate(std::int64_t kbps) {
    // The unit is chosen on the exact integer: 999 gives "999 KBPS", 1000 gives "1.0 MBPS" and
    // 1411 gives "1.4 MBPS".
    if (kbps < 1000) return QString::number(static_cast<qint64>(kbps)) + QStringLiteral(" KBPS");
    return shownFixed(static_cast<double>(kbps) / 1000.0, 1) + QStringLiteral(" MBPS");
}

QString channels(std::int64_t count) {
    switch (count) {
        case 1:
            return QCoreApplication::translate("EditorFormats", "MONO");
        case 2:
            return QCoreApplication::translate("EditorFormats", "STEREO");
        case 6:
            return QStringLiteral("5.1");
        case 8:
            return QStringLiteral("7.1");
        default:
            // Any other count keeps its number, so 4 gives "4CH" and 0 gives "0CH".
            return QString::number(static_cast<qint64>(count)) + QStringLiteral("CH");
    }
}

QString levelLabel(double level) {
    // Zero, negative and NaN levels fail this test and so never reach log10. The limit itself is
    // -80 dB; 0.5 gives -6.02.
    if (level > 0.0001) return shownFixed(20.0 * std::log10(level), 2);
    return QStringLiteral("\u2212\u221E");
}

QString gainLabel(double gainDb) {
    if (std::fabs(gainDb) < 0.05) return QStringLiteral("0");
    QString text = fixed(gainDb, 0);
    // The sign is read from the rounded text: 0.3 becomes "+0", while -0.3 already carries its
    // minus.
    if (!text.startsWith(u'-')) text.prepend(u'+');
    return text;
}

QString qLabel(double q) {
    // The leading zero is dropped before the decimal mark is localised, since "0." would no longer
    // match once the mark is a comma.
    if (q < 1)
        return QStringLiteral("Q") +
               shown_number::shown(fixed(q, 1).replace(QStringLiteral("0."), QStringLiteral(".")));
    return QStringLiteral("Q") + spokenQ(q);
}

QString frequencyLabel(double frequencyHz) {
    // Truncates instead of rounding: 1500 gives "1k" and 31.5 gives "31".
    if (frequencyHz >= 1000) return QString::number(static_cast<qint64>(std::trunc(frequencyHz / 1000))) + u'k';
    return QString::number(static_cast<qint64>(std::trunc(frequencyHz)));
}

QString trimReadout(double trimDb) {
    // -0.0 passes a "≥ 0" test and would print as "+-0.0".
    if (trimDb == 0) trimDb = 0.0;
    return (trimDb >= 0 ? QStringLiteral("+") : QString()) + shownFixed(trimDb, 1) + QStringLiteral(" dB");
}

QString spokenQ(double q) {
    return q < 10 ? shownFixed(q, 1) : fixed(q, 0);
}

}  // namespace sorvane::editor_formats
