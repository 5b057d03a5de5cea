// SPDX-License-Identifier: GPL-3.0-or-later
// Real-time behaviour of the render pass: no allocation on the render thread, and parameter
// changes from another thread while a render thread runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "core/dsp/denormal_guard.h"
#include "core/dsp/route_dsp_chain.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SORVANE_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SORVANE_TEST_SANITIZED 1
#endif

#if defined(SORVANE_TEST_SANITIZED)
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// Counted per thread, so the profile loads and edits made by the main thread do not show up in the
// render thread's total.
thread_local std::size_t allocationsOnThisThread = 0;

#if defined(SORVANE_TEST_SANITIZED)
// The sanitizer runtimes own operator new; their allocation hook sees every allocation instead.
void countAllocation(const volatile void*, std::size_t) {
    ++allocationsOnThisThread;
}
void ignoreFree(const volatile void*) {}
// A namespace-scope initialiser installs the hooks during start-up, before a test runs. The
// installer takes a pair of hooks, hence the empty free hook.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
#else
// malloc(0) may return null, which operator new would take for exhaustion, so a request for 0
// bytes asks for 1.
void* countedAllocation(std::size_t size) {
    ++allocationsOnThisThread;
    return std::malloc(size == 0 ? 1 : size);
}
#endif

}  // namespace

#if !defined(SORVANE_TEST_SANITIZED)
void* operator new(std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, which does the counting, so an array allocation is counted once.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// The nothrow form hands a null result to the caller instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 100
// bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
void* operator new(std::size_t size, std::align_val_t align) {
    ++allocationsOnThisThread;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
// Memory from both malloc and aligned_alloc is released with free, so all the delete forms below
// can share it. Changing the allocator in one of the new forms means changing its delete forms
// too.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

namespace sorvane {
namespace {

// Builds a low shelf, then peaking filters, then a high shelf; with one filter there is just the
// low shelf. Gains cycle through -2.5, 0 and +2.5 dB times gainScale, so a scale of 0 gives flat
// filters. Ten filters reach from 40 Hz to 40 * 1.8^9, about 7934 Hz.
HeadphoneProfile profileOf(double preampDb, int filterCount, double gainScale) {
    HeadphoneProfile p;
    p.id = "profile";
    p.preampDb = preampDb;
    for (int i = 0; i < filterCount; ++i) {
        ParametricFilterSpec s;
        s.shape = i == 0 ? ParametricFilterSpec::Shape::lowShelf
                         : (i == filterCount - 1 ? ParametricFilterSpec::Shape::highShelf
                                                 : ParametricFilterSpec::Shape::peaking);
        s.frequencyHz = 40.0 * std::pow(1.8, i);
        s.gainDb = gainScale * ((i % 3) - 1) * 2.5;
        s.q = 0.7 + 0.2 * i;
        p.filters.push_back(s);
    }
    return p;
}

// Fills the whole block whatever number of frames is rendered later. The offset carries the phase
// on from block to block. Channels 2 and 5 of a six-channel block stay at zero, which gives the
// chain silent channels next to sounding ones.
void fillSine(std::vector<float>& block, std::int64_t channels, std::int64_t offset, float amp) {
    const std::int64_t frames = std::int64_t(block.size()) / channels;
    for (std::int64_t k = 0; k < frames; ++k) {
        const float v = amp * float(std::sin(0.031 * double(k + offset)));
        for (std::int64_t c = 0; c < channels; ++c) block[std::size_t(k * channels + c)] = c % 3 == 2 ? 0.0f : v;
    }
}

TEST(RenderRealtimeTest, RenderPassNeverAllocates) {
    RouteDSPChain chain(6, 48000);
    for (std::int64_t b = 0; b < 10; ++b) chain.customEQ().setGain(double(b % 5) - 2.0, b);
    chain.customEQ().setChannelDelta(3, 2, 1);
    chain.correctionEQ().loadProfile(profileOf(-3, 10, 1.0));
    chain.userParametricEQ().loadProfile(profileOf(-1, 4, 0.5));
    // The chain was created for 48000, so the change of rate is dealt with here, before the render
    // thread exists and counts.
    chain.rebuild(44100);

    std::size_t renderAllocations = 0;
    bool countingWorks = false;
    // Block n waits for edit n - 1 and edit n waits for block n - 1, so neither thread gets more
    // than one step ahead. Edit n may still overlap block n.
    std::atomic<int> step{0};
    std::atomic<int> done{0};
    std::thread render([&] {
        std::vector<float> block(6 * 1024);
        allocationsOnThisThread = 0;
        int* volatile probe = new int(1);  // volatile: the allocation cannot be elided
        delete probe;
        // Proves that the counter reacts on this thread; without the probe, a count of zero could
        // also mean that the hooks or replaced operators are not in use.
        countingWorks = allocationsOnThisThread >= 1;
        // The block buffer and the probe were allocated on this thread, so the count restarts
        // after them.
        allocationsOnThisThread = 0;
        DenormalGuard::enableFlushToZero();
        for (int n = 0; n < 64; ++n) {
            while (step.load(std::memory_order_acquire) < n) std::this_thread::yield();
            fillSine(block, 6, n * 1024, n % 16 == 5 ? 0.0f : 0.9f);
            // Varies the length: blocks 3, 10, 17 and so on are empty, the other odd ones have
            // 1024 frames and the other even ones 333.
            const std::int64_t frames = n % 7 == 3 ? 0 : (n % 2 ? 1024 : 333);
            chain.processInterleaved({block.data(), frames, chain.channelCount()});
            done.store(n + 1, std::memory_order_release);
        }
        // The counter is thread-local, so it has to be read here; the main thread sees the copy
        // after the join.
        renderAllocations = allocationsOnThisThread;
    });
    // Between blocks the main thread exercises every path: mute, passthrough, bank swaps.
    for (int n = 0; n < 64; ++n) {
        while (done.load(std::memory_order_acquire) < n) std::this_thread::yield();
        switch (n % 8) {
            case 1:
                chain.setMuted(true);
                break;
            case 3:
                chain.setMuted(false);
                break;
            case 4:
                chain.customEQ().setChannelDelta(double(n % 5), 7, 0);
                break;
            case 5:
                chain.correctionEQ().loadProfile(profileOf(-2, 10, 0.8));
                break;
            case 6:
                // True for n = 6, 22, 38, 54 and false for n = 14, 30, 46, 62, so the three
                // equalisers stay bypassed for eight steps at a time.
                chain.customEQ().setBypassed(n % 16 == 6);
                chain.correctionEQ().setBypassed(n % 16 == 6);
                chain.userParametricEQ().setBypassed(n % 16 == 6);
                break;
            default:
                chain.setOutputTrim(double(n % 4) - 4.0);
                break;
        }
        step.store(n + 1, std::memory_order_release);
    }
    render.join();
    EXPECT_TRUE(countingWorks);
    EXPECT_EQ(renderAllocations, 0u);
}

// The main thread edits everything while a render thread runs; banks are replaced (and freed)
// as fast as the clock allows. Run under ThreadSanitizer this also checks the hand-over.
TEST(RenderRealtimeTest, ParametersChangeWhileRendering) {
    double fakeNow = 0.0;
    // Each reading of the clock moves it on by 2. fakeNow is a plain double, so the clock must be
    // called from one thread only.
    RouteDSPChain chain(2, 48000, [&fakeNow] { return fakeNow += 2.0; });
    chain.correctionEQ().loadProfile(profileOf(-4, 10, 1.0));
    chain.customEQ().setGain(4, 3);

    std::atomic<bool> stop{false};
    std::atomic<int> badSamples{0};
    std::atomic<int> blocks{0};
    std::thread render([&] {
        DenormalGuard::enableFlushToZero();
        std::vector<float> block(2 * 512);
        for (std::int64_t n = 0; !stop.load(std::memory_order_acquire); ++n) {
            fillSine(block, 2, n * 512, 0.8f);
            chain.processInterleaved({block.data(), 512, chain.channelCount()});
            for (float v : block) {
                // Bad samples are counted here and asserted once after the join. 0.98 is the
                // largest output magnitude the test accepts.
                if (!std::isfinite(v) || std::fabs(v) > 0.98f) badSamples.fetch_add(1);
            }
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::vector<double> peaks(10);
    for (int i = 0; i < 1500; ++i) {
        chain.customEQ().setGain(double(i % 25) - 12.0, i % 10);
        chain.customEQ().setChannelDelta(double(i % 9) - 4.0, (i + 3) % 10, i % 2);
        // The different periods make the edits meet in changing combinations; at multiples of 143,
        // for instance, a user profile is loaded and removed again in the same pass.
        if (i % 5 == 0) chain.correctionEQ().loadProfile(profileOf(-(i % 7), 10, (i % 3) * 0.5));
        if (i % 11 == 0) chain.userParametricEQ().loadProfile(profileOf(-1, 3, 1.0));
        if (i % 13 == 0) chain.userParametricEQ().removeProfile();
        if (i % 17 == 0) chain.setMuted(!chain.isMuted());
        if (i % 19 == 0) chain.customEQ().setBypassed(!chain.customEQ().isBypassed());
        chain.setRouteGain(double(i % 13) - 6.0);
        chain.setOutputTrim(double(i % 9) - 8.0);
        chain.beatMeter().readPeaks(peaks);
        (void)chain.outputMeter().currentPeak();
        (void)chain.limiter().isClipping();
        // Waits until a further block is finished, so the edits cannot all run before the render
        // thread gets going. The wait happens for i = 0, 100, ..., 1400, which is 15 times, so the
        // check for more than 10 blocks does not depend on timing.
        if (i % 100 == 0) {
            const int seen = blocks.load(std::memory_order_relaxed);
            while (blocks.load(std::memory_order_relaxed) == seen) std::this_thread::yield();
        }
    }
    stop.store(true, std::memory_order_release);
    render.join();
    EXPECT_EQ(badSamples.load(), 0);
    EXPECT_GT(blocks.load(), 10);
    // One last edit per equaliser after the join, when no block is in progress, before the
    // retained banks are counted.
    chain.correctionEQ().removeProfile();
    chain.customEQ().setChannelDelta(1, 0, 0);
    // Every bank replaced long ago has been freed once no block could hold it.
    EXPECT_LE(chain.correctionEQ().retainedBanks().size(), 2u);
    EXPECT_LE(chain.customEQ().retainedChannelBanks().size(), 2u);
}

}  // namespace
}  // namespace sorvane
