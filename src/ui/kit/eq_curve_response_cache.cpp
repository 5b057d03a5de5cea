// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/eq_curve_response_cache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/dsp/frequency_response.h"

namespace sorvane {

namespace {

// Turns custom and correction biquad filters into screen points for an equaliser curve, reusing
// work at three levels. The last whole response is returned if every input is the same; otherwise
// points are rebuilt from decibel curves kept per filter, sample rate and frequency count, over
// frequency lists kept per count. A resize or a new decibel range therefore only maps stored
// curves to new positions, and editing one filter leaves the curves of the others usable.
constexpr double lowestFrequency = 20;
constexpr double highestFrequency = 20000;

// The shifted seed makes the result depend on the order in which values are mixed in.
std::size_t combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t EQCurveResponseCache::FilterKeyHash::operator()(const FilterKey& key) const noexcept {
    std::size_t seed = std::hash<BiquadCoefficients>{}(key.coefficients);
    seed = combine(seed, std::hash<double>{}(key.sampleRate));
    return combine(seed, std::hash<std::int64_t>{}(key.frequencyCount));
}

EQCurveResponse EQCurveResponseCache::response(const std::vector<BiquadCoefficients>& customCoefficients,
                                               const std::vector<BiquadCoefficients>& correctionCoefficients,
                                               double sampleRate, QSizeF size, std::int64_t frequencyCount,
                                               double dbRange) {
    Key key{customCoefficients, correctionCoefficients, sampleRate, size.width(),
            size.height(),      frequencyCount,         dbRange};
    if (cachedKey_ && *cachedKey_ == key && cachedResponse_) return *cachedResponse_;

    const std::vector<double>& frequencies = cachedFrequencies(frequencyCount);
    EQCurveResponse result;
    // Without correction filters correctionPoints stays empty, and the combined curve is the
    // custom one alone.
    if (!correctionCoefficients.empty()) {
        result.correctionPoints = makePoints(correctionCoefficients, frequencies, sampleRate, size, dbRange);
    }
    std::vector<BiquadCoefficients> all = customCoefficients;
    all.insert(all.end(), correctionCoefficients.begin(), correctionCoefficients.end());
    // The correction filters' curves were normally stored by the call above, so they are looked up
    // here. With no filters at all the sum is 0 dB everywhere, a flat line at zeroY.
    result.combinedPoints = makePoints(all, frequencies, sampleRate, size, dbRange);
    result.zeroY = ySnap(0, size.height(), dbRange);

    cachedKey_ = std::move(key);
    cachedResponse_ = result;
    return result;
}

double EQCurveResponseCache::xPosition(double frequency, double width) {
    // The 3.0 is the number of decades from 20 to 20000 Hz and must change with those limits. At
    // width 300, 20 Hz falls at 0, 200 Hz at 100 and 20000 Hz at 300.
    return width * (std::log10(frequency) - std::log10(lowestFrequency)) / 3.0;
}

double EQCurveResponseCache::ySnap(double db, double height, double dbRange) {
    // std::clamp would let NaN through, so it is drawn at 0 dB. dbRange must be positive: it
    // bounds the clamp and divides below. With height 240 and range 12, +6 dB gives y 60, 0 gives
    // 120 and -20 is held at 240.
    const double clamped = std::isnan(db) ? 0.0 : std::clamp(db, -dbRange, dbRange);
    return height * (dbRange - clamped) / (2 * dbRange);
}

const std::vector<double>& EQCurveResponseCache::cachedFrequencies(std::int64_t count) {
    auto found = frequenciesByCount_.find(count);
    if (found == frequenciesByCount_.end()) {
        found = frequenciesByCount_
                    .emplace(count, FrequencyResponse::logSpacedFrequencies(lowestFrequency, highestFrequency, count))
                    .first;
    }
    return found->second;
}

QVector<QPointF> EQCurveResponseCache::makePoints(const std::vector<BiquadCoefficients>& coefficients,
                                                  const std::vector<double>& frequencies, double sampleRate,
                                                  QSizeF size, double dbRange) {
    std::vector<double> sum(frequencies.size(), 0.0);
    for (const BiquadCoefficients& section : coefficients) {
        // Sections in series multiply their magnitudes, so their decibels add. The reference must
        // be used up before the next filterCurve call, which may clear the map that holds it.
        const std::vector<double>& curve = filterCurve(section, frequencies, sampleRate);
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += curve[i];
    }
    QVector<QPointF> points;
    points.reserve(static_cast<qsizetype>(frequencies.size()));
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        points.append(QPointF(xPosition(frequencies[i], size.width()), ySnap(sum[i], size.height(), dbRange)));
    }
    return points;
}

const std::vector<double>& EQCurveResponseCache::filterCurve(const BiquadCoefficients& section,
                                                             const std::vector<double>& frequencies,
                                                             double sampleRate) {
    // The count is part of the key because it sets the curve's length, which makePoints relies on
    // when it indexes the curve.
    const FilterKey key{section, sampleRate, static_cast<std::int64_t>(frequencies.size())};
    if (const auto found = filterCurves_.find(key); found != filterCurves_.end()) return found->second;
    // Checked only on a miss and before inserting, so the map can hold one curve more than the
    // maximum; the next miss then empties it completely.
    if (filterCurves_.size() > maximumFilterCurves) filterCurves_.clear();
    std::vector<double> curve;
    curve.reserve(frequencies.size());
    for (const double f : frequencies) {
        // A magnitude of 0 becomes minus infinity, which ySnap later holds at the bottom of the
        // range.
        curve.push_back(20.0 * std::log10(FrequencyResponse::magnitude(section, f, sampleRate)));
    }
    ++filterCurvesComputed_;
    return filterCurves_.emplace(key, std::move(curve)).first->second;
}

}  // namespace sorvane
