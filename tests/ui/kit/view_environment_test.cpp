// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/view_environment_values.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Runs a table of inputs through rootViewEnvironmentValues, each row changing the defaults and
// listing all five combined values. Together the rows show which input drives which value: a
// playing deck asks for minimal motion but keeps decorative motion, while dimming flashing lights
// does the opposite. The expected values are positional booleans, so their order must follow the
// struct's fields.
TEST(RootViewEnvironmentValues, FollowTheInputsAsTheWindowCombinesThem) {
    struct Case {
        const char* name;
        ViewEnvironmentInputs inputs;
        ViewEnvironmentValues expected;
    };
    const ViewEnvironmentInputs defaults;
    // Hands each row its own changed copy, so no row affects another.
    auto with = [&defaults](auto change) {
        ViewEnvironmentInputs inputs = defaults;
        change(inputs);
        return inputs;
    };
    const Case cases[] = {
        // The user's reduce-transparency setting is on by default, so glass is painted opaque.
        {"defaults", defaults, {false, false, true, false, true}},
        {"user turned transparency back on",
         with([](auto& i) { i.userReduceTransparency = false; }),
         {false, false, false, false, true}},
        {"deck playing", with([](auto& i) { i.deckPlaying = true; }), {true, false, true, false, true}},
        {"system reduce motion", with([](auto& i) { i.systemReduceMotion = true; }), {true, true, true, false, true}},
        {"always minimal motion", with([](auto& i) { i.alwaysMinimalMotion = true; }), {true, true, true, false, true}},
        {"dim flashing lights", with([](auto& i) { i.dimFlashingLights = true; }), {false, true, true, false, true}},
        {"low power",
         with([](auto& i) {
             i.storeLowPowerMode = true;
             // Transparency reduction is on by default and would hide the effect; with it off, the
             // expected opaque glass can come only from low power.
             i.userReduceTransparency = false;
         }),
         {true, false, true, true, true}},
        {"system reduce transparency",
         with([](auto& i) {
             i.systemReduceTransparency = true;
             // Off for the same reason: the system setting alone must be enough.
             i.userReduceTransparency = false;
         }),
         {false, false, true, false, true}},
        {"window hidden", with([](auto& i) { i.windowVisible = false; }), {false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewEnvironmentValues values = rootViewEnvironmentValues(c.inputs);
        // Compared field by field, so a failure names the value that differs.
        EXPECT_EQ(values.minimalMotion, c.expected.minimalMotion);
        EXPECT_EQ(values.reduceDecorativeMotion, c.expected.reduceDecorativeMotion);
        EXPECT_EQ(values.reduceTransparency, c.expected.reduceTransparency);
        EXPECT_EQ(values.lowPower, c.expected.lowPower);
        EXPECT_EQ(values.uiVisible, c.expected.uiVisible);
    }
}

}  // namespace
}  // namespace sorvane
