// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/biquad_filter.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace sorvane {

namespace {

// Filters samples through one second-order section while another thread may replace its
// coefficients. setCoefficients writes a double and a float set between two version changes;
// readers copy a set and accept it only if the version was even and did not move. If all attempts
// fail, the reader falls back on the last set it accepted, so it never spins without end.
// Filtering then uses that float set with the memories of the given channel, which are not atomic
// and belong to the render side.
constexpr int renderReadAttempts = 4;
constexpr int getterReadAttempts = 64;

// The atomics hold bit patterns in integers, so these conversions keep each value exact, including
// its sign of zero.
std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}
std::uint32_t bitsOf(float v) {
    return std::bit_cast<std::uint32_t>(v);
}
double doubleOf(std::uint64_t b) {
    return std::bit_cast<double>(b);
}
float floatOf(std::uint32_t b) {
    return std::bit_cast<float>(b);
}

bool allFinite(const BiquadFilter::ChannelState& s) {
    return std::isfinite(s.x1) && std::isfinite(s.x2) && std::isfinite(s.y1) && std::isfinite(s.y2);
}

// One direct-form-I step; each product is rounded to single precision before it is added.
inline float step(const BiquadFloatCoefficients& c, float x, float x1, float x2, float y1, float y2) {
    const float p0 = c.b0 * x;
    const float p1 = c.b1 * x1;
    const float p2 = c.b2 * x2;
    const float p3 = c.a1 * y1;
    const float p4 = c.a2 * y2;
    // The cascade kernel adds and subtracts in this same order; regrouping the terms here would
    // change the rounding and break their bit-for-bit match.
    return (((p0 + p1) + p2) - p3) - p4;
}

}  // namespace

// A new filter passes samples through unchanged, in both precisions. A channel count below 1 is
// raised to 1, and state_ is sized from the raised value, which works because channelCount_ is
// declared before it.
BiquadFilter::BiquadFilter(std::int64_t channelCount)
    : b0_(bitsOf(1.0)),
      b1_(bitsOf(0.0)),
      b2_(bitsOf(0.0)),
      a1_(bitsOf(0.0)),
      a2_(bitsOf(0.0)),
      fb0_(bitsOf(1.0f)),
      fb1_(bitsOf(0.0f)),
      fb2_(bitsOf(0.0f)),
      fa1_(bitsOf(0.0f)),
      fa2_(bitsOf(0.0f)),
      getterLastGood_(BiquadCoefficients::identity),
      channelCount_(std::max<std::int64_t>(1, channelCount)),
      state_(static_cast<std::size_t>(channelCount_)) {}

void BiquadFilter::setCoefficients(const BiquadCoefficients& c) {
    const std::uint32_t v = version_.load(std::memory_order_relaxed);
    // An odd version marks a write in progress: from 4 it goes to 5 here and to 6 at the end. Two
    // writers at once could break this pattern, hence the single writer.
    version_.store(v + 1u, std::memory_order_relaxed);
    // Keeps the odd version ahead of the stores below: a reader that sees any new coefficient will
    // also see the version change on its second look.
    std::atomic_thread_fence(std::memory_order_release);
    b0_.store(bitsOf(c.b0), std::memory_order_relaxed);
    b1_.store(bitsOf(c.b1), std::memory_order_relaxed);
    b2_.store(bitsOf(c.b2), std::memory_order_relaxed);
    a1_.store(bitsOf(c.a1), std::memory_order_relaxed);
    a2_.store(bitsOf(c.a2), std::memory_order_relaxed);
    const BiquadFloatCoefficients f(c);
    fb0_.store(bitsOf(f.b0), std::memory_order_relaxed);
    fb1_.store(bitsOf(f.b1), std::memory_order_relaxed);
    fb2_.store(bitsOf(f.b2), std::memory_order_relaxed);
    fa1_.store(bitsOf(f.a1), std::memory_order_relaxed);
    fa2_.store(bitsOf(f.a2), std::memory_order_relaxed);
    // Release order makes all ten values visible to a reader that loads this even version with
    // acquire.
    version_.store(v + 2u, std::memory_order_release);
}

bool BiquadFilter::tryLoadFloat(BiquadFloatCoefficients& out) const {
    const std::uint32_t s1 = version_.load(std::memory_order_acquire);
    if (s1 & 1u) return false;
    const BiquadFloatCoefficients c(
        floatOf(fb0_.load(std::memory_order_relaxed)), floatOf(fb1_.load(std::memory_order_relaxed)),
        floatOf(fb2_.load(std::memory_order_relaxed)), floatOf(fa1_.load(std::memory_order_relaxed)),
        floatOf(fa2_.load(std::memory_order_relaxed)));
    // Keeps the coefficient loads before the second version load; without it the check could pass
    // on a mixed set.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (version_.load(std::memory_order_relaxed) != s1) return false;
    // out is written only after the check, so a failed attempt leaves the caller's last good set
    // intact.
    out = c;
    return true;
}

bool BiquadFilter::tryLoadDouble(BiquadCoefficients& out) const {
    const std::uint32_t s1 = version_.load(std::memory_order_acquire);
    if (s1 & 1u) return false;
    const BiquadCoefficients c{
        doubleOf(b0_.load(std::memory_order_relaxed)), doubleOf(b1_.load(std::memory_order_relaxed)),
        doubleOf(b2_.load(std::memory_order_relaxed)), doubleOf(a1_.load(std::memory_order_relaxed)),
        doubleOf(a2_.load(std::memory_order_relaxed))};
    std::atomic_thread_fence(std::memory_order_acquire);
    if (version_.load(std::memory_order_relaxed) != s1) return false;
    out = c;
    return true;
}

// The fallback set is a plain member that this call overwrites, so only the render thread may call
// it.
BiquadFloatCoefficients BiquadFilter::activeFloatSnapshot() {
    for (int attempt = 0; attempt < renderReadAttempts; ++attempt) {
        if (tryLoadFloat(rtLastGoodFloat_)) break;
    }
    return rtLastGoodFloat_;
}

// Although const, this updates getterLastGood_ without a lock, so calls must not overlap.
BiquadCoefficients BiquadFilter::coefficients() const {
    for (int attempt = 0; attempt < getterReadAttempts; ++attempt) {
        if (tryLoadDouble(getterLastGood_)) break;
    }
    return getterLastGood_;
}

// The caller passes the coefficients in, so the whole block uses one set even if a new one is
// published meanwhile.
void BiquadFilter::processBlock(ChannelSlice samples, const BiquadFloatCoefficients& c) {
    const std::int64_t channel = samples.index;
    assert(channel >= 0 && channel < channelCount_ && samples.frameCount >= 0);
    // The memories are worked on in a local copy and written back once after the loop.
    ChannelState s = state_[static_cast<std::size_t>(channel)];
    for (std::int64_t k = 0; k < samples.frameCount; ++k) {
        float& sample = samples[k];
        const float x = sample;
        const float y = step(c, x, s.x1, s.x2, s.y1, s.y2);
        sample = y;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
    }
    // One non-finite memory would keep feeding back into later blocks, so the channel restarts
    // from zeros. Samples already written in this block are left as computed.
    state_[static_cast<std::size_t>(channel)] = allFinite(s) ? s : ChannelState{};
}

float BiquadFilter::process(float x, std::int64_t channel, const BiquadFloatCoefficients& c) {
    assert(channel >= 0 && channel < channelCount_);
    ChannelState& s = state_[static_cast<std::size_t>(channel)];
    const float y = step(c, x, s.x1, s.x2, s.y1, s.y2);
    // Unlike the block version, this checks every sample: a non-finite result clears the memories
    // and the input is returned unfiltered.
    if (!std::isfinite(y)) {
        s = ChannelState{};
        return x;
    }
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

float BiquadFilter::process(float x, std::int64_t channel) {
    // Takes a fresh snapshot for every sample, so new coefficients can take effect between two
    // samples.
    return process(x, channel, activeFloatSnapshot());
}

double BiquadFilter::process(double x, std::int64_t channel) {
    // The input is narrowed to float first; the result has single precision despite its type.
    return static_cast<double>(process(static_cast<float>(x), channel));
}

double BiquadFilter::process(double x) {
    return process(x, 0);
}

std::pair<double, double> BiquadFilter::processStereo(double left, double right) {
    assert(channelCount_ >= 2);
    const double l = process(left, 0);
    const double r = process(right, 1);
    return {l, r};
}

void BiquadFilter::resetChannel(std::int64_t channel) {
    assert(channel >= 0 && channel < channelCount_);
    state_[static_cast<std::size_t>(channel)] = ChannelState{};
}

// Clears the memories of every channel but keeps the coefficients and the version.
void BiquadFilter::reset() {
    for (auto& s : state_) s = ChannelState{};
}

}  // namespace sorvane
