// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/limiter.h"

namespace sorvane {

// Passes samples up to kneeStart unchanged and bends louder ones towards ceiling, keeping their
// sign. Each process call overwrites the clipping flag with its own result, whereas processStereo
// sets it if either channel bent.
Limiter::Limiter(double) {}

double Limiter::saturate(double x, bool& saturated) {
    const double a = std::fabs(x);
    if (a <= kneeStart) {
        saturated = false;
        return x;
    }
    saturated = true;
    // scale is 1 / (ceiling - kneeStart), so the curve leaves the knee with slope 1; an input of
    // 0.98 gives about 0.944.
    const double s = kneeStart + (ceiling - kneeStart) * std::tanh((a - kneeStart) * scale);
    return x < 0.0 ? -s : s;
}

float Limiter::process(float x) {
    bool saturated = false;
    const float y = saturate(x, saturated);
    clipping_.store(saturated, std::memory_order_release);
    return y;
}

double Limiter::process(double x) {
    bool saturated = false;
    const double y = saturate(x, saturated);
    clipping_.store(saturated, std::memory_order_release);
    return y;
}

std::pair<double, double> Limiter::processStereo(double left, double right) {
    bool leftSaturated = false, rightSaturated = false;
    const double l = saturate(left, leftSaturated);
    const double r = saturate(right, rightSaturated);
    clipping_.store(leftSaturated || rightSaturated, std::memory_order_release);
    return {l, r};
}

}  // namespace sorvane
