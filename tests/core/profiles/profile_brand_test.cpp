// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/profile_brand.h"

#include "core/profiles/profile_brand_group.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Checks how a brand is cut from a model name, how a short monogram is formed from a brand, and
// how brands are ranked by popularity. The first two run through tables of input and expected
// text, while the last calls the lookups directly. No state is shared between the tests, so they
// can run in any order.
struct BrandCase {
    const char* modelName;
    const char* brand;
};

TEST(ProfileBrand, DerivesBrandFromFirstWord) {
    // The plain first word is not always the answer: one case keeps two words, and a bare "Audio"
    // in either case maps to a hyphenated brand. Blank names give an empty brand.
    const BrandCase cases[] = {
        {"Sennheiser HD 600", "Sennheiser"},
        {"sennheiser hd 600", "Sennheiser"},
        {"64 Audio U12t", "64 Audio"},
        {"HIFIMAN Sundara", "HiFiMan"},
        {"Audio Zenith", "Audio-Technica"},
        {"AUDIO Zenith", "Audio-Technica"},
        {"Audio-Technica ATH-M50x", "Audio-Technica"},
        {"AKG K371", "AKG"},
        {"", ""},
        {"   ", ""},
        {"\t  Sony WH-1000XM4 \t", "Sony"},
        {"Sony\tWH-1000XM4 X", "Sony\tWH-1000XM4"},          // a tab inside separates nothing
        {"\u00e9tymotic ER4", "\u00c9tymotic"},              // lower-case first letter is upper-cased
        {"\u3000Moondrop\u00a0Aria", "Moondrop\u00a0Aria"},  // only U+0020 separates words
    };
    for (const BrandCase& c : cases) {
        EXPECT_EQ(profile_brand::brand(c.modelName), c.brand) << c.modelName;
    }
}

TEST(ProfileBrand, MonogramTakesInitialsOrFirstTwoLettersOrDigits) {
    // BrandCase changes meaning here: modelName holds a brand, and brand the expected monogram.
    // With several words, "&" counts as the second one; a single word skips punctuation, so "-X"
    // yields just X.
    const BrandCase cases[] = {
        {"Sennheiser", "SE"},
        {"64 Audio", "6A"},
        {"AKG", "AK"},
        {"qdc", "QD"},
        {"Bang & Olufsen", "B&"},
        {"Bowers & Wilkins", "B&"},
        {"", ""},
        {"-X", "X"},
        {"A.K.G", "AK"},
        {"\u00df", "SS"},              // upper-casing may lengthen a character
        {"e\u0301clair", "E\u0301C"},  // a decomposed accent stays with its letter
    };
    for (const BrandCase& c : cases) {
        EXPECT_EQ(profile_brand::monogram(c.modelName), c.brand) << c.modelName;
    }
}

TEST(ProfileBrand, PopularityIgnoresCaseButNotSpacing) {
    EXPECT_TRUE(profile_brand::isPopular("sony"));
    EXPECT_TRUE(profile_brand::isPopular("SONY"));
    EXPECT_FALSE(profile_brand::isPopular("Sony "));
    EXPECT_EQ(profile_brand::popularRank("Sony"), 0);
    EXPECT_EQ(profile_brand::popularRank("skullcandy"), 25);
    // An unlisted brand gets a sentinel rank, because 0 is already the rank of a listed one.
    EXPECT_EQ(profile_brand::popularRank("Tin HiFi"), ProfileBrandGroup::notPopularRank);
    EXPECT_FALSE(profile_brand::isPopular("Tin HiFi"));
}

}  // namespace
}  // namespace sorvane
