// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/json_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvane::support {
namespace {

// Checks how values are read from and written to JSON objects. The readers come in three
// strengths: lenient lookups turn a missing or mistyped value into nothing, optional ones accept
// absence but throw on a wrong type, and required ones throw on both. The writers refuse numbers
// JSON cannot hold and skip absent values.
TEST(JsonHelpers, IntegerOnlyWhereWholeAndDoubleWhereNumeric) {
    struct Case {
        const char* document;
        bool doubleAccepted;
        bool integerAccepted;
    };
    // An integer is judged by its value, not its spelling: 3.0 passes and 3.5 does not. 1e300 and
    // 18446744073709551615 (2^64 - 1) are whole but exceed the signed 64-bit range, so they are
    // readable only as doubles.
    const Case cases[] = {
        {R"({"v": 3})", true, true},      {R"({"v": -3})", true, true},
        {R"({"v": 3.0})", true, true},    {R"({"v": 3.5})", true, false},
        {R"({"v": 1e300})", true, false}, {R"({"v": 18446744073709551615})", true, false},
        {R"({"v": "3"})", false, false},  {R"({"v": true})", false, false},
        {R"({"v": null})", false, false}, {R"({})", false, false},
    };
    for (const auto& c : cases) {
        Json object = Json::parse(c.document);
        EXPECT_EQ(lenient(object, "v", [](const Json& v) { return asDouble(v, "v"); }).has_value(), c.doubleAccepted)
            << c.document;
        EXPECT_EQ(lenient(object, "v", [](const Json& v) { return asInt64(v, "v"); }).has_value(), c.integerAccepted)
            << c.document;
        if (!c.integerAccepted) {
            EXPECT_THROW(requireInt64(object, "v"), JsonError) << c.document;
        }
    }
}

TEST(JsonHelpers, MissingNullAndWrongTypeAreTold) {
    Json object = Json::parse(R"({"s": "x", "n": null, "i": 4})");
    EXPECT_EQ(optionalString(object, "s"), "x");
    EXPECT_EQ(optionalString(object, "n"), std::nullopt);
    EXPECT_EQ(optionalString(object, "absent"), std::nullopt);
    // Null counts as absent, but a value of another type is an error even for an optional field.
    EXPECT_THROW(optionalString(object, "i"), JsonError);
    EXPECT_THROW(requireString(object, "n"), JsonError);
    EXPECT_THROW(requireString(Json::array(), "s"), JsonError);
    EXPECT_EQ(lenient(object, "i", [](const Json& v) { return asString(v, "i"); }), std::nullopt);
    EXPECT_EQ(lenient(object, "i", [](const Json& v) { return asInt64(v, "i"); }), 4);
}

TEST(JsonHelpers, WritersRefuseNonFiniteAndOmitAbsentOptionals) {
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        OrderedJson object = OrderedJson::object();
        EXPECT_THROW(putDouble(object, "v", bad), JsonError);
        EXPECT_THROW(putDoubleArray(object, "a", {1.0, bad}), JsonError);
        // The refusal must come before the key is inserted, or a caller that catches the error
        // would be left with a half-written object.
        EXPECT_FALSE(object.contains("v"));
        EXPECT_THROW(requireFinite(bad, "v"), std::invalid_argument);
    }
    OrderedJson object = OrderedJson::object();
    putOptionalString(object, "s", std::nullopt);
    putOptionalDate(object, "d", std::nullopt);
    putDouble(object, "z", 1.5);
    putDate(object, "a", Date(2.0));
    // Keys keep the order they were written in, so z stays before a, and the absent s and d leave
    // no null behind.
    EXPECT_EQ(object.dump(), R"({"z":1.5,"a":2.0})");
}

TEST(JsonHelpers, DatesAndUuidsReadFromTheirForms) {
    Json object = Json::parse(R"({"d": 0, "u": "0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3", "bad": "nope"})");
    // A stored date counts from 2001, so 0 reads as Unix second 978307200.
    EXPECT_EQ(requireDate(object, "d").unixSeconds(), 978307200.0);
    EXPECT_EQ(requireUuid(object, "u").toString(), "0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    EXPECT_THROW(requireUuid(object, "bad"), JsonError);
}

}  // namespace
}  // namespace sorvane::support
