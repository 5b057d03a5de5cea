// SPDX-License-Identifier: GPL-3.0-or-later
// Memoryless soft-knee saturator at the end of a route's chain, with a clipping flag for the UI.
#pragma once

#include <atomic>
#include <cmath>
#include <utility>

namespace sorvane {

class Limiter final {
public:
    static constexpr double kneeStart = 0.83;
    static constexpr double ceiling = 0.98;
    static constexpr double scale = 6.666666666666666;

    explicit Limiter(double sampleRate = 48000.0);

    double thresholdLinear() const { return ceiling; }
    bool isClipping() const { return clipping_.load(std::memory_order_acquire); }

    // Render side: clears the flag at the start of a block.
    void beginBlock() { clipping_.store(false, std::memory_order_release); }
    // Render side: saturates one sample; raises the flag, never clears it.
    inline float processAccumulating(float x);
    // Render side: raises the flag for a sample saturated elsewhere.
    void raiseClipping() {
        if (!clipping_.load(std::memory_order_relaxed)) clipping_.store(true, std::memory_order_release);
    }

    float process(float x);
    double process(double x);
    std::pair<double, double> processStereo(double left, double right);

    // Single-precision saturator without the flag; sets saturated when the sample was bent.
    static inline float saturate(float x, bool& saturated);
    static double saturate(double x, bool& saturated);

private:
    std::atomic<bool> clipping_{false};
};

inline float Limiter::saturate(float x, bool& saturated) {
    constexpr float knee = static_cast<float>(kneeStart);
    constexpr float top = static_cast<float>(ceiling);
    constexpr float slope = static_cast<float>(scale);
    constexpr float span = top - knee;
    const float a = std::fabs(x);
    if (a <= knee) {
        saturated = false;
        return x;
    }
    saturated = true;
    const float t = (a - knee) * slope;
    float s = top;
    if (!(t >= 4.971787f)) {
        const float t2 = t * t;
        const float n = ((t2 + 378.0f) * t2 + 17325.0f) * t2 + 135135.0f;
        const float d = ((28.0f * t2 + 3150.0f) * t2 + 62370.0f) * t2 + 135135.0f;
        s = knee + span * (t * n / d);
        if (s > top) s = top;
    }
    return x < 0.0f ? -s : s;
}

inline float Limiter::processAccumulating(float x) {
    bool saturated = false;
    const float y = saturate(x, saturated);
    if (saturated) raiseClipping();
    return y;
}

}  // namespace sorvane
