// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/ten_band_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/dsp/frequency_response.h"
#include "core/dsp/interleaved_block.h"
#include "core/models/ten_band_layout.h"

namespace sorvane {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The EQ reads time through a lambda over now, so a test moves the clock by assigning to it. now
// and changes are declared before eq because members are initialized in that order and the lambda
// captures this. The change callback is set only in SetUp, so the count starts after construction.
struct TenBandEQFixture : ::testing::Test {
    double now = 0.0;
    int changes = 0;
    TenBandEQ eq{2, 48000.0, [this] { return now; }};
    void SetUp() override {
        eq.setOnChange([this] { ++changes; });
    }
    // Designs the expected section from the band's present frequency, Q and sample rate. The gain
    // is used as given, so callers pass the final gain after adding deltas and clamping.
    BiquadFloatCoefficients bandSection(std::size_t band, double gainDb) const {
        return BiquadFloatCoefficients(BiquadCoefficients::design(
            BiquadKind::peaking, eq.sampleRate(), eq.bands()[band].frequencyHz, gainDb, eq.bands()[band].q));
    }
};

TEST_F(TenBandEQFixture, NewEQIsFlatBypassedAndPublishesNothing) {
    ASSERT_EQ(eq.bands().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(eq.bands()[i].id, std::int64_t(i));
        EXPECT_EQ(eq.bands()[i].frequencyHz, TenBandLayout::centerFrequenciesHz[i]);
        EXPECT_EQ(eq.bands()[i].gainDb, 0.0);
        EXPECT_EQ(eq.bands()[i].q, 1.4142135623730951);
    }
    // The two flags differ: flat gains make the EQ effectively bypassed while the user's switch is
    // still off.
    EXPECT_TRUE(eq.isEffectivelyBypassed());
    EXPECT_FALSE(eq.isBypassed());
    EXPECT_FALSE(eq.hasChannelDeltas());
    // The current bank exists even when no deltas are set; it just has no rows and is not counted
    // among the retained ones.
    EXPECT_TRUE(eq.retainedChannelBanks().empty());
    EXPECT_TRUE(eq.currentChannelBank()->perChannel.empty());
    // A channel count of 0 is raised to 1.
    EXPECT_EQ(TenBandEQ(0, 48000).channelCount(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(TenBandEQFixture, GainSettersClampIgnoreNonFiniteAndDriveTheBypassFlag) {
    // The gain comes first and the band index second.
    eq.setGain(0.5, 3);
    EXPECT_FALSE(eq.isEffectivelyBypassed());
    eq.setGain(0.0, 3);
    EXPECT_TRUE(eq.isEffectivelyBypassed());
    EXPECT_EQ(changes, 2);

    eq.setGain(15, 1);
    EXPECT_EQ(eq.bands()[1].gainDb, 12.0);
    EXPECT_EQ(BiquadFloatCoefficients(eq.filter(1).coefficients()), bandSection(1, 12.0));
    eq.setGain(-40, 1);
    EXPECT_EQ(eq.bands()[1].gainDb, -12.0);

    const int before = changes;
    const auto cached = eq.currentCoefficients();
    // Infinities are ignored like NaN, not clamped to 12 or -12, and band 10 is one past the last.
    // None of these calls may notify or touch the cached coefficients.
    for (double bad : {nan, inf, -inf}) eq.setGain(bad, 1);
    eq.setGain(3, 10);
    EXPECT_EQ(changes, before);
    EXPECT_EQ(eq.bands()[1].gainDb, -12.0);
    // Equal addresses show that repeated calls return the same stored coefficients by reference.
    EXPECT_EQ(&eq.currentCoefficients(), &eq.currentCoefficients());
    EXPECT_EQ(eq.currentCoefficients(), cached);

    // Band 1 still holds -12 and would keep the EQ active, so it is flattened first. A gain of
    // 1e-9 dB still counts as flat and 2e-9 dB does not.
    eq.setGain(0, 1);
    eq.setGain(1e-9, 4);
    EXPECT_TRUE(eq.isEffectivelyBypassed());
    eq.setGain(2e-9, 4);
    EXPECT_FALSE(eq.isEffectivelyBypassed());
}

TEST_F(TenBandEQFixture, BypassSwitchAlwaysNotifies) {
    eq.setBypassed(false);
    EXPECT_TRUE(eq.isEffectivelyBypassed());
    eq.setGain(6, 0);
    eq.setBypassed(true);
    EXPECT_TRUE(eq.isEffectivelyBypassed());
    EXPECT_TRUE(eq.isBypassed());
    eq.setBypassed(true);
    // Four calls give four notifications, including the two that set the switch to the value it
    // already had.
    EXPECT_EQ(changes, 4);
}

// A peaking section has exactly its set gain at its centre frequency, whatever its Q. Each section
// is measured alone, since neighbouring bands would add their own gain there.
TEST_F(TenBandEQFixture, ResponseAtBandCentresFollowsGains) {
    const std::vector<double> gains = {3, -4, 6, 0, -12, 12, 2, -2, 5, -6};
    for (std::size_t i = 0; i < 10; ++i) eq.setGain(gains[i], std::int64_t(i));
    const auto& sections = eq.currentCoefficients();
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(FrequencyResponse::magnitudeDb(sections[i], eq.bands()[i].frequencyHz, 48000), gains[i], 1e-9);
    }
}

TEST_F(TenBandEQFixture, QVectorIsAppliedClampedAndChecked) {
    const auto cached = &eq.currentCoefficients();
    (void)cached;
    eq.applyQVector({0.7, 0.7, 0.85, 1.2, 1.414, 1.414, 1.0, 1.0, 0.85, 0.7});
    EXPECT_EQ(eq.bands()[3].q, 1.2);
    EXPECT_EQ(changes, 1);
    // A vector of the wrong length is rejected whole, with no partial update and no notification.
    eq.applyQVector({1, 2, 3});
    EXPECT_EQ(eq.bands()[3].q, 1.2);
    EXPECT_EQ(changes, 1);
    // The finite check comes before the clamp: 0 and -1 rise to the minimum and 1000 drops to the
    // maximum, but infinity leaves the band's Q alone.
    eq.applyQVector({0.0, -1.0, nan, inf, 1000.0, 1, 1, 1, 1, 1});
    EXPECT_EQ(eq.bands()[0].q, BiquadCoefficients::minimumQ);
    EXPECT_EQ(eq.bands()[1].q, BiquadCoefficients::minimumQ);
    EXPECT_EQ(eq.bands()[2].q, 0.85);  // non-finite keeps the previous Q
    EXPECT_EQ(eq.bands()[3].q, 1.2);
    EXPECT_EQ(eq.bands()[4].q, BiquadCoefficients::maximumQ);
}

TEST_F(TenBandEQFixture, RebuildRedesignsClearsStateAndIgnoresBadRates) {
    eq.setGain(6, 5);
    std::vector<float> block(2 * 64, 0.5f);
    auto [bank, bypassed] = eq.beginRenderBlock();
    ASSERT_FALSE(bypassed);
    eq.processBlock(InterleavedBlock{block.data(), 64, 2}.channel(0), {bank, bypassed});
    eq.endRenderBlock();
    // The memory must be non-zero here, or finding zero after the rebuild would prove nothing.
    EXPECT_NE(eq.filter(5).channelState(0).y1, 0.0f);
    const int before = changes;
    // 48000 is the current rate, so it is a no-op like the invalid ones: filter memories survive
    // and nobody is notified.
    for (double bad : {48000.0, 0.0, -44100.0, nan, inf}) eq.rebuild(bad);
    EXPECT_EQ(changes, before);
    EXPECT_NE(eq.filter(5).channelState(0).y1, 0.0f);
    eq.rebuild(44100);
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(eq.sampleRate(), 44100.0);
    EXPECT_EQ(eq.filter(5).channelState(0).y1, 0.0f);
    // bandSection reads the EQ's rate, so the expected section is designed for 44100.
    EXPECT_EQ(BiquadFloatCoefficients(eq.filter(5).coefficients()), bandSection(5, 6));
}

// At low device rates the top band sits at or above 0.45 x the rate: it must pass the signal
// unchanged instead of running an unstable section.
TEST(TenBandEQNyquistTest, BandsNearOrAboveNyquistAreIdentity) {
    // At these rates 0.45 x the rate is 7200, 9922.5 and 14400 Hz.
    for (double rate : {16000.0, 22050.0, 32000.0}) {
        SCOPED_TRACE(rate);
        TenBandEQ eq(1, 48000);
        for (std::int64_t b = 0; b < 10; ++b) eq.setGain(12, b);
        // Without a delta there would be no bank rows; this one makes the identity rule testable
        // in the channel bank as well as in the band sections.
        eq.setChannelDelta(0.5, 9, 0);
        eq.rebuild(rate);
        EXPECT_EQ(eq.filter(9).coefficients(), BiquadCoefficients::identity);
        EXPECT_EQ(eq.currentCoefficients()[9], BiquadCoefficients::identity);
        EXPECT_EQ(eq.currentChannelBank()->perChannel[0][9], BiquadFloatCoefficients());

        std::vector<float> block(512);
        float peak = 0;
        // Forty blocks of 512 make 20480 samples, with the phase running on across blocks, which
        // gives an unstable section time to grow.
        for (int n = 0; n < 40; ++n) {
            for (std::size_t k = 0; k < block.size(); ++k) {
                block[k] = 0.01f * float(std::sin(0.3 * double(k + n * 512)));
            }
            auto [bank, bypassed] = eq.beginRenderBlock();
            eq.processBlock(InterleavedBlock{block.data(), 512, 1}.channel(0), {bank, bypassed});
            eq.endRenderBlock();
            for (float v : block) peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(std::isfinite(peak));
        // The input peaks at 0.01, so the limit of 1 allows a hundredfold rise, or 40 dB, before
        // the test fails.
        EXPECT_LT(peak, 1.0f);
    }
}

// For each band the worst case is the gain of largest magnitude, with its sign kept. A later
// candidate wins only if strictly larger, so on a tie the earlier one stays.
TEST_F(TenBandEQFixture, WorstCaseBandsAndEffectiveGains) {
    EXPECT_EQ(eq.worstCaseBands(), eq.bands());
    eq.setGain(6, 0);
    eq.setGain(10, 2);
    // The rows may be shorter than ten bands or differ in length; missing entries count as 0.
    eq.setChannelDeltas({{-10, 3, 5}, {0, -3}});
    const auto worst = eq.worstCaseBands();
    EXPECT_EQ(worst[0].gainDb, 6.0);   // |6-10| is not above 6
    EXPECT_EQ(worst[1].gainDb, 3.0);   // +3 before -3
    EXPECT_EQ(worst[2].gainDb, 12.0);  // 10+5 clamped
    EXPECT_EQ(worst[2].frequencyHz, 125.0);
    EXPECT_EQ(eq.effectiveGains(0), (std::vector<double>{-4, 3, 12, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(eq.effectiveGains(1), (std::vector<double>{6, -3, 10, 0, 0, 0, 0, 0, 0, 0}));
    // A channel outside the table, here -1 or 7, gets the plain band gains.
    EXPECT_EQ(eq.effectiveGains(-1), (std::vector<double>{6, 0, 10, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(eq.effectiveGains(7), eq.effectiveGains(-1));
}

TEST_F(TenBandEQFixture, SingleDeltaGrowsTheTableAndPublishesABank) {
    // The arguments are delta, band and channel. Setting channel 1 also creates a row of ten zeros
    // for channel 0.
    eq.setChannelDelta(3, 0, 1);
    ASSERT_EQ(eq.channelDeltasDb().size(), 2u);
    EXPECT_EQ(eq.channelDeltasDb()[0], std::vector<double>(10, 0.0));
    EXPECT_EQ(eq.channelDeltasDb()[1][0], 3.0);
    EXPECT_FALSE(eq.isEffectivelyBypassed());
    const auto bank = eq.currentChannelBank();
    ASSERT_EQ(bank->perChannel.size(), 2u);
    // Channel 0 has no delta but still gets its own row, built from the band gains alone.
    EXPECT_EQ(bank->perChannel[0][0], bandSection(0, 0));
    EXPECT_EQ(bank->perChannel[1][0], bandSection(0, 3));
    EXPECT_EQ(bank->perChannel[1][1], bandSection(1, 0));

    const int before = changes;
    // Channel -1, channel 2 of a two-channel EQ, band 12 and a NaN delta are each ignored without
    // a notification.
    eq.setChannelDelta(1, 0, -1);
    eq.setChannelDelta(1, 0, 2);
    eq.setChannelDelta(1, 12, 0);
    eq.setChannelDelta(nan, 0, 0);
    EXPECT_EQ(changes, before);

    // Deltas are clamped to 24 dB, twice the band limit, and the sum is clamped again to 12. With
    // a band gain of 10, channel 0 has 10 + 24 = 34 and channel 1 has 10 + 3 = 13, so both end at
    // 12.
    eq.setChannelDelta(30, 0, 0);
    EXPECT_EQ(eq.channelDeltasDb()[0][0], 24.0);
    eq.setGain(10, 0);
    EXPECT_EQ(eq.currentChannelBank()->perChannel[0][0], bandSection(0, 12));
    EXPECT_EQ(eq.currentChannelBank()->perChannel[1][0], bandSection(0, 12));

    eq.setGain(0, 0);
    // Rows holding only zeros, or nothing, count as no deltas, so the published bank is empty.
    // Clearing the table after that changes nothing audible and must not publish another bank.
    eq.setChannelDeltas({{0, 0}, {}});
    EXPECT_TRUE(eq.currentChannelBank()->perChannel.empty());
    EXPECT_TRUE(eq.isEffectivelyBypassed());
    const auto published = eq.retainedChannelBanks().size();
    eq.setChannelDeltas({});
    EXPECT_EQ(eq.retainedChannelBanks().size(), published);
}

TEST_F(TenBandEQFixture, DeltaTableEdgeCases) {
    TenBandEQ::DeltaTable table = {{1}};
    // Padding up to channel index 2 gives three rows. New rows get ten zeros, but the existing row
    // keeps its length of one.
    TenBandEQ::padChannelDeltaTable(table, 2, 10);
    EXPECT_EQ(table, (TenBandEQ::DeltaTable{{1}, std::vector<double>(10), std::vector<double>(10)}));

    // The row is stored as short as it came: -30 becomes -24 and NaN becomes 0.
    eq.setChannelDeltas({{-30, nan, 2}, {}, {}, {}, {}, {0.5}});
    EXPECT_EQ(eq.channelDeltasDb()[0], (std::vector<double>{-24, 0, 2}));
    // The table may have more rows than the EQ has channels. The delta in row 5 still clears the
    // bypass flag, but the bank has rows only for the two real channels, and both are flat.
    eq.setChannelDeltas({{}, {}, {}, {}, {}, {0.5}});
    EXPECT_FALSE(eq.isEffectivelyBypassed());
    const auto bank = eq.currentChannelBank();
    ASSERT_EQ(bank->perChannel.size(), 2u);
    for (std::size_t b = 0; b < 10; ++b) EXPECT_EQ(bank->perChannel[1][b], bandSection(b, 0));
}

TEST_F(TenBandEQFixture, ReplacedBanksAreRetiredAfterTheGracePeriod) {
    now = 0.0;
    eq.setChannelDelta(1, 0, 0);
    now = 0.5;
    eq.setChannelDelta(2, 0, 0);
    ASSERT_EQ(eq.retainedChannelBanks().size(), 2u);
    // A weak pointer watches the bank without keeping it alive itself.
    std::weak_ptr<const TenBandEQ::ChannelBank> second = eq.currentChannelBank();
    now = 1.75;
    eq.setChannelDelta(3, 0, 0);
    const auto& retained = eq.retainedChannelBanks();
    ASSERT_EQ(retained.size(), 2u);
    EXPECT_EQ(retained[0].bank, second.lock());
    EXPECT_EQ(retained[0].retiredAt, 1.75);
    // The bank still in use has an infinite retirement time, so it never counts as old.
    EXPECT_EQ(retained[1].retiredAt, inf);

    now = 2.75;  // the bank replaced at 1.75 is exactly 1.0 s old: it stays
    eq.setChannelDelta(4, 0, 0);
    EXPECT_EQ(eq.retainedChannelBanks().size(), 3u);
    EXPECT_FALSE(second.expired());
}

// A render block that stalls keeps its bank alive however long the main thread keeps publishing.
TEST_F(TenBandEQFixture, StalledRenderBlockKeepsItsBankAlive) {
    eq.setChannelDelta(3, 0, 1);
    auto [held, bypassed] = eq.beginRenderBlock();
    ASSERT_FALSE(bypassed);
    ASSERT_NE(held, nullptr);
    std::weak_ptr<const TenBandEQ::ChannelBank> watch = eq.currentChannelBank();
    // Each step moves the clock by 10 s, far beyond the grace period, so only the open render
    // block can keep the first bank alive.
    for (int i = 1; i <= 5; ++i) {
        now = 10.0 * i;
        eq.setChannelDelta(3 + i, 0, 1);
    }
    ASSERT_FALSE(watch.expired());
    std::vector<float> block(2 * 16, 0.25f);
    eq.processBlock(InterleavedBlock{block.data(), 16, 2}.channel(1), {held, bypassed});
    eq.endRenderBlock();
    // Once the block has ended, the next publish lets the old bank go. What remains is the bank
    // replaced at this moment and the new one.
    now = 100.0;
    eq.setChannelDelta(-1, 0, 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(eq.retainedChannelBanks().size(), 2u);
}

TEST_F(TenBandEQFixture, RenderUsesBankRowsOrBandCoefficients) {
    eq.setGain(6, 5);
    std::vector<float> withBank(3 * 256), expected;
    for (std::size_t i = 0; i < withBank.size(); ++i) withBank[i] = std::sin(0.05f * float(i));
    expected = withBank;

    TenBandEQ wide(3, 48000);
    wide.setGain(6, 5);
    // Channel 1 gets 6 - 6 = 0 dB in band 5, while channels 0 and 2 keep 6 dB, so using a wrong
    // row shows in the output.
    wide.setChannelDelta(-6, 5, 1);
    auto [bank, bypassed] = wide.beginRenderBlock();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->perChannel.size(), 3u);
    for (int ch = 0; ch < 3; ++ch)
        wide.processBlock(InterleavedBlock{withBank.data(), 256, 3}.channel(ch), {bank, bypassed});
    wide.endRenderBlock();

    // Reference: each section run one after another with the row of that channel.
    for (int ch = 0; ch < 3; ++ch) {
        const auto gains = wide.effectiveGains(ch);
        for (std::size_t b = 0; b < 10; ++b) {
            // A new filter for each band and channel starts with empty memories, matching an EQ
            // that has not yet rendered.
            BiquadFilter f(3);
            f.processBlock(InterleavedBlock{expected.data(), 256, 3}.channel(ch),
                           BiquadFloatCoefficients(BiquadCoefficients::design(
                               BiquadKind::peaking, 48000, wide.bands()[b].frequencyHz, gains[b], wide.bands()[b].q)));
        }
    }
    EXPECT_EQ(withBank, expected);

    // A bank with fewer rows than channels leaves the remaining channels on the band sections.
    TenBandEQ::ChannelBank oneRow({TenBandEQ::BandSections{}});
    std::vector<float> a(2 * 64, 0.5f), b(2 * 64, 0.5f);
    TenBandEQ x(2, 48000), y(2, 48000);
    x.setGain(6, 5);
    y.setGain(6, 5);
    // The returned states are not used; the handmade ones below take their place, but processing
    // still stays between begin and end.
    x.beginRenderBlock();
    y.beginRenderBlock();
    x.processBlock(InterleavedBlock{a.data(), 64, 2}.channel(1), {&oneRow, false});
    y.processBlock(InterleavedBlock{b.data(), 64, 2}.channel(1), {nullptr, false});
    x.endRenderBlock();
    y.endRenderBlock();
    EXPECT_EQ(a, b);
}

TEST_F(TenBandEQFixture, BypassedBlockTakesNothing) {
    eq.setGain(3, 0);
    eq.setChannelDelta(2, 0, 0);
    eq.setBypassed(true);
    // A bank has been published, yet a bypassed block gets a null pointer. The begin call is still
    // paired with an end call.
    auto [bank, bypassed] = eq.beginRenderBlock();
    EXPECT_TRUE(bypassed);
    EXPECT_EQ(bank, nullptr);
    eq.endRenderBlock();
}

TEST_F(TenBandEQFixture, ResetFlattensAndKeepsDeltas) {
    eq.setGain(6, 2);
    eq.setChannelDelta(3, 4, 0);
    // Only the band gains go to zero. Channel 0 keeps 0 + 3 dB in band 4, so the EQ stays active
    // and the bank is rebuilt from the new gains.
    eq.reset();
    for (const auto& b : eq.bands()) EXPECT_EQ(b.gainDb, 0.0);
    EXPECT_EQ(eq.channelDeltasDb()[0][4], 3.0);
    EXPECT_FALSE(eq.isEffectivelyBypassed());
    EXPECT_EQ(eq.currentChannelBank()->perChannel[0][4], bandSection(4, 3));
}

}  // namespace
}  // namespace sorvane
