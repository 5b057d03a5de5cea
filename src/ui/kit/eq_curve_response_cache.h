// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frequency response curves of an EQ drawing, computed through two levels of cache: the last
// whole response with the inputs it came from, and the dB curve of every single section (emptied
// once it holds 257), so moving one band recomputes one section and an unchanged redraw nothing.
#include <QPointF>
#include <QSizeF>
#include <QVector>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/dsp/biquad_coefficients.h"

namespace sorvane {

struct EQCurveResponse {
    std::optional<QVector<QPointF>> correctionPoints;
    QVector<QPointF> combinedPoints;
    double zeroY = 0;

    bool operator==(const EQCurveResponse&) const = default;
};

class EQCurveResponseCache final {
public:
    static constexpr std::size_t maximumFilterCurves = 256;

    // The curves for `size`, spanning 20 Hz…20 kHz left to right and +dbRange…−dbRange top to
    // bottom. `dbRange` must be positive.
    EQCurveResponse response(const std::vector<BiquadCoefficients>& customCoefficients,
                             const std::vector<BiquadCoefficients>& correctionCoefficients, double sampleRate,
                             QSizeF size, std::int64_t frequencyCount, double dbRange);

    // How many single-section curves are held.
    std::size_t filterCurveCount() const { return filterCurves_.size(); }
    // How many sections' curves were computed rather than taken from the cache.
    std::size_t filterCurvesComputed() const { return filterCurvesComputed_; }

    // x of a frequency: three decades, 20 Hz at the left edge and 20 kHz at the right.
    static double xPosition(double frequency, double width);
    // y of a level clamped to ±dbRange: +dbRange at the top, 0 dB in the middle.
    static double ySnap(double db, double height, double dbRange);

private:
    struct Key {
        std::vector<BiquadCoefficients> customCoefficients;
        std::vector<BiquadCoefficients> correctionCoefficients;
        double sampleRate;
        double width;
        double height;
        std::int64_t frequencyCount;
        double dbRange;
        bool operator==(const Key&) const = default;
    };
    struct FilterKey {
        BiquadCoefficients coefficients;
        double sampleRate;
        std::int64_t frequencyCount;
        bool operator==(const FilterKey&) const = default;
    };
    struct FilterKeyHash {
        std::size_t operator()(const FilterKey& key) const noexcept;
    };

    const std::vector<double>& cachedFrequencies(std::int64_t count);
    QVector<QPointF> makePoints(const std::vector<BiquadCoefficients>& coefficients,
                                const std::vector<double>& frequencies, double sampleRate, QSizeF size, double dbRange);
    const std::vector<double>& filterCurve(const BiquadCoefficients& section, const std::vector<double>& frequencies,
                                           double sampleRate);

    std::optional<Key> cachedKey_;
    std::optional<EQCurveResponse> cachedResponse_;
    std::unordered_map<std::int64_t, std::vector<double>> frequenciesByCount_;
    std::unordered_map<FilterKey, std::vector<double>, FilterKeyHash> filterCurves_;
    std::size_t filterCurvesComputed_ = 0;
};

}  // namespace sorvane
