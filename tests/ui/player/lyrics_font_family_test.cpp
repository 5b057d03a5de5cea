// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/lyrics_font_family.h"

#include <gtest/gtest.h>

#include "core/lyrics/lyrics_script.h"
#include "ui/player/lyrics_typography.h"

namespace sorvane {
namespace {

// Checks which font family a lyrics line gets from its writing system and how each script is
// spaced and aligned. Each case passes a line and a set of installed families to
// lyricsFontFamily(); an empty result means the default font stays. The set is given by the test,
// so results do not depend on the fonts of the machine.
struct FamilyCase {
    const char* name;
    QString line;
    QString expected;
};

// Holds Noto Naskh Arabic but no Noto Sans Arabic, which forces the Arabic case past a missing
// family.
const QSet<QString> notoFamilies{"Noto Sans",        "Noto Sans CJK JP",  "Noto Sans CJK KR", "Noto Sans CJK SC",
                                 "Noto Sans Hebrew", "Noto Naskh Arabic", "Noto Sans Thai",   "Noto Sans Devanagari"};

TEST(LyricsFontFamily, followsTheWritingSystemOfTheLine) {
    // Japanese and Chinese share Han characters, so kana decide for Japanese. Foreign words are
    // weighed against the rest: "baby" does not stop a line from being Korean, and a single Han
    // character does not turn a Latin line Chinese.
    const std::vector<FamilyCase> cases{
        {"latin keeps the default font", "Hello darkness", ""},
        {"japanese with kana", QString::fromUtf8("夜に駆ける"), "Noto Sans CJK JP"},
        {"korean", QString::fromUtf8("사랑해 baby"), "Noto Sans CJK KR"},
        {"chinese", QString::fromUtf8("月亮代表我的心"), "Noto Sans CJK SC"},
        {"hebrew", QString::fromUtf8("שלום עולם"), "Noto Sans Hebrew"},
        {"arabic falls to the next installed family", QString::fromUtf8("حبيبي يا نور العين"), "Noto Naskh Arabic"},
        {"thai", QString::fromUtf8("ขอบคุณ"), "Noto Sans Thai"},
        {"devanagari with its vowel signs", QString::fromUtf8("मेरा दिल"), "Noto Sans Devanagari"},
        {"a few foreign words in a latin line", QString::fromUtf8("Oh my love, 愛 forever and ever"), ""},
        {"an empty line", "", ""},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lyricsFontFamily(c.line, notoFamilies), c.expected);
    }
}

TEST(LyricsFontFamily, defaultFontWhenTheFamilyIsNotInstalled) {
    const QSet<QString> latinOnly{"Noto Sans", "DejaVu Sans"};
    // Noto Sans is installed, but it is not offered as a substitute for the missing script family.
    EXPECT_EQ(lyricsFontFamily(QString::fromUtf8("夜に駆ける"), latinOnly), "");
    EXPECT_EQ(lyricsFontFamily(QString::fromUtf8("ขอบคุณ"), latinOnly), "");
    // The typography object keeps to the same rule for the families it is built with.
    const LyricsTypography typography(latinOnly, nullptr);
    EXPECT_EQ(typography.fontFamily(QString::fromUtf8("שלום")), "");
}

TEST(LyricsTypography, tallScriptsAreSpacedAndRightToLeftIsTrailing) {
    // The functions take the script as a plain int, hence the casts. Of the scripts checked, only
    // tall gets extra spacing and only rtl is trailing.
    EXPECT_EQ(LyricsTypography::lineSpacing(static_cast<int>(LyricsScript::tall)), 6);
    EXPECT_EQ(LyricsTypography::lineSpacing(static_cast<int>(LyricsScript::cjk)), 0);
    EXPECT_EQ(LyricsTypography::lineSpacing(static_cast<int>(LyricsScript::latin)), 0);
    EXPECT_TRUE(LyricsTypography::isTrailing(static_cast<int>(LyricsScript::rtl)));
    EXPECT_FALSE(LyricsTypography::isTrailing(static_cast<int>(LyricsScript::latin)));
    EXPECT_FALSE(LyricsTypography::isTrailing(static_cast<int>(LyricsScript::tall)));
}

}  // namespace
}  // namespace sorvane
