// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/shown_number.h"

#include <QCoreApplication>

namespace sorvane::shown_number {

// Swaps each point in a locale-independent number text for the translated decimal mark: with a
// comma, "-3.5" becomes "-3,5". A mark of "." leaves the text untouched.
QString decimalMark() {
    return QCoreApplication::translate("ShownNumber", ".", "the decimal mark between whole and fraction digits");
}

QString shown(QString number) {
    const QString mark = decimalMark();
    if (mark != QStringLiteral(".")) number.replace(u'.', mark);
    return number;
}

}  // namespace sorvane::shown_number
