/*
 * Holds one availability state, set on construction and checked again by refresh(), which emits
 * stateChanged() only when the value differs; overrideForTesting, when set, replaces the platform
 * query, whose default answer here is deviceNotEligible.
 */
#include "ui/analysis/apple_intelligence_gate.h"

namespace sorvane {

AppleIntelligenceGate::AppleIntelligenceGate(QObject* parent)
    : AppleIntelligenceGate(&AppleIntelligenceGate::platformAvailability, parent) {}

AppleIntelligenceGate::AppleIntelligenceGate(PlatformQuery platform, QObject* parent)
    : QObject(parent), platform_(std::move(platform)) {
  refresh();
}

void AppleIntelligenceGate::refresh() {
  const State next = overrideForTesting ? *overrideForTesting : platform_();
  if (next == state_) return;
  state_ = next;
  emit stateChanged();
}

AppleIntelligenceGate::State AppleIntelligenceGate::platformAvailability() {
  return State::deviceNotEligible;
}

}  // namespace sorvane
