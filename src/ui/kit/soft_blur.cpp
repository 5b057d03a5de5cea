#include "ui/kit/soft_blur.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sorvane {

namespace {

// One box pass over a line of pixels with a given stride, all four channels.
void boxLine(QRgb* line, int count, int stride, int radius, std::vector<QRgb>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = line[i * stride];
    std::array<int, 4> sum{};
    auto add = [&sum](QRgb p, int sign) {
        sum[0] += sign * qAlpha(p);
        sum[1] += sign * qRed(p);
        sum[2] += sign * qGreen(p);
        sum[3] += sign * qBlue(p);
    };
    const int window = 2 * radius + 1;
    for (int i = -radius; i <= radius; ++i) {
        add(scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))], 1);
    }
    for (int i = 0; i < count; ++i) {
        line[i * stride] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
        add(scratch[static_cast<std::size_t>(std::clamp(i - radius, 0, count - 1))], -1);
        add(scratch[static_cast<std::size_t>(std::clamp(i + radius + 1, 0, count - 1))], 1);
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
