// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/correction_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/dsp/interleaved_block.h"

namespace sorvane {
namespace {

// Exercises an equaliser that applies a headphone profile as a preamp followed by a series of
// filters, and that swaps whole filter banks while audio may be rendering. Tests load profiles or
// change the rate, then render through a begin, process, end sequence or inspect the published
// bank directly. The fixture supplies a hand-set clock and a change counter, so bank retirement
// and notifications can be checked exactly. A block must be begun before processing, and the bank
// it got then stays in use until the block ends.
HeadphoneProfile profileWith(double preampDb, std::vector<ParametricFilterSpec> filters) {
    HeadphoneProfile p;
    p.id = "test";
    p.modelName = "Test";
    p.preampDb = preampDb;
    p.filters = std::move(filters);
    return p;
}

ParametricFilterSpec filterOf(ParametricFilterSpec::Shape shape, double f, double g, double q) {
    ParametricFilterSpec s;
    s.shape = shape;
    s.frequencyHz = f;
    s.gainDb = g;
    s.q = q;
    return s;
}

struct CorrectionEQFixture : ::testing::Test {
    double now = 0.0;
    int changes = 0;
    // The callback reads now through this, so now is declared first and is already initialised
    // when eq is constructed.
    CorrectionEQ eq{2, 48000.0, [this] { return now; }};
    void SetUp() override {
        eq.setOnChange([this] { ++changes; });
    }

    // The block is taken by value, so the caller's input stays intact for comparison. Both
    // channels run with the same held bank, and the hold is released before returning.
    std::vector<float> render(std::vector<float> block, std::int64_t frames) {
        const auto held = eq.beginRenderBlock();
        for (std::int64_t ch = 0; ch < 2; ++ch)
            eq.processBlock(InterleavedBlock{block.data(), frames, 2}.channel(ch), held);
        eq.endRenderBlock();
        return block;
    }
};

TEST_F(CorrectionEQFixture, NewBankIsANoOpAndPreampAloneScales) {
    const std::vector<float> input(2 * 32, 0.5f);
    EXPECT_EQ(render(input, 32), input);
    // The retained list includes the bank in use, so a new equaliser already has one entry.
    EXPECT_EQ(eq.retainedBanks().size(), 1u);

    eq.loadProfile(profileWith(-6, {}));
    const auto out = render(input, 32);
    for (float v : out) EXPECT_NEAR(v, 0.5f * 0.50118723f, 1e-7);
    eq.loadProfile(profileWith(0, {}));
    EXPECT_EQ(render(input, 32), input);
    EXPECT_EQ(changes, 2);
}

TEST_F(CorrectionEQFixture, BypassAndRebuildNotifications) {
    eq.setBypassed(false);
    eq.setBypassed(false);
    // Setting the bypass to the value it already has still notifies, hence two changes for two
    // identical calls.
    EXPECT_EQ(changes, 2);
    const auto published = eq.retainedBanks().size();
    // Zero, negative, NaN and the current rate are all ignored. The valid 44100 below is stored,
    // but without a profile there is nothing to redesign, so no bank is published and no change is
    // reported.
    for (double bad : {0.0, -1.0, std::nan(""), 48000.0}) eq.rebuild(bad);
    eq.rebuild(44100);
    EXPECT_EQ(eq.sampleRate(), 44100.0);
    EXPECT_EQ(eq.retainedBanks().size(), published);
    EXPECT_EQ(changes, 2);
    eq.loadProfile(profileWith(0, {filterOf(ParametricFilterSpec::Shape::peaking, 1000, 6, 1)}));
    eq.rebuild(48000);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(eq.currentBank()->filters[0]->coefficients(),
              BiquadCoefficients::design(BiquadKind::peaking, 48000, 1000, 6, 1));
}

TEST_F(CorrectionEQFixture, BankRunsEachShapeAfterThePreamp) {
    const std::vector<ParametricFilterSpec> filters = {filterOf(ParametricFilterSpec::Shape::lowShelf, 105, 4, 0.7),
                                                       filterOf(ParametricFilterSpec::Shape::peaking, 3000, -3, 2),
                                                       filterOf(ParametricFilterSpec::Shape::highShelf, 10000, 2, 0.7)};
    eq.loadProfile(profileWith(-5, filters));
    std::vector<float> input(2 * 128);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = 0.3f * std::sin(0.1f * float(i));
    const auto out = render(input, 128);

    std::vector<float> expected = input;
    // The gain is rounded to float before multiplying, and the filters follow in profile order
    // with coefficients designed in double and then narrowed. The exact comparison below depends
    // on repeating these steps in this way.
    const float preamp = static_cast<float>(std::pow(10.0, -5 / 20.0));
    for (float& v : expected) v *= preamp;
    for (const auto& f : filters) {
        BiquadFilter reference(2);
        const BiquadFloatCoefficients c(
            BiquadCoefficients::design(biquadKind(f.shape), 48000, f.frequencyHz, f.gainDb, f.q));
        reference.processBlock(InterleavedBlock{expected.data(), 128, 2}.channel(0), c);
        reference.processBlock(InterleavedBlock{expected.data(), 128, 2}.channel(1), c);
    }
    EXPECT_EQ(out, expected);

    eq.setBypassed(true);
    EXPECT_EQ(render(input, 128), input);
}

TEST_F(CorrectionEQFixture, UnusableFiltersBecomeIdentity) {
    auto nanFilter = filterOf(ParametricFilterSpec::Shape::peaking, 1000, 6, 1);
    nanFilter.gainDb = std::numeric_limits<double>::quiet_NaN();
    eq.loadProfile(profileWith(0, {filterOf(ParametricFilterSpec::Shape::peaking, 22000, 12, 1),
                                   filterOf(ParametricFilterSpec::Shape::highShelf, 16000, 6, 0.7),
                                   filterOf(ParametricFilterSpec::Shape::peaking, 1000, 6, 0), nanFilter}));
    // At 32000 Hz the 0.45 guard lies at 14400 Hz. The 16000 Hz shelf was usable at 48000, where
    // the guard is 21600, and turns into identity only through this rebuild. Unusable filters keep
    // their slot, so bank indices still match the profile.
    eq.rebuild(32000);
    const auto bank = eq.currentBank();
    EXPECT_EQ(bank->filters[0]->coefficients(), BiquadCoefficients::identity);
    EXPECT_EQ(bank->filters[1]->coefficients(), BiquadCoefficients::identity);
    EXPECT_NE(bank->filters[2]->coefficients(), BiquadCoefficients::identity);
    EXPECT_EQ(bank->filters[3]->coefficients(), BiquadCoefficients::identity);
    std::vector<float> block(2 * 256, 0.25f);
    for (float v : render(block, 256)) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CorrectionEQFixture, RetirementKeepsRecentAndHeldBanks) {
    now = 0.0;
    eq.loadProfile(profileWith(-1, {}));  // A
    now = 0.5;
    eq.loadProfile(profileWith(-2, {}));  // B
    // A weak pointer observes the bank without keeping it alive, which a shared one would do.
    std::weak_ptr<CorrectionEQ::FilterBank> b = eq.currentBank();
    now = 2.5;
    eq.loadProfile(profileWith(-3, {}));  // C
    // Only B and the current C remain: A was retired at 0.5, when B replaced it, and is dropped
    // 2.0 seconds later.
    ASSERT_EQ(eq.retainedBanks().size(), 2u);
    EXPECT_EQ(eq.retainedBanks()[0].bank, b.lock());
    EXPECT_EQ(eq.retainedBanks()[0].retiredAt, 2.5);

    // A render block in progress holds C: it survives any number of later publications.
    const auto held = eq.beginRenderBlock();
    std::weak_ptr<CorrectionEQ::FilterBank> c = eq.currentBank();
    for (int i = 1; i <= 4; ++i) {
        // The clock reads 7.5, 12.5, 17.5 and 22.5. C retires at 7.5 and would be long past its
        // time at the end, so only the hold keeps it; B, retired at 2.5, has no such hold.
        now = 2.5 + 5.0 * i;
        eq.removeProfile();
    }
    EXPECT_FALSE(c.expired());
    EXPECT_TRUE(b.expired());
    std::vector<float> block(2 * 8, 1.0f);
    eq.processBlock(InterleavedBlock{block.data(), 8, 2}.channel(0), held);
    EXPECT_NEAR(block[0], std::pow(10.0, -3 / 20.0), 1e-6);
    eq.endRenderBlock();
    now = 40.0;
    eq.removeProfile();
    EXPECT_TRUE(c.expired());
    EXPECT_FALSE(eq.profile().has_value());
}

TEST_F(CorrectionEQFixture, ResetChannelStateClearsOnlyThatChannel) {
    eq.loadProfile(profileWith(0, {filterOf(ParametricFilterSpec::Shape::peaking, 1000, 6, 1)}));
    const auto held = eq.beginRenderBlock();
    // The raw pointer stays valid after the block ends because nothing is published afterwards and
    // the bank is still the current one.
    const CorrectionEQ::FilterBank* bank = held.bank;
    std::vector<float> block(2 * 32, 0.5f);
    eq.processBlock(InterleavedBlock{block.data(), 32, 2}.channel(0), held);
    eq.processBlock(InterleavedBlock{block.data(), 32, 2}.channel(1), held);
    eq.resetChannelState(1);
    eq.endRenderBlock();
    EXPECT_EQ(bank->filters[0]->channelState(1).y1, 0.0f);
    EXPECT_NE(bank->filters[0]->channelState(0).y1, 0.0f);
    CorrectionEQ empty(2, 48000);
    empty.resetChannelState(0);
}

}  // namespace
}  // namespace sorvane
