// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/soft_blur.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace sorvane {

namespace {

// Divides a channel sum by the box's width with a multiply and a shift, exactly: the sums stay
// below 256 times the width, and for widths below 4096 the rounded-up reciprocal's error never
// reaches the next whole quotient.
class BoxDivider {
public:
    explicit BoxDivider(int window)
        : window_(static_cast<std::uint32_t>(window)),
          reciprocal_(((std::uint64_t{1} << 32) + window_ - 1) / window_) {}
    int operator()(std::uint32_t sum) const {
        return static_cast<int>(window_ < 4096 ? (sum * reciprocal_) >> 32 : sum / window_);
    }

private:
    std::uint32_t window_;
    std::uint64_t reciprocal_;
};

// One box pass over a line of pixels with a given stride, all four channels. A pixel whose whole
// box is transparent stays as it is (transparent), and a line with nothing on it is left alone:
// the halos drawn with this are mostly empty.
void boxLine(QRgb* line, int count, int stride, int radius, std::vector<QRgb>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    QRgb any = 0;
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = line[i * stride];
        scratch[static_cast<std::size_t>(i)] = pixel;
        any |= pixel;
    }
    if (any == 0) return;
    auto at = [&scratch, count](int i) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    std::array<std::uint32_t, 4> sum{};
    auto add = [&sum](QRgb p) {
        sum[0] += static_cast<std::uint32_t>(qAlpha(p));
        sum[1] += static_cast<std::uint32_t>(qRed(p));
        sum[2] += static_cast<std::uint32_t>(qGreen(p));
        sum[3] += static_cast<std::uint32_t>(qBlue(p));
    };
    auto remove = [&sum](QRgb p) {
        sum[0] -= static_cast<std::uint32_t>(qAlpha(p));
        sum[1] -= static_cast<std::uint32_t>(qRed(p));
        sum[2] -= static_cast<std::uint32_t>(qGreen(p));
        sum[3] -= static_cast<std::uint32_t>(qBlue(p));
    };
    const BoxDivider divide(2 * radius + 1);
    for (int i = -radius; i <= radius; ++i) add(at(i));
    for (int i = 0; i < count; ++i) {
        if ((sum[0] | sum[1] | sum[2] | sum[3]) != 0)
            line[i * stride] = qRgba(divide(sum[1]), divide(sum[2]), divide(sum[3]), divide(sum[0]));
        if (const QRgb leaving = at(i - radius); leaving != 0) remove(leaving);
        if (const QRgb entering = at(i + radius + 1); entering != 0) add(entering);
    }
}

}  // namespace

void softBlur(QImage& image, int radius) {
    if (radius < 1 || image.isNull()) return;
    const int boxRadius = std::max(1, radius / 2);
    const int w = image.width();
    const int h = image.height();
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    std::vector<QRgb> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) boxLine(pixels + y * stride, w, 1, boxRadius, scratch);
        for (int x = 0; x < w; ++x) boxLine(pixels + x, h, stride, boxRadius, scratch);
    }
}

}  // namespace sorvane
