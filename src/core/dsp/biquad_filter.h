// SPDX-License-Identifier: GPL-3.0-or-later
// One second-order section shared by several channels: coefficients published lock-free through a
// sequence lock, direct-form-I state kept per channel, filtering in single precision.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/dsp/biquad_coefficients.h"
#include "core/dsp/biquad_float_coefficients.h"
#include "core/dsp/channel_slice.h"

namespace sorvane {

class BiquadFilter final {
public:
    // Direct-form-I memories of one channel.
    struct ChannelState {
        float x1 = 0.0f;
        float x2 = 0.0f;
        float y1 = 0.0f;
        float y2 = 0.0f;
    };

    explicit BiquadFilter(std::int64_t channelCount);
    BiquadFilter(const BiquadFilter&) = delete;
    BiquadFilter& operator=(const BiquadFilter&) = delete;

    std::int64_t channelCount() const { return channelCount_; }

    // Writer side (one thread at a time): publishes c and its single-precision narrowing.
    void setCoefficients(const BiquadCoefficients& c);
    // Off-render reader: up to 64 attempts, then the last consistent value.
    BiquadCoefficients coefficients() const;
    // Render reader: up to 4 attempts, then the last consistent value. Never waits.
    BiquadFloatCoefficients activeFloatSnapshot();
    std::uint32_t version() const { return version_.load(std::memory_order_acquire); }

    // Filters one channel of an interleaved block in place with the given coefficients, with the
    // memories of the slice's channel.
    void processBlock(ChannelSlice samples, const BiquadFloatCoefficients& c);

    float process(float x, std::int64_t channel, const BiquadFloatCoefficients& c);
    float process(float x, std::int64_t channel);
    double process(double x, std::int64_t channel);
    double process(double x);
    std::pair<double, double> processStereo(double left, double right);

    void resetChannel(std::int64_t channel);
    void reset();

    // Render-side access to one channel's memories, for loops that run several sections at once.
    ChannelState channelState(std::int64_t channel) const { return state_[static_cast<std::size_t>(channel)]; }
    void setChannelState(std::int64_t channel, const ChannelState& state) {
        state_[static_cast<std::size_t>(channel)] = state;
    }

private:
    bool tryLoadFloat(BiquadFloatCoefficients& out) const;
    bool tryLoadDouble(BiquadCoefficients& out) const;

    std::atomic<std::uint64_t> b0_, b1_, b2_, a1_, a2_;
    std::atomic<std::uint32_t> fb0_, fb1_, fb2_, fa1_, fa2_;
    std::atomic<std::uint32_t> version_{0};
    BiquadFloatCoefficients rtLastGoodFloat_;
    mutable BiquadCoefficients getterLastGood_;
    const std::int64_t channelCount_;
    std::vector<ChannelState> state_;
};

}  // namespace sorvane
