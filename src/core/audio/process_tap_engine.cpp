// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/process_tap_engine.h"

#include <algorithm>
#include <cstring>

#include "core/audio/analysis_tap.h"
#include "core/audio/audio_ring_buffer.h"
#include "core/audio/io_buffer_policy.h"
#include "core/dsp/denormal_guard.h"
#include "core/dsp/interleaved_block.h"
#include "core/dsp/route_dsp_chain.h"

namespace sorvane {

namespace {

// Captures one process's audio and carries it, IO cycle by IO cycle, into a ring buffer. start()
// creates a tap, an aggregate device holding that tap and an IO procedure on that device, in this
// order because each step needs the identifier the previous one returned. The procedure calls the
// static copy(), which works from captured pointers instead of the engine's members. Teardown runs
// backwards, and the procedure has to be gone before the scratch memory it points into is freed.
const char* caseName(ProcessTapEngine::StartError::Case kind) {
    using Case = ProcessTapEngine::StartError::Case;
    switch (kind) {
        case Case::tapCreationFailed:
            return "tapCreationFailed";
        case Case::tapUIDQueryFailed:
            return "tapUIDQueryFailed";
        case Case::tapFormatQueryFailed:
            return "tapFormatQueryFailed";
        case Case::aggregateCreationFailed:
            return "aggregateCreationFailed";
        case Case::ioProcCreationFailed:
            return "ioProcCreationFailed";
        case Case::deviceStartFailed:
            return "deviceStartFailed";
    }
    return "?";
}

// The status's four bytes, most significant first, as ASCII (control bytes as they are), or
// "????" when any byte is not ASCII.
std::string fourCharCodeText(HardwareStatus status) {
    auto bits = static_cast<std::uint32_t>(status);
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        auto byte = static_cast<unsigned char>((bits >> shift) & 0xFF);
        if (byte >= 128) return "????";
        code.push_back(static_cast<char>(byte));
    }
    return code;
}

}  // namespace

ProcessTapEngine::StartError::StartError(Case kind, HardwareStatus status) : kind_(kind), status_(status) {
    description_ = std::string(caseName(kind)) + "(" + std::to_string(status) + " '" + fourCharCodeText(status) + "')";
}

ProcessTapEngine::ProcessTapEngine(AudioHardware& hardware, AudioObjectId processObjectID, std::string bundleID,
                                   RouteAudioFormat routeFormat, std::shared_ptr<AudioRingBuffer> ringBuffer)
    : hardware_(hardware),
      processObjectID_(processObjectID),
      bundleID_(std::move(bundleID)),
      routeFormat_(std::move(routeFormat)),
      ringBuffer_(std::move(ringBuffer)) {}

ProcessTapEngine::~ProcessTapEngine() {
    // The IO procedure holds a raw pointer into interleaveScratch_, so it must be destroyed before
    // the members are.
    stop();
}

double ProcessTapEngine::start(std::shared_ptr<RouteDSPChain> dspChain) {
    using Case = StartError::Case;
    // A chain passed while running is ignored. captureFormat_ has a value here because isRunning_
    // is set only after the format was read.
    if (isRunning_) return captureFormat_->sampleRate;

    ProcessTapDescription tap;
    tap.processes = {processObjectID_};
    tap.exclusive = false;
    // A missing stream index selects the mixdown whatever the capture mode, so the dereference in
    // the other branch always finds a value.
    if (routeFormat_.captureMode == RouteCaptureMode::stereoFallback || !routeFormat_.streamIndex) {
        tap.kind = ProcessTapDescription::Kind::stereoMixdown;
    } else {
        tap.kind = ProcessTapDescription::Kind::deviceStream;
        tap.deviceUID = routeFormat_.outputDeviceUID;
        tap.streamIndex = *routeFormat_.streamIndex;
    }
    tap.name = "Sorvane Tap " + bundleID_;
    tap.isPrivate = true;
    tap.muteBehavior = ProcessTapDescription::MuteBehavior::muted;

    auto created = hardware_.createProcessTap(tap);
    // A success status without an identifier also counts as a failure; the error then carries
    // status 0.
    if (created.status != hardware_status::noError || !created.value)
        throw StartError(Case::tapCreationFailed, created.status);
    tapID_ = *created.value;

    // A failed read of the tap's UID or format leaves the tap for stop() to destroy.
    auto uid = hardware_.tapUID(tapID_);
    if (!uid.ok()) throw StartError(Case::tapUIDQueryFailed, uid.status);
    auto format = hardware_.tapFormat(tapID_);
    if (!format.ok()) throw StartError(Case::tapFormatQueryFailed, format.status);
    captureFormat_ = *format.value;
    const double sampleRate = captureFormat_->sampleRate;

    // The rate is known only once the tap exists, and the rebuild has to finish before the IO
    // procedure can run the chain on the capture thread.
    if (dspChain) dspChain->rebuild(sampleRate);

    AggregateDeviceDescription aggregate;
    aggregate.uid = "com.sorvane.aggregate." + *uid.value;
    aggregate.name = "Sorvane Capture " + bundleID_;
    aggregate.isPrivate = true;
    aggregate.isStacked = false;
    aggregate.taps = {AggregateTapEntry{*uid.value, true}};
    auto device = hardware_.createAggregateDevice(aggregate);
    // From here on a failure releases the aggregate device and the tap at once through
    // undoAndThrow().
    if (device.status != hardware_status::noError || !device.value)
        undoAndThrow(Case::aggregateCreationFailed, device.status);
    aggregateDeviceID_ = *device.value;

    if (preferredIOBufferFrames) IOBufferPolicy::apply(hardware_, *preferredIOBufferFrames, aggregateDeviceID_);

    // Sized for one full chunk, so copy() needs no allocation on the IO thread: two channels take
    // 2 x 4096 = 8192 floats.
    interleaveScratch_ =
        std::make_unique<float[]>(static_cast<std::size_t>(ringBuffer_->channelCount() * kChunkFrames));

    // The shared pointers are copied, which keeps the ring, chain and analysis tap alive as long
    // as the procedure. Replacing analysisTap later has no effect until the next start. The
    // scratch is a plain pointer and stays owned by the engine.
    auto procedure = [ring = ringBuffer_, scratch = interleaveScratch_.get(), chain = dspChain,
                      analysis = analysisTap](const AudioBufferList* input, AudioBufferList*) {
        copy(input, *ring, scratch, chain.get(), analysis.get());
    };
    auto proc = hardware_.createIOProc(aggregateDeviceID_, procedure);
    if (proc.status != hardware_status::noError || !proc.value) undoAndThrow(Case::ioProcCreationFailed, proc.status);
    ioProcID_ = *proc.value;

    // Any nonzero status is a failure. The procedure is destroyed here because undoAndThrow() does
    // not touch it, and it must go before its device and its scratch.
    if (auto status = hardware_.startDevice(aggregateDeviceID_, *ioProcID_)) {
        (void)hardware_.destroyIOProc(aggregateDeviceID_, *ioProcID_);
        ioProcID_.reset();
        undoAndThrow(Case::deviceStartFailed, status);
    }
    isRunning_ = true;
    return sampleRate;
}

// Precondition: no IO procedure exists any more, since the scratch is freed first.
void ProcessTapEngine::undoAndThrow(StartError::Case kind, HardwareStatus status) {
    interleaveScratch_.reset();
    destroyAggregateAndTap();
    throw StartError(kind, status);
}

// The aggregate device goes before the tap it lists. Resetting each identifier to unknown makes a
// repeated call do nothing.
void ProcessTapEngine::destroyAggregateAndTap() {
    if (aggregateDeviceID_ != kAudioObjectUnknown) {
        (void)hardware_.destroyAggregateDevice(aggregateDeviceID_);
        aggregateDeviceID_ = kAudioObjectUnknown;
    }
    if (tapID_ != kAudioObjectUnknown) {
        (void)hardware_.destroyProcessTap(tapID_);
        tapID_ = kAudioObjectUnknown;
    }
}

// The device is stopped and its procedure destroyed before anything that procedure uses is
// released. captureFormat_ is left as it was, so the last known rate can still be read.
void ProcessTapEngine::stop() {
    if (isRunning_) {
        if (ioProcID_) {
            (void)hardware_.stopDevice(aggregateDeviceID_, *ioProcID_);
            (void)hardware_.destroyIOProc(aggregateDeviceID_, *ioProcID_);
            ioProcID_.reset();
        }
    } else if (ioProcID_ && aggregateDeviceID_ != kAudioObjectUnknown) {
        (void)hardware_.destroyIOProc(aggregateDeviceID_, *ioProcID_);
    }
    ioProcID_.reset();
    destroyAggregateAndTap();
    interleaveScratch_.reset();
    isRunning_ = false;
}

void ProcessTapEngine::copy(const AudioBufferList* input, AudioRingBuffer& ring, float* scratch,
                            RouteDSPChain* dspChain, AnalysisTap* analysisTap) {
    // Flush-to-zero is a per-thread processor mode, so it is set on the thread that runs the
    // callback and not in start().
    DenormalGuard::enableFlushToZero();
    if (!input || input->numberBuffers == 0 || !input->buffers) return;
    const AudioBuffer& first = input->buffers[0];
    // Samples are 4-byte floats, so a two-channel buffer of 4096 bytes has 8 bytes per frame and
    // holds 512 frames. The next check rejects zero channels before they can become a divisor.
    const std::uint64_t frameBytes = 4ull * first.numberChannels;
    if (first.numberChannels == 0 || first.dataByteSize < frameBytes) return;
    const auto frames = static_cast<std::int64_t>(first.dataByteSize / frameBytes);
    const std::int64_t channels = ring.channelCount();

    // The order matters: the chain works on the scratch in place, so the analysis tap must read it
    // first to get unprocessed audio, and the ring must be written last to get the processed
    // result.
    auto process = [&](std::int64_t chunk) {
        const InterleavedBlock block{scratch, chunk, channels};
        if (analysisTap) analysisTap->write(block);
        if (dspChain) dspChain->processInterleaved(block);
        ring.write(scratch, chunk);
    };

    if (input->numberBuffers == 1) {
        // A single buffer is already interleaved and is copied as it stands, so its channel count
        // must equal the ring's. On a mismatch the cycle is dropped and the ring gets nothing.
        if (!first.data || static_cast<std::int64_t>(first.numberChannels) != channels) return;
        const auto* source = static_cast<const float*>(first.data);
        // Splits the cycle to fit the scratch: 10000 frames become chunks of 4096, 4096 and 1808.
        for (std::int64_t start = 0; start < frames; start += kChunkFrames) {
            const std::int64_t chunk = std::min(kChunkFrames, frames - start);
            std::memcpy(scratch, source + start * channels, static_cast<std::size_t>(chunk * channels) * sizeof(float));
            process(chunk);
        }
        return;
    }

    const std::int64_t lastBuffer = static_cast<std::int64_t>(input->numberBuffers) - 1;
    for (std::int64_t start = 0; start < frames; start += kChunkFrames) {
        const std::int64_t chunk = std::min(kChunkFrames, frames - start);
        for (std::int64_t c = 0; c < channels; ++c) {
            // Several buffers are read as one channel each. When the ring has more channels than
            // there are buffers, the last buffer is repeated: two buffers feed four channels as 0,
            // 1, 1, 1.
            const AudioBuffer& buffer = input->buffers[std::min(c, lastBuffer)];
            // A buffer shorter than the first is treated like a missing one instead of being overrun.
            if (!buffer.data || buffer.dataByteSize < static_cast<std::uint64_t>(frames) * 4) continue;
            const float* source = static_cast<const float*>(buffer.data) + start;
            // Frame f of channel c lands at f * channels + c; in stereo, frame 3 of channel 1 goes
            // to index 7.
            for (std::int64_t f = 0; f < chunk; ++f) scratch[f * channels + c] = source[f];
        }
        process(chunk);
    }
}

}  // namespace sorvane
