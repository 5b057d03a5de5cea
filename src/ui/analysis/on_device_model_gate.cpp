// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/on_device_model_gate.h"

namespace sorvane {

// Keeps one availability verdict, taken from a query given at construction or from the test
// override, and signals only when a refresh changes it.
OnDeviceModelGate::OnDeviceModelGate(QObject* parent)
    : OnDeviceModelGate(&OnDeviceModelGate::platformAvailability, parent) {}

OnDeviceModelGate::OnDeviceModelGate(PlatformQuery platform, QObject* parent)
    : QObject(parent), platform_(std::move(platform)) {
    // The override is still empty here, so construction takes the query's answer.
    refresh();
}

void OnDeviceModelGate::refresh() {
    const State next = overrideForTesting ? *overrideForTesting : platform_();
    if (next == state_) return;
    state_ = next;
    emit stateChanged();
}

OnDeviceModelGate::State OnDeviceModelGate::platformAvailability() {
    return State::deviceNotEligible;
}

}  // namespace sorvane
