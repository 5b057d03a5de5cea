// SPDX-License-Identifier: GPL-3.0-or-later
// Proves that the capture IO procedure and the render callback allocate nothing once running:
// this test program counts allocations per thread (a replaced operator new, or the sanitizer
// runtime's allocation hook in sanitizer builds).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/audio/analysis_tap.h"
#include "core/audio/audio_output_renderer.h"
#include "core/audio/route_audio_engine.h"
#include "core/dsp/route_dsp_chain.h"
#include "support/simulated_audio_hardware.h"

namespace {
// The count is kept per thread, so an allocation made by the test's own thread does not show up in
// a difference taken on an IO thread, and the plain increment needs no atomic.
thread_local std::uint64_t tAllocations = 0;
// Holds the count as it stood when the current callback began. The subtraction is meaningful
// because both probes of one callback run on the same thread.
thread_local std::uint64_t tAllocationsAtCallbackStart = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEPHRA_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEPHRA_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef ZEPHRA_SANITIZER_ALLOCATOR
// The sanitizer runtimes own operator new; their allocation hook counts every allocation instead.
#include <sanitizer/allocator_interface.h>
namespace {
void countAllocation(const volatile void*, std::size_t) {
    ++tAllocations;
}
void ignoreFree(const volatile void*) {}
// The initializer is there for its side effect: it installs the hooks during static
// initialization, before a test body reads the counter.
const int kHooksInstalled = __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
}  // namespace
#else
// The standard library's default operator new[] forwards here, so array allocations are counted
// too. Memory comes from malloc, which avoids calling this operator again.
void* operator new(std::size_t size) {
    ++tAllocations;
    // malloc(0) may return null, which would look like exhausted memory and throw. Asking for one
    // byte keeps a zero-sized request valid.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Replaced along with operator new, because the memory came from malloc and must go back through
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace sorvane {
namespace {

// Counts allocations made inside IO callbacks on the simulated IO threads.
struct CallbackAllocations {
    // Atomic because IO threads add to it while the test thread reads it.
    std::atomic<std::uint64_t> allocations{0};
    std::atomic<std::uint64_t> callbacks{0};

    void install(SimulatedAudioHardware& hw) {
        // The probe captures this, so the object must stay in place until the last callback has
        // ended. The difference is taken before either counter is updated.
        hw.setCallbackProbe([] { tAllocationsAtCallbackStart = tAllocations; },
                            [this] {
                                allocations.fetch_add(tAllocations - tAllocationsAtCallbackStart);
                                callbacks.fetch_add(1);
                            });
    }
};

AudioObjectId addSpeakers(SimulatedAudioHardware& hw) {
    SimulatedAudioHardware::DeviceSetup setup;
    setup.uid = "speakers";
    setup.name = "Speakers";
    setup.bufferFrameSize = 256;
    return hw.addDevice(setup);
}

TEST(RealtimeAllocation, CounterSeesAllocations) {
    // Shows that the counter works at all; with a dead counter the zero checks below would pass
    // for nothing. The operators are called directly because a compiler may remove a matching new
    // and delete expression.
    const auto before = tAllocations;
    ::operator delete(::operator new(16));
    EXPECT_EQ(tAllocations, before + 1);
}

TEST(RealtimeAllocation, RouteEngineCallbacksAllocateNothing) {
    SimulatedAudioHardware hw;
    CallbackAllocations counter;
    counter.install(hw);
    auto device = addSpeakers(hw);
    auto process = hw.addProcess({1, "com.example.app", true, [](std::uint64_t frame, std::uint32_t channel) {
                                      return 0.3f * std::sin(0.05f * float(frame) + float(channel));
                                  }});
    auto chain = std::make_shared<RouteDSPChain>(2, 48000.0);
    // Even bands get -4 dB and odd bands +6 dB, so the equalizer has real filtering to do while
    // allocations are counted.
    for (std::int64_t band = 0; band < 10; ++band)
        chain->customEQ().setGain(band % 2 ? 6.0 : -4.0, chain->customEQ().bands()[band].id);
    auto tap = std::make_shared<AnalysisTap>(32768);
    tap->setEnabled(true);

    RouteAudioEngine engine(
        hw, "com.example.app", process,
        RouteAudioFormat{device, "speakers", std::nullopt, 2, "Stereo Fallback", RouteCaptureMode::stereoFallback},
        chain, 16384, 256);
    engine.setAnalysisTap(tap);
    engine.start();
    ASSERT_TRUE(hw.waitForCycles(engine.capture().aggregateDeviceID(), 20));
    ASSERT_TRUE(hw.waitForCycles(device, 20));
    engine.stop();

    // 20 capture cycles plus 20 output cycles give at least 40 callbacks, so a count of zero
    // allocations cannot come from callbacks that did not run.
    EXPECT_GE(counter.callbacks.load(), 40u);
    EXPECT_EQ(counter.allocations.load(), 0u);
    EXPECT_GT(tap->framesObservedCount(), 0u);
    float peak = 0;
    for (float s : hw.recording(device)) peak = std::max(peak, std::fabs(s));
    // The source peaks near 0.3, so passing 0.05 shows that sound, not silence, went through the
    // measured path.
    EXPECT_GT(peak, 0.05f);
}

TEST(RealtimeAllocation, RenderStageCallbackAllocatesNothing) {
    SimulatedAudioHardware hw;
    CallbackAllocations counter;
    counter.install(hw);
    auto device = addSpeakers(hw);
    auto ring = std::make_shared<AudioRingBuffer>(2, 16384);
    auto chain = std::make_shared<RouteDSPChain>(2, 48000.0);
    chain->customEQ().setGain(5.0, chain->customEQ().bands()[3].id);
    // The vector counts samples, 2 channels x 8192 frames = 16384 floats, while write() takes
    // frames.
    std::vector<float> block(2 * 8192, 0.2f);
    ring->write(block.data(), 8192);

    // No capture side exists here: the ring is filled by hand and the chain is run at the render
    // stage, inside the output callback.
    AudioOutputRenderer renderer(hw, device, chain, ring, RouteDSPStage::render);
    renderer.start(48000);
    ASSERT_TRUE(hw.waitForCycles(device, 30));  // runs past the ring's content into underrun
    renderer.stop();
    EXPECT_GE(counter.callbacks.load(), 30u);
    EXPECT_EQ(counter.allocations.load(), 0u);
}

}  // namespace
}  // namespace sorvane
