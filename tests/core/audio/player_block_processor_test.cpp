// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/player_block_processor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio_file_reader_fixtures.h"
#include "core/audio/analysis_tap.h"
#include "core/audio/audio_file_reader.h"
#include "core/audio/audio_ring_buffer.h"
#include "core/dsp/route_dsp_chain.h"

// Counts heap allocations made on the calling thread. This program already replaces operator new
// (in another test file), so the count is taken one level lower: at malloc, which operator new
// and C code both reach, or through the sanitizer runtime's allocation hook in sanitizer builds.
namespace {
// Tests the step between decoded audio and the output ring: channel mapping, volume ramp, analysis
// feed and freedom from heap allocation. Mapping is called directly on small arrays, while the
// other tests push blocks through a processor joined to a DSP chain and a ring buffer, then read
// the ring back. The allocation test relies on this counter, which either a sanitizer hook or a
// replaced malloc increments. Being thread-local, it ignores allocations made by other threads
// while a block is measured.
thread_local std::uint64_t tHeapAllocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEPHRA_PLAYER_TEST_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature. The check is nested because a preprocessor
// without that operator could not parse the call on the same line as the defined() test.
#define ZEPHRA_PLAYER_TEST_SANITIZER_HOOK 1
#endif
#endif

#ifdef ZEPHRA_PLAYER_TEST_SANITIZER_HOOK
#include <sanitizer/allocator_interface.h>
namespace {
void countHeapAllocation(const volatile void*, std::size_t) {
    ++tHeapAllocations;
}
// The install function takes a pair of hooks; frees do not matter to the count.
void ignoreHeapFree(const volatile void*) {}
// The constant exists for its initialiser, which installs the hooks during static initialisation.
const int kHeapHooksInstalled = __sanitizer_install_malloc_and_free_hooks(countHeapAllocation, ignoreHeapFree);
}  // namespace
#else
// glibc's own entry to the allocator. Calling malloc from the replacement below would recurse
// without end, and memory obtained here can still go to the ordinary free.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    ++tHeapAllocations;
    return __libc_malloc(size);
}
#endif

namespace sorvane {
namespace {

constexpr float g = PlayerBlockProcessor::kMappingGain;

TEST(PlayerBlockProcessor, MapsChannels) {
    struct Case {
        const char* name;
        std::vector<float> source;
        std::vector<float> expected;
    };
    // The literal sums fit a gain g of about 0.7079: stereo on mono is g * (1 + g) = 1.2090, 5.1
    // on stereo g * (1 + 2g) = 1.7101, 7.1 on stereo g * (1 + 3g) = 2.2113. The LFE is left out of
    // the stereo fold of 5.1, and a lone third channel goes to the left only. Sources of one or
    // two channels keep their level on wider outputs, with the other channels at zero.
    const Case cases[] = {
        {"mono on stereo feeds both front channels", {0.5f}, {0.5f, 0.5f}},
        {"mono on 5.1", {0.5f}, {0.5f, 0.5f, 0, 0, 0, 0}},
        {"stereo on 5.1", {0.3f, -0.2f}, {0.3f, -0.2f, 0, 0, 0, 0}},
        {"stereo on mono", {1, 1}, {1.2090f}},
        {"5.1 on stereo", {1, 1, 1, 1, 1, 1}, {1.7101f, 1.7101f}},
        {"7.1 on stereo", {1, 1, 1, 1, 1, 1, 1, 1}, {2.2113f, 2.2113f}},
        {"5.1 LFE only on stereo", {0, 0, 0, 1, 0, 0}, {0, 0}},
        {"5.1 on 4 channels", {1, 2, 3, 4, 5, 6}, {g * (1 + g * 5), g * (2 + g * 6), g * 3, g * 4}},
        {"4 channels on stereo fold", {1, 2, 3, 4}, {g * (1 + g * 3), g * (2 + g * 4)}},
        {"3 channels on stereo fold", {1, 2, 3}, {g * (1 + g * 3), g * 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto F = static_cast<std::int64_t>(c.source.size());
        const auto O = static_cast<std::int64_t>(c.expected.size());
        // Two frames, the second the negation of the first, to catch frame-stride mistakes.
        std::vector<float> source(c.source);
        for (float s : c.source) source.push_back(-s);
        // The value 99 exposes output channels that the mapping leaves unwritten, such as the
        // silent ones of mono on 5.1.
        std::vector<float> out(2 * O, 99.0f);
        PlayerBlockProcessor::mapChannels(source.data(), F, out.data(), O, 2);
        for (std::int64_t ch = 0; ch < O; ++ch) {
            EXPECT_NEAR(out[ch], c.expected[ch], 1e-4) << ch;
            EXPECT_NEAR(out[O + ch], -c.expected[ch], 1e-4) << ch;
        }
    }
}

class PlayerBlockProcessorChain : public ::testing::Test {
protected:
    PlayerBlockProcessorChain() { chain_.rebuild(48000); }

    // Sends one constant interleaved block through the processor and takes the same number of
    // frames back out of the ring. Draining it fully each time means the next call sees only its
    // own frames.
    std::vector<float> processConstant(PlayerBlockProcessor& processor, float value, std::int64_t frames,
                                       std::int64_t fileChannels, AnalysisTap* tap = nullptr) {
        std::vector<float> block(frames * fileChannels, value);
        processor.process({block.data(), frames, fileChannels}, tap);
        std::vector<float> out(frames * processor.outChannels());
        EXPECT_EQ(ring_.read(out.data(), frames), frames);
        return out;
    }

    RouteDSPChain chain_{2, 48000};
    AudioRingBuffer ring_{2, 16384};
    // The chain scales its output by this factor, so expected samples at the ring carry it too.
    const float makeup_ = RouteDSPChain::outputMakeupLinearFloat;
};

// A change of 1 in 30 ms at 48000 Hz takes 1440 frames. Frame f already has f + 1 steps applied:
// frame 0 is at 1439/1440, frame 719 at one half and frame 1439 at exactly zero.
TEST_F(PlayerBlockProcessorChain, RampsTheVolumeByOneIn30Milliseconds) {
    PlayerBlockProcessor processor(2, chain_, ring_);
    processor.prepare(2);
    processor.setSampleRate(48000);
    const auto unity = processConstant(processor, 0.01f, 64, 2);
    EXPECT_FLOAT_EQ(unity[0], 0.01f * makeup_);

    processor.setVolumeTarget(0.0f);
    const auto ramp = processConstant(processor, 0.01f, 2048, 2);
    // The right channel is checked here and the left one below, so both must follow the same ramp.
    for (int f : {0, 1, 719, 1438})
        EXPECT_NEAR(ramp[2 * f + 1], 0.01f * makeup_ * (1.0f - (f + 1) / 1440.0f), 1e-6) << f;
    for (int f : {1439, 1440, 2047}) EXPECT_EQ(ramp[2 * f], 0.0f) << f;
    EXPECT_EQ(processor.currentVolume(), 0.0f);
    const auto silent = processConstant(processor, 0.01f, 256, 2);
    EXPECT_EQ(*std::max_element(silent.begin(), silent.end()), 0.0f);

    // From 0 to 1.5 the ramp needs 2160 frames. Frame 1439 passes 1.0 on the way, and frame 4095
    // lies well past the end, where the volume must hold the target without overshooting.
    processor.setVolumeTarget(1.5f);
    const auto up = processConstant(processor, 0.01f, 4096, 2);
    EXPECT_NEAR(up[2 * 1439], 0.01f * makeup_ * 1.0f, 1e-6);
    EXPECT_NEAR(up[2 * 4095], 0.01f * makeup_ * 1.5f, 1e-6);
    EXPECT_EQ(processor.currentVolume(), 1.5f);
}

TEST_F(PlayerBlockProcessorChain, FeedsTheTapTheMappedBlockEvenAtVolumeZero) {
    AnalysisTap tap(32768);
    tap.setEnabled(true);
    PlayerBlockProcessor processor(2, chain_, ring_);
    processor.prepare(1);
    processor.setVolumeTarget(0.0f);
    // This block runs without the tap and is long enough for the volume to reach zero, so the 100
    // frames that follow are silent in the ring from the first sample. The tap must still see
    // about 0.25.
    processConstant(processor, 0.25f, 3000, 1);
    const auto out = processConstant(processor, 0.25f, 100, 1, &tap);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(tap.framesObservedCount(), 100u);
    std::vector<float> mono(100);
    tap.read(mono.data(), 100);
    EXPECT_GT(mono[50], 0.2f);
}

TEST_F(PlayerBlockProcessorChain, BlockProcessingDoesNotAllocateOnceRunning) {
    const auto dir = testing::makeTestDirectory("player-alloc");
    const auto path = dir / "mono.flac";
    testing::writeAudioFixture(path, {"flac", "flac"}, 48000, 1, 48000, testing::sawtoothSample);
    const auto reader = AudioFileReader::open(path);
    AnalysisTap tap(32768);
    tap.setEnabled(true);
    PlayerBlockProcessor processor(2, chain_, ring_);
    processor.prepare(reader->channelCount());
    std::vector<float> readBuffer(PlayerBlockProcessor::kMaxBlockFrames * reader->channelCount());
    std::vector<float> drained(2 * PlayerBlockProcessor::kMaxBlockFrames);

    // Decoding (FFmpeg's packet buffers) is not block processing and is left out of the count.
    std::uint64_t blockAllocations = 0;
    // Decodes one block, then counts only what happens while it is processed and both buffers are
    // emptied. Emptying them each time keeps the ring and the tap from filling up over the file.
    // Returns the frames read, so zero ends the loop below.
    auto feedOneBlock = [&] {
        const auto n = reader->read(readBuffer.data(), PlayerBlockProcessor::kMaxBlockFrames);
        const auto before = tHeapAllocations;
        if (n > 0) processor.process({readBuffer.data(), n, reader->channelCount()}, &tap);
        ring_.read(drained.data(), n > 0 ? n : 0);
        tap.read(drained.data(), n > 0 ? n : 0);
        blockAllocations += tHeapAllocations - before;
        return n;
    };
    feedOneBlock();  // the chain sets up its coefficient scratch on its first block
    // A new target puts the ramp to work during the measured blocks as well.
    processor.setVolumeTarget(0.5f);
    {
        const auto probe = tHeapAllocations;
        // The volatile pointer keeps the compiler from removing the malloc and free pair. Without
        // this probe, a counter that never moved would let the test pass.
        void* volatile block = std::malloc(16);
        std::free(block);
        ASSERT_GT(tHeapAllocations, probe);  // the counter sees allocations
    }
    // Discards what the first block allocated; from here on the count must stay at zero.
    blockAllocations = 0;
    int blocks = 0;
    while (feedOneBlock() > 0) ++blocks;
    // The file holds 48000 frames and one block is already gone. The lower bound makes sure that
    // the zero below comes from real work and not from an empty loop.
    EXPECT_GE(blocks, 11);
    EXPECT_EQ(blockAllocations, 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sorvane
