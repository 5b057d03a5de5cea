// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/on_device_model_gate.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using State = OnDeviceModelGate::State;

// Checks that the gate finds no eligible model by default, and otherwise follows a platform query
// or an override, signalling only when the verdict changes.
TEST(OnDeviceModelGateTest, ReportsTheModelUnavailableOnThisPlatform) {
    OnDeviceModelGate gate;
    EXPECT_EQ(gate.state(), State::deviceNotEligible);
}

TEST(OnDeviceModelGateTest, OverrideWinsAndAnUnchangedVerdictNotifiesNobody) {
    State platform = State::enabled;
    OnDeviceModelGate gate([&] { return platform; });
    int changes = 0;
    QObject::connect(&gate, &OnDeviceModelGate::stateChanged, [&] { ++changes; });

    // The constructor already holds the platform's answer, so an equal one stays silent.
    gate.refresh();
    EXPECT_EQ(changes, 0);

    platform = State::notReady;
    gate.refresh();
    gate.refresh();
    EXPECT_EQ(gate.state(), State::notReady);
    EXPECT_EQ(changes, 1);

    gate.overrideForTesting = State::turnedOff;
    // The platform says enabled again, but the override decides.
    platform = State::enabled;
    gate.refresh();
    EXPECT_EQ(gate.state(), State::turnedOff);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace sorvane
