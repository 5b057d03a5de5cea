// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/biquad_coefficients.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

// Turns a filter kind, frequency, gain and Q into the five coefficients of a second-order section.
// designSafe screens the arguments and either returns the identity or passes a clamped Q on to
// design, which does the arithmetic and divides by a0. The hash lets coefficient sets serve as
// keys in unordered containers.
constexpr double twoPi = 6.283185307179586;

}  // namespace

const BiquadCoefficients BiquadCoefficients::identity{};

BiquadCoefficients BiquadCoefficients::design(BiquadKind kind, double sampleRate, double frequencyHz, double gainDb,
                                              double q) {
    // A is the square root of the linear gain, because numerator and denominator each contribute
    // one factor. At 6 dB A is about 1.413, and a peaking section reaches A × A, about 1.995, at
    // its centre.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = frequencyHz * twoPi / sampleRate;
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    const double alpha = sn / (q + q);

    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (kind) {
        case BiquadKind::peaking:
            b0 = 1.0 + alpha * A;
            b1 = -2.0 * cs;
            b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha / A;
            break;
        // The gain is A × A at 0 Hz and falls to 1 at the top; highShelf mirrors this by swapping
        // the signs of the cosine terms.
        case BiquadKind::lowShelf: {
            const double s = 2.0 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1.0) - (A - 1.0) * cs + s);
            b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
            b2 = A * ((A + 1.0) - (A - 1.0) * cs - s);
            a0 = (A + 1.0) + (A - 1.0) * cs + s;
            a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
            a2 = (A + 1.0) + (A - 1.0) * cs - s;
            break;
        }
        case BiquadKind::highShelf: {
            const double s = 2.0 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1.0) + (A - 1.0) * cs + s);
            b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
            b2 = A * ((A + 1.0) + (A - 1.0) * cs - s);
            a0 = (A + 1.0) - (A - 1.0) * cs + s;
            a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
            a2 = (A + 1.0) - (A - 1.0) * cs - s;
            break;
        }
    }
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// For example 0.01 becomes 0.025 and 100 becomes 40. Infinity counts as non-finite and gives the
// fallback, not maximumQ.
double BiquadCoefficients::clampQ(double q, double fallback) {
    if (!std::isfinite(q)) return fallback;
    return std::clamp(q, minimumQ, maximumQ);
}

BiquadCoefficients BiquadCoefficients::designSafe(BiquadKind kind, double sampleRate, double frequencyHz, double gainDb,
                                                  double q) {
    // The frequency limit is strict: at 48000 Hz, 21600 Hz already gives the identity.
    const bool usable = std::isfinite(sampleRate) && sampleRate > 0.0 && std::isfinite(frequencyHz) &&
                        frequencyHz > 0.0 && frequencyHz < nyquistGuardRatio * sampleRate && std::isfinite(gainDb) &&
                        std::isfinite(q);
    if (!usable) return identity;
    // q is known to be finite here, so the fallback is never used.
    return design(kind, sampleRate, frequencyHz, gainDb, clampQ(q, q));
}

}  // namespace sorvane

std::size_t std::hash<sorvane::BiquadCoefficients>::operator()(const sorvane::BiquadCoefficients& c) const noexcept {
    std::size_t h = 0;
    for (double v : {c.b0, c.b1, c.b2, c.a1, c.a2}) {
        // Mixing in the running value makes the result depend on order, so swapping b1 and a1
        // normally changes the hash.
        h ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}
