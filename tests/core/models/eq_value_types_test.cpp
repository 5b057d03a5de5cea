// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/models/eq_band_state.h"
#include "core/models/parametric_filter.h"
#include "core/models/ten_band_layout.h"
#include "core/support/json_error.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Tests the plain values behind the equalizer: the fixed ten-band layout, the state of one band
// and one parametric filter. JSON is decoded into a value, encoded and decoded again, and has to
// come back equal. Bad input must end in an exception, which is std::invalid_argument when a
// constructor gets it and support::JsonError when decoding or encoding meets it. The tests share
// no state.
TEST(TenBandLayout, ConstantsAndFitting) {
    ASSERT_EQ(TenBandLayout::centerFrequenciesHz.size(), 10u);
    EXPECT_EQ(TenBandLayout::centerFrequenciesHz.back(), 16000.0);
    EXPECT_EQ(TenBandLayout::defaultQ, std::sqrt(2.0));
    EXPECT_TRUE(TenBandLayout::gainRangeDb.contains(-12.0));
    EXPECT_FALSE(TenBandLayout::gainRangeDb.contains(12.01));
    // Missing bands take the fill value, so {1, 2} becomes 1, 2 and eight zeros. A list of twelve
    // is cut to ten.
    EXPECT_EQ(TenBandLayout::fittedToBands({1, 2}, 0.0), (std::vector<double>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(TenBandLayout::fittedToBands(std::vector<double>(12, 3.0)).size(), 10u);
}

TEST(EQBandState, DecodesOnlyCompleteIntegerIdentifiedBands) {
    struct Case {
        const char* document;
        bool decodes;
    };
    // The accepted document writes 250 as an integer and has an unknown key, so neither may be
    // refused. Text such as "250" is not converted to a number.
    const Case cases[] = {
        {R"({"id": 3, "frequencyHz": 250, "gainDb": -1.5, "q": 1.2, "extra": 1})", true},
        {R"({"id": 3, "frequencyHz": 250, "gainDb": -1.5})", false},
        {R"({"id": 3.5, "frequencyHz": 250, "gainDb": -1.5, "q": 1.2})", false},
        {R"({"id": "3", "frequencyHz": 250, "gainDb": -1.5, "q": 1.2})", false},
        {R"({"id": 3, "frequencyHz": null, "gainDb": -1.5, "q": 1.2})", false},
        {R"({"id": 3, "frequencyHz": "250", "gainDb": -1.5, "q": 1.2})", false},
        {R"([3, 250, -1.5, 1.2])", false},
    };
    for (const auto& c : cases) {
        Json json = Json::parse(c.document);
        if (c.decodes) {
            EXPECT_EQ(EQBandState::fromJson(json), EQBandState(3, 250, -1.5, 1.2)) << c.document;
        } else {
            EXPECT_THROW(EQBandState::fromJson(json), support::JsonError) << c.document;
        }
    }
}

TEST(EQBandState, RoundTripsAndFitsToTheLayout) {
    EQBandState band(9, 16000, 30.0, 0.5);  // out-of-range gains are kept: the EQ clamps when applying
    // Comparing the text fixes key order and number form. A plain nlohmann::json object would sort
    // its keys and put frequencyHz before id. The id stays an integer, while the double 16000 is
    // written as 16000.0.
    EXPECT_EQ(band.toJson().dump(), R"({"id":9,"frequencyHz":16000.0,"gainDb":30.0,"q":0.5})");
    EXPECT_EQ(EQBandState::fromJson(Json::parse(band.toJson().dump())), band);

    // One band goes in and ten come out: the given one keeps its gain of 4, and the last one is
    // filled in with id 9, 16000 Hz, gain 0 and the default Q.
    auto fitted = EQBandState::fittedToLayout({EQBandState(0, 31, 4, 1)});
    ASSERT_EQ(fitted.size(), 10u);
    EXPECT_EQ(fitted[0].gainDb, 4.0);
    EXPECT_EQ(fitted[9], EQBandState(9, 16000, 0, TenBandLayout::defaultQ));
    EXPECT_EQ(EQBandState::fittedToLayout(std::vector<EQBandState>(12)).size(), 10u);
}

TEST(EQValueTypes, NonFiniteNumbersAreRefusedWhereTheyEnterAndWhenWritten) {
    EXPECT_THROW(EQBandState(0, 31, NAN, 1), std::invalid_argument);
    EXPECT_THROW(ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, INFINITY, 0, 1), std::invalid_argument);
    // The constructor with arguments refuses NaN, so the bad value is put straight into the public
    // field to reach the check in toJson().
    EQBandState band;
    band.gainDb = NAN;
    EXPECT_THROW(band.toJson(), support::JsonError);
    // NaN is not equal to itself, so a band holding one differs even from itself.
    EXPECT_NE(band, band);
    ParametricFilterSpec filter;
    filter.q = -INFINITY;
    EXPECT_THROW(filter.toJson(), support::JsonError);
}

TEST(ParametricFilterSpec, ShapeIsCaseSensitive) {
    struct Case {
        const char* shape;
        std::optional<ParametricFilterSpec::Shape> expected;
    };
    using Shape = ParametricFilterSpec::Shape;
    const Case cases[] = {{"peaking", Shape::peaking}, {"lowShelf", Shape::lowShelf}, {"highShelf", Shape::highShelf},
                          {"HighShelf", std::nullopt}, {"highshelf", std::nullopt},   {"Peaking", std::nullopt},
                          {"peaking ", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        Json json = {{"shape", c.shape}, {"frequencyHz", 100}, {"gainDb", 1}, {"q", 0.7}};
        if (c.expected) {
            auto filter = ParametricFilterSpec::fromJson(json);
            EXPECT_EQ(filter.shape, *c.expected);
            EXPECT_EQ(ParametricFilterSpec::fromJson(Json::parse(filter.toJson().dump())), filter);
        } else {
            EXPECT_THROW(ParametricFilterSpec::fromJson(json), support::JsonError);
        }
    }
}

TEST(ParametricFilterSpec, OneBadElementFailsTheArray) {
    // A frequency of 0 decodes here, so decoding does not demand a positive one.
    Json good = {{"shape", "peaking"}, {"frequencyHz", 0}, {"gainDb", 1}, {"q", 0.7}};
    Json bad = good;
    bad.erase("q");
    EXPECT_EQ(ParametricFilterSpec::arrayFromJson(Json::array({good, good})).size(), 2u);
    // The good element is not returned on its own: one missing q rejects the whole array. A lone
    // object is not taken as an array of one either.
    EXPECT_THROW(ParametricFilterSpec::arrayFromJson(Json::array({good, bad})), support::JsonError);
    EXPECT_THROW(ParametricFilterSpec::arrayFromJson(good), support::JsonError);
}

}  // namespace
}  // namespace sorvane
