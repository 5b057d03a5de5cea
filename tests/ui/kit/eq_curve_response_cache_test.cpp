// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/eq_curve_response_cache.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/kit/eq_curve_view.h"

namespace sorvane {
namespace {

// Checks how filter sections become the points of the equaliser curve, and how much of that work
// the cache reuses. Most tests design peaking sections at 48 kHz with peak(), ask response() for
// 200 points within 18 dB either way, and then read positions back as decibels or look at the
// cache's counters. The counters tell stored curves from newly computed ones, so each caching test
// needs its own cache and depends on the order of its calls. The last test covers the flat number
// lists that carry sections to and from the view.
BiquadCoefficients peak(double frequency, double gainDb, double q = 1.0) {
    return BiquadCoefficients::design(BiquadKind::peaking, 48000, frequency, gainDb, q);
}

// At 18 dB each way the height of 180 gives 5 points per decibel, with 0 dB at y = 90.
constexpr QSizeF drawing(400, 180);

TEST(EQCurveResponseCache, PositionsSpanThreeDecadesAndEighteenDecibelsEachWay) {
    EXPECT_DOUBLE_EQ(EQCurveResponseCache::xPosition(20, 300), 0);
    // The axis is logarithmic: 20 Hz to 20 kHz is three decades, so each takes 100 of the 300
    // points and 200 Hz lies one decade in.
    EXPECT_NEAR(EQCurveResponseCache::xPosition(200, 300), 100, 1e-9);
    EXPECT_NEAR(EQCurveResponseCache::xPosition(20000, 300), 300, 1e-9);
    struct Case {
        double db;
        double y;
    };
    // Inside the range y is (18 − dB) × 180 / 36, so 9 dB gives 45. Values beyond it, infinite
    // ones included, stop at the nearer edge.
    const Case cases[] = {{18, 0}, {0, 90}, {-18, 180}, {9, 45}, {25, 0}, {-INFINITY, 180}, {INFINITY, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_DOUBLE_EQ(EQCurveResponseCache::ySnap(c.db, 180, 18), c.y);
    }
}

TEST(EQCurveResponseCache, NoSectionsGiveAFlatLineOnZeroAndNoCorrectionCurve) {
    EQCurveResponseCache cache;
    const EQCurveResponse response = cache.response({}, {}, 48000, drawing, 200, 18);
    EXPECT_FALSE(response.correctionPoints);
    // This must be an ASSERT, since front() and back() below are undefined on an empty list.
    ASSERT_EQ(response.combinedPoints.size(), 200);
    EXPECT_DOUBLE_EQ(response.zeroY, 90);
    for (const QPointF& point : response.combinedPoints) EXPECT_DOUBLE_EQ(point.y(), 90);
    EXPECT_DOUBLE_EQ(response.combinedPoints.front().x(), 0);
    EXPECT_NEAR(response.combinedPoints.back().x(), 400, 1e-9);
}

TEST(EQCurveResponseCache, CombinedCurveAddsTheSectionsAndCorrectionIsDrawnAlone) {
    EQCurveResponseCache cache;
    const BiquadCoefficients boost = peak(1000, 6);
    const BiquadCoefficients cut = peak(1000, -3);
    const EQCurveResponse response = cache.response({boost}, {cut}, 48000, drawing, 200, 18);
    ASSERT_TRUE(response.correctionPoints);
    // The point nearest 1 kHz: the combined curve sits at +3 dB, the correction at −3 dB.
    std::size_t nearest = 0;
    // No point has to fall exactly on 1 kHz, so the closest one is searched for, and the checks
    // below allow 0.1 dB for the distance left.
    for (std::size_t i = 0; i < 200; ++i) {
        if (std::abs(response.combinedPoints[static_cast<qsizetype>(i)].x() -
                     EQCurveResponseCache::xPosition(1000, 400)) <
            std::abs(response.combinedPoints[static_cast<qsizetype>(nearest)].x() -
                     EQCurveResponseCache::xPosition(1000, 400))) {
            nearest = i;
        }
    }
    // Turns y back into decibels: y = 75 gives 18 − 15 = 3 dB, and y = 105 gives −3 dB.
    const double combinedDb = 18 - response.combinedPoints[static_cast<qsizetype>(nearest)].y() * 36 / 180;
    const double correctionDb = 18 - (*response.correctionPoints)[static_cast<qsizetype>(nearest)].y() * 36 / 180;
    EXPECT_NEAR(combinedDb, 3, 0.1);
    EXPECT_NEAR(correctionDb, -3, 0.1);
}

TEST(EQCurveResponseCache, BoostsBeyondTheRangeLieFlatOnTheTopEdge) {
    EQCurveResponseCache cache;
    // Together the two reach 25 dB at 1 kHz, 7 dB above the range, and the low q keeps the sum
    // above 18 dB over several neighbouring points.
    const std::vector<BiquadCoefficients> boosts{peak(1000, 12, 0.7), peak(1000, 13, 0.7)};
    const EQCurveResponse response = cache.response(boosts, {}, 48000, drawing, 200, 18);
    int onTop = 0;
    for (const QPointF& point : response.combinedPoints) {
        EXPECT_GE(point.y(), 0);
        if (point.y() == 0) ++onTop;
    }
    EXPECT_GT(onTop, 3);
}

TEST(EQCurveResponseCache, ReusesTheWholeResponseAndEverySectionCurve) {
    EQCurveResponseCache cache;
    std::vector<BiquadCoefficients> bands;
    // The centres double from 31.25 Hz to 16 kHz and the gains run from −5 to 4 dB, so no two
    // bands are equal and ten curves have to be computed.
    for (int i = 0; i < 10; ++i) bands.push_back(peak(31.25 * std::pow(2, i), i - 5));
    const EQCurveResponse first = cache.response(bands, {}, 48000, drawing, 200, 18);
    EXPECT_EQ(cache.filterCurvesComputed(), 10u);
    // The same request again must return an equal response without raising the count, which adds
    // up over the life of the cache.
    EXPECT_EQ(cache.response(bands, {}, 48000, drawing, 200, 18), first);
    EXPECT_EQ(cache.filterCurvesComputed(), 10u);
    // A new size recomputes the points from the stored curves.
    const EQCurveResponse wider = cache.response(bands, {}, 48000, QSizeF(800, 180), 200, 18);
    EXPECT_EQ(cache.filterCurvesComputed(), 10u);
    EXPECT_NEAR(wider.combinedPoints.back().x(), 800, 1e-9);
    // Moving one band computes one curve.
    bands[3] = peak(250, 4.5);
    // Band 3 was 250 Hz at −2 dB. Only its changed coefficients miss the cache, which takes the
    // total from 10 to 11.
    cache.response(bands, {}, 48000, drawing, 200, 18);
    EXPECT_EQ(cache.filterCurvesComputed(), 11u);
}

TEST(EQCurveResponseCache, The258thSectionEmptiesTheSectionCache) {
    EQCurveResponseCache cache;
    // The gains go from −12 to 0.8 dB in steps of 0.05, so each call brings one section not seen
    // before.
    for (int i = 0; i < 257; ++i) cache.response({peak(1000, -12 + i * 0.05)}, {}, 48000, drawing, 200, 18);
    EXPECT_EQ(cache.filterCurveCount(), 257u);
    cache.response({peak(1000, 14)}, {}, 48000, drawing, 200, 18);
    // The count is 1, not 0 or 258: the old curves are dropped all at once, while the section that
    // caused it is kept.
    EXPECT_EQ(cache.filterCurveCount(), 1u);
}

TEST(EQCurveResponseCache, ACountBelowTwoGivesOnePointAtTwentyHertz) {
    EQCurveResponseCache cache;
    // Spreading points over the width divides by count − 1 in the usual way, which has no meaning
    // for these counts.
    for (const std::int64_t count : {0, 1}) {
        SCOPED_TRACE(count);
        const EQCurveResponse response = cache.response({peak(1000, 6)}, {}, 48000, drawing, count, 18);
        ASSERT_EQ(response.combinedPoints.size(), 1);
        EXPECT_DOUBLE_EQ(response.combinedPoints.front().x(), 0);
    }
}

TEST(EQCurveView, SectionsComeFromFlatListsOfFiveNumbers) {
    // Twelve numbers make two sections of five; the two nines left over are no full section and
    // are dropped, so the way back yields just the first ten.
    const QVariantList numbers{1, 0.1, 0.2, 0.3, 0.4, 1, 0, 0, 0, 0, 9, 9};
    const auto sections = EQCurveView::sectionsFromNumbers(numbers);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0], (BiquadCoefficients{1, 0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(EQCurveView::numbersFromSections(sections), numbers.mid(0, 10));
    // A section with a number that is not finite is left out rather than drawn as garbage.
    EXPECT_TRUE(EQCurveView::sectionsFromNumbers({1, NAN, 0, 0, 0}).empty());
    // Text that is no number loses its section just as NAN does, instead of being read as 0.
    EXPECT_TRUE(EQCurveView::sectionsFromNumbers({1, QStringLiteral("x"), 0, 0, 0}).empty());
}

}  // namespace
}  // namespace sorvane
