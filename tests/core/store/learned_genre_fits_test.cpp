// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/learned_genre_fits.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;
using Bytes = support::UserDefaults::Bytes;

// Covers the running average of gain curves learned for each pair of correction and genre, stored
// as one JSON object under a single settings key. Tests either call record() or seed the JSON
// before building a LearnedGenreFits, then read the result through fit(), the stored value or a
// second instance over the same defaults. The settings value has to be of the Bytes type, which is
// why text is converted here.
Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::vector<double> flatCurve(double gain, std::size_t count = 10) {
    return std::vector<double>(count, gain);
}

// A value that is absent or not of the Bytes type gives a null Json, which differs from any object
// a test expects.
Json storedObject(const support::UserDefaults& defaults) {
    const auto value = defaults.get<Bytes>(settings::learnedGenreFits.key);
    return value ? Json::parse(value->begin(), value->end()) : Json();
}

std::string fitJson(int songCount) {
    return R"({"curveDb":[1,2],"songCount":)" + std::to_string(songCount) + "}";
}

TEST(LearnedGenreFits, AveragesTheFirstEightSongsEquallyThenMovesByAnEighth) {
    support::UserDefaults defaults;
    LearnedGenreFits fits(defaults);
    fits.record("none|edm", flatCurve(0));
    fits.record("none|edm", flatCurve(8));
    // The mean of 0 and 8 is 4, with both songs weighing the same.
    EXPECT_EQ(fits.fit("none|edm"), (LearnedFit{flatCurve(4), 2}));

    // Seeding a count of 8 skips the equal-weight phase. The next song moves the curve by an
    // eighth of the difference, 0 + (8 - 0) / 8 = 1, where a plain mean of nine songs would give
    // about 0.89.
    defaults.set(settings::learnedGenreFits.key, bytes(R"({"p1|rock":{"curveDb":[0,0],"songCount":8}})"));
    LearnedGenreFits reloaded(defaults);
    reloaded.record("p1|rock", flatCurve(8, 2));
    EXPECT_EQ(reloaded.fit("p1|rock"), (LearnedFit{flatCurve(1, 2), 9}));

    reloaded.record("p1|rock", flatCurve(3));  // another length starts over
    EXPECT_EQ(reloaded.fit("p1|rock"), (LearnedFit{flatCurve(3), 1}));
    // A shorter curve starts over just as a longer one does, since bands cannot be averaged one by
    // one across different lengths.
    reloaded.record("p1|rock", flatCurve(5, 1));
    EXPECT_EQ(reloaded.fit("p1|rock"), (LearnedFit{flatCurve(5, 1), 1}));
    reloaded.record("p1|rock", flatCurve(5));
    EXPECT_EQ(storedObject(defaults), Json::parse(R"({"p1|rock":{"curveDb":[5,5,5,5,5,5,5,5,5,5],"songCount":1}})"));
    EXPECT_EQ(LearnedGenreFits(defaults).fits(), reloaded.fits());

    // The count is already the largest 64-bit value, so adding one would overflow. It has to stay
    // there while the curve still moves by an eighth, from 0 to 1.
    defaults.set(settings::learnedGenreFits.key,
                 bytes(R"({"p1|rock":{"curveDb":[0],"songCount":9223372036854775807}})"));
    LearnedGenreFits saturated(defaults);
    saturated.record("p1|rock", flatCurve(8, 1));
    EXPECT_EQ(saturated.fit("p1|rock"), (LearnedFit{flatCurve(1, 1), std::numeric_limits<std::int64_t>::max()}));
}

TEST(LearnedGenreFits, BeyondCapacityTheFewestSongsGoFirstTiesByKeyButNeverTheNewFit) {
    support::UserDefaults defaults;
    Json stored = Json::object();
    // These 125 fits and the three below make 128, exactly the capacity, so the next new key
    // forces one out.
    for (int i = 0; i < 125; ++i) stored["p" + std::to_string(100 + i) + "|pop"] = Json::parse(fitJson(5));
    stored["z|pop"] = Json::parse(fitJson(2));
    stored["\xc3\xa9|pop"] = Json::parse(fitJson(2));  // "é" sorts after "z" by scalar value
    stored["a|pop"] = Json::parse(fitJson(3));
    defaults.set(settings::learnedGenreFits.key, bytes(stored.dump()));

    LearnedGenreFits fits(defaults);
    ASSERT_EQ(fits.fits().size(), 128u);
    // The new fit has one song, fewer than any other, but is exempt during its own insertion. The
    // two fits with 2 songs tie, and "z|pop" goes because its key sorts first.
    fits.record("new|pop", flatCurve(1));
    EXPECT_EQ(fits.fits().size(), 128u);
    EXPECT_FALSE(fits.fit("z|pop"));
    EXPECT_TRUE(fits.fit("\xc3\xa9|pop"));
    EXPECT_TRUE(fits.fit("new|pop"));

    // The exemption covers just the fit being recorded, so "new|pop" with its single song is now
    // the one to go.
    fits.record("newer|pop", flatCurve(1));
    EXPECT_FALSE(fits.fit("new|pop"));  // now merely the fewest songs
    EXPECT_TRUE(fits.fit("\xc3\xa9|pop"));
    EXPECT_TRUE(fits.fit("a|pop"));
    EXPECT_EQ(storedObject(defaults).size(), 128u);
}

TEST(LearnedGenreFits, DamagedFitsAreLeftOutAndTheStoredValueIsKeptAsideBeforeTheFirstWrite) {
    // One fit is sound. The others have a song count of zero, a curve holding text, and no count
    // at all.
    const std::string value = R"({"good|edm":)" + fitJson(3) + R"(,"zero|edm":)" + fitJson(0) +
                              R"(,"text|edm":{"curveDb":["1"],"songCount":1},"nocount|edm":{"curveDb":[1]}})";
    support::UserDefaults defaults;
    defaults.set(settings::learnedGenreFits.key, bytes(value));
    LearnedGenreFits fits(defaults);
    EXPECT_EQ(fits.fits().size(), 1u);
    EXPECT_TRUE(fits.fit("good|edm"));

    // This first write would erase the damaged entries, so the original bytes are copied to the
    // backup key beforehand. The dropped "zero|edm" fit begins again with a count of 1.
    fits.record("zero|edm", flatCurve(2, 2));
    const std::string backupKey = std::string(settings::learnedGenreFits.key) + ".unreadable";
    EXPECT_EQ(fits.unreadableBackupKey(), backupKey);
    EXPECT_EQ(defaults.get<Bytes>(backupKey), bytes(value));
    EXPECT_EQ(fits.fit("zero|edm"), (LearnedFit{flatCurve(2, 2), 1}));

    // An array, cut-off JSON, and a valid object held as a string instead of bytes: each makes the
    // whole value unreadable.
    const support::UserDefaults::Value unreadable[] = {bytes("[1,2]"), bytes("{"), std::string("{}")};
    for (const auto& stored : unreadable) {
        support::UserDefaults other;
        other.set(settings::learnedGenreFits.key, stored);
        // The first backup key is already taken, so the new copy must go to the one ending in ".2"
        // and leave the older copy alone.
        other.set(backupKey, bytes("older copy"));
        LearnedGenreFits empty(other);
        EXPECT_TRUE(empty.fits().empty());
        empty.record("none|rock", flatCurve(1));
        EXPECT_EQ(other.value(backupKey + ".2"), stored);
        EXPECT_EQ(other.get<Bytes>(backupKey), bytes("older copy"));
    }
}

TEST(LearnedGenreFits, RefusesCurvesThatAreNotNumbersAndKeysThatAreNotText) {
    support::UserDefaults defaults;
    LearnedGenreFits fits(defaults);
    fits.record("none|edm", flatCurve(2));
    std::vector<double> broken = flatCurve(0);
    // A single NaN would make that band's average NaN for every later song, so the whole curve is
    // refused and the fit keeps its count of 1.
    broken[3] = std::numeric_limits<double>::quiet_NaN();
    fits.record("none|edm", broken);
    // The byte FF does not occur in UTF-8, and JSON text cannot carry such a key.
    fits.record("bad\xff|edm", flatCurve(0));
    EXPECT_EQ(fits.fits().size(), 1u);
    EXPECT_EQ(fits.fit("none|edm"), (LearnedFit{flatCurve(2), 1}));
}

TEST(LearnedGenreFits, TheKeyNamesTheAppliedCorrectionAndTheTastesGenre) {
    AppRoute route(support::Uuid::random(), "com.spotify.Client", "Spotify", std::nullopt, std::nullopt);
    EXPECT_EQ(LearnedGenreFits::fitKey(route, GenrePreset::hipHop), "none|hipHop");
    // The flat preset gives no key, so there is nothing to learn under.
    EXPECT_FALSE(LearnedGenreFits::fitKey(route, GenrePreset::flat));
    route.correctionProfileID = "hd600";
    EXPECT_EQ(LearnedGenreFits::fitKey(route, GenrePreset::edm), "hd600|edm");
    // A bypassed correction counts as none, which keeps curves learned without it apart from those
    // learned with it.
    route.correctionBypassed = true;
    EXPECT_EQ(LearnedGenreFits::fitKey(route, GenrePreset::edm), "none|edm");
}

}  // namespace
}  // namespace sorvane
