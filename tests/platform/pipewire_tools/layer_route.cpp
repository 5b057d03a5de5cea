// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/layer_route.h"

#include <algorithm>
#include <functional>

namespace sorvane::testing_tools {

// Carries one process's sound from a muted tap, through an aggregate device whose IO procedure
// writes to ring_, to an output unit that reads ring_ and applies the gain. start() builds the
// chain from the tap onwards and keeps each id as soon as it exists; stop() takes down whatever
// ids are set, so it serves a half-built route as well as a running one. The two callbacks share
// only the ring.
LayerRoute::LayerRoute(AudioHardware& hardware, AudioObjectId process, std::string bundleID, AudioObjectId device,
                       float gain)
    : hardware_(hardware),
      process_(process),
      bundleID_(std::move(bundleID)),
      device_(device),
      gain_(gain),
      ring_(2, 16384) {}

LayerRoute::~LayerRoute() {
    stop();
}

HardwareStatus LayerRoute::start(std::uint32_t bufferFrames) {
    ProcessTapDescription description;
    description.processes = {process_};
    description.name = "Sorvane Tap " + bundleID_;
    description.isPrivate = true;
    description.muteBehavior = ProcessTapDescription::MuteBehavior::muted;
    // Clears the name left by an earlier failed start.
    failedStep_ = nullptr;
    auto tap = hardware_.createProcessTap(description);
    if (!tap.ok()) return failAt("the tap", tap.status);
    tap_ = *tap.value;
    auto uid = hardware_.tapUID(tap_);
    auto format = hardware_.tapFormat(tap_);
    // Either failure is reported as unspecified, not with the status of the call that failed.
    if (!uid.ok() || !format.ok()) return failAt("the tap's identity and format", hardware_status::unspecified);

    AggregateDeviceDescription aggregate;
    aggregate.uid = "com.sorvane.aggregate." + *uid.value;
    aggregate.name = "Sorvane Capture " + bundleID_;
    aggregate.isPrivate = true;
    // The tap is named here by its uid, which is why the uid has to be fetched before the
    // aggregate device is described.
    aggregate.taps = {AggregateTapEntry{*uid.value, true}};
    auto created = hardware_.createAggregateDevice(aggregate);
    if (!created.ok()) return failAt("the capture device", created.status);
    aggregate_ = *created.value;
    // The size is a request: its status is dropped and a refusal does not fail the start.
    if (bufferFrames != 0) (void)hardware_.setBufferFrameSize(aggregate_, bufferFrames);

    AudioRingBuffer* ring = &ring_;
    auto proc = hardware_.createIOProc(aggregate_, [ring](const AudioBufferList* input, AudioBufferList*) {
        if (input == nullptr || input->numberBuffers != 1 || input->buffers[0].data == nullptr) return;
        const AudioBuffer& buffer = input->buffers[0];
        if (buffer.numberChannels != 2) return;
        // A stereo float frame is 8 bytes, so a buffer of 4096 bytes writes 512 frames.
        ring->write(static_cast<const float*>(buffer.data), buffer.dataByteSize / 8);
    });
    if (!proc.ok()) return failAt("the capture callback", proc.status);
    ioProc_ = *proc.value;
    HardwareStatus status = hardware_.startDevice(aggregate_, ioProc_);
    if (status != hardware_status::noError) return failAt("the capture start", status);

    auto unit = hardware_.newOutputUnit();
    if (!unit.ok()) return failAt("the output unit", unit.status);
    unit_ = *unit.value;
    AudioStreamFormat streamFormat = *format.value;
    // Copied into the callback, which then needs nothing of this object but the ring.
    float gain = gain_;
    if (bufferFrames != 0) (void)hardware_.setBufferFrameSize(device_, bufferFrames);
    RenderCallback render = [ring, gain](std::uint32_t frames, AudioBufferList* data) -> HardwareStatus {
        if (data == nullptr || data->numberBuffers == 0 || data->buffers[0].data == nullptr) return 0;
        auto* samples = static_cast<float*>(data->buffers[0].data);
        ring->read(samples, frames);
        // Samples are interleaved stereo: 512 frames mean 1024 values to scale.
        for (std::uint32_t i = 0; i < frames * 2; ++i) samples[i] *= gain;
        return 0;
    };
    // The order matters: device, source, format and callback are set before the unit is
    // initialized, and it is started last. The first step that fails ends the run, and its name
    // becomes failedStep().
    const std::pair<const char*, std::function<HardwareStatus()>> steps[] = {
        {"the output device", [&] { return hardware_.setOutputUnitDevice(unit_, device_); }},
        {"the output's source", [&] { return hardware_.setOutputUnitSourceDevice(unit_, aggregate_); }},
        {"the output format", [&] { return hardware_.setOutputUnitStreamFormat(unit_, streamFormat); }},
        {"the render callback", [&] { return hardware_.setOutputUnitRenderCallback(unit_, render); }},
        {"the output's set-up", [&] { return hardware_.initializeOutputUnit(unit_); }},
        {"the output start", [&] { return hardware_.startOutputUnit(unit_); }},
    };
    for (const auto& [name, step] : steps) {
        HardwareStatus result = step();
        if (result != hardware_status::noError) return failAt(name, result);
    }
    return hardware_status::noError;
}

// Keeps only the pointer, so step must be a string literal or live as long. stop() leaves
// failedStep_ alone, so the name can still be read after the undoing.
HardwareStatus LayerRoute::failAt(const char* step, HardwareStatus status) {
    failedStep_ = step;
    stop();
    return status;
}

// Undoes the chain in reverse order, users before what they use: the unit has the aggregate device
// as its source, and the aggregate contains the tap. An id of 0 means not made, and each is zeroed
// once released, so a second call releases nothing twice.
void LayerRoute::stop() {
    if (unit_ != 0) {
        (void)hardware_.stopOutputUnit(unit_);
        (void)hardware_.disposeOutputUnit(unit_);
        unit_ = 0;
    }
    if (ioProc_ != 0) {
        (void)hardware_.stopDevice(aggregate_, ioProc_);
        (void)hardware_.destroyIOProc(aggregate_, ioProc_);
        ioProc_ = 0;
    }
    if (aggregate_ != 0) {
        (void)hardware_.destroyAggregateDevice(aggregate_);
        aggregate_ = 0;
    }
    if (tap_ != 0) {
        (void)hardware_.destroyProcessTap(tap_);
        tap_ = 0;
    }
    // Comes last, once the unit and the IO procedure that use the ring have been taken down.
    ring_.reset();
}

}  // namespace sorvane::testing_tools
