// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binds the on-device model refiner to this desktop: the platform's model (none on Linux), a timer
// on the main thread's event loop, and the localized note for an answer that gave none.
#include "core/recommendation/on_device_model_refiner.h"

namespace sorvane {

class PlatformModelRefiner {
public:
    PlatformModelRefiner() = delete;

    // Asks this platform's model and calls `done` once on the main thread, as OnDeviceModelRefiner does.
    static void refine(const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done);
    // The same with the given model.
    static void refine(const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done,
                       const OnDeviceLanguageModel& model);

    // A timer on the main thread's event loop.
    static OnDeviceModelRefiner::Timer mainThreadTimer();
};

}  // namespace sorvane
