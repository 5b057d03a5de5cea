// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting and folding follow ICU's default locale, which ICU takes from LC_ALL, LC_MESSAGES or LANG.
// Every test program fixes it to US English before its first test, so expectations written for that
// locale hold on any machine (Turkish dotless i and Estonian collation would otherwise break them);
// a test of another locale's rules sets that locale itself and restores this one.
#include <unicode/locid.h>

namespace sorvane::testing {

inline const icu::Locale& fixedTestLocale() {
    return icu::Locale::getUS();
}

inline void useFixedTestLocale() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(fixedTestLocale(), status);
}

}  // namespace sorvane::testing
