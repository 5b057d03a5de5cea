// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a gentle stereo tone as raw 32-bit float samples at 48 kHz to standard output until the
// reader goes away: the demo player stream of `make run` (pw-cat plays it).
#include <array>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <numbers>

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    constexpr double kRate = 48000;
    constexpr double kHz = 220;
    constexpr std::size_t kFrames = 1024;
    std::array<float, kFrames * 2> block{};
    for (std::uint64_t frame = 0;;) {
        for (std::size_t index = 0; index < kFrames; ++index, ++frame) {
            const double seconds = static_cast<double>(frame) / kRate;
            const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.25 * seconds);
            const auto sample = static_cast<float>(0.2 * swell * std::sin(2 * std::numbers::pi * kHz * seconds));
            block[2 * index] = sample;
            block[2 * index + 1] = sample;
        }
        if (std::fwrite(block.data(), sizeof(float), block.size(), stdout) != block.size()) return 0;
    }
}
