// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as the interface's language writes them. Texts are formatted locale-independently and
// stored that way; only the text a view shows takes the decimal mark of the language the interface
// is translated into (a comma in German), so screen and screen reader read the same number.
#include <QString>

namespace sorvane::shown_number {

// The decimal mark of the installed translation: "." in English.
QString decimalMark();
// `number`, a locale-independent text such as "-3.5" or "+0.0 dB", with its decimal point written as
// the interface's decimal mark.
QString shown(QString number);

}  // namespace sorvane::shown_number
