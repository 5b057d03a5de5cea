// SPDX-License-Identifier: GPL-3.0-or-later
// The level of one application's tone among others on a shared output: what every PipeWire test
// reads to tell whether an application is heard at its level. It must read a tone with the gaps and
// phase jumps of a player that misses cycles on a loaded machine at the level it plays at, and a
// silenced, halved or doubled tone as such.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pipewire_tools/session_tools.h"

namespace sorvane::testing_tools {
namespace {

constexpr double kRms = 0.25 / 1.4142135623730951;
constexpr std::size_t kFrames = 48000;

struct Tone {
    double frequency;
    double amplitude;
};

// One second of stereo audio: the tones summed, with `gapFrames` of silence every `gapEvery` frames
// after which the tones go on from where they stopped (a player that missed a cycle).
std::vector<float> mix(const std::vector<Tone>& tones, std::size_t gapEvery = 0, std::size_t gapFrames = 0) {
    std::vector<float> samples(2 * kFrames, 0.0f);
    std::size_t played = 0;
    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        if (gapEvery > 0 && frame % gapEvery < gapFrames) continue;
        double value = 0.0;
        for (const Tone& tone : tones) {
            value += tone.amplitude * std::sin(2.0 * M_PI * tone.frequency * static_cast<double>(played) / 48000.0);
        }
        samples[2 * frame] = samples[2 * frame + 1] = static_cast<float>(value);
        ++played;
    }
    return samples;
}

TEST(ToneLevelTest, ReadsEachTonesLevelAmongOthersAndThroughTheGapsOfALoadedPlayer) {
    const Tone others[] = {{330.0, 0.25}, {550.0, 0.25}};
    struct Case {
        const char* name;
        double amplitude;
        std::size_t gapEvery;
        std::size_t gapFrames;
        double expected;
    };
    const Case cases[] = {
        {"clean", 0.25, 0, 0, kRms},
        {"a missed 256-frame cycle every 0.1 s", 0.25, 4800, 256, kRms},
        {"a missed 256-frame cycle every 0.3 s", 0.25, 14400, 256, kRms},
        {"halved", 0.125, 0, 0, kRms / 2},
        {"doubled", 0.5, 0, 0, kRms * 2},
        {"silent", 0.0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Tone> tones{others[0], {440.0, c.amplitude}, others[1]};
        EXPECT_NEAR(toneLevel(mix(tones, c.gapEvery, c.gapFrames), 440.0, 19200), c.expected, 0.005);
    }
}

}  // namespace
}  // namespace sorvane::testing_tools
