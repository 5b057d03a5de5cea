// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/music_app_observer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

using Bytes = support::UserDefaults::Bytes;

// Checks that the observer counts recorded songs into a listening history, saves it to user
// defaults as JSON bytes and reads it back. The fixture holds one defaults object and one settable
// clock, so a second observer built from it behaves like the app after a restart. Tests compare
// the history in memory with the decoded stored copy and count historyChanged signals.
const std::string kKey(settings::listeningGenreHistory.key);

Bytes bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class MusicAppObserverTest : public ::testing::Test {
protected:
    MusicAppObserver makeObserver() {
        // The lambda reads now at call time, so a test that moves now changes the time recorded
        // next.
        return MusicAppObserver(defaults, [this] { return now; });
    }

    ListeningGenreHistory stored() const {
        // Dereferences without a check, so something must have been stored first.
        return ListeningGenreHistory::fromJson(nlohmann::json::parse(*defaults.get<Bytes>(kKey)));
    }

    support::UserDefaults defaults;
    support::Date now{800'000'000.25};
};

TEST_F(MusicAppObserverTest, MissingOrUnreadableStoredHistoryStartsEmptyAndIsKeptUntilTheNextSave) {
    EXPECT_EQ(makeObserver().history(), ListeningGenreHistory());
    EXPECT_FALSE(makeObserver().history().suggestedPreset());

    // The first text does not parse; the second is valid JSON with a trackCount of the wrong type.
    for (const auto& text : {std::string("not json"), std::string(R"({"trackCount":"many"})")}) {
        support::UserDefaults bad;
        bad.set(kKey, bytes(text));
        MusicAppObserver observer(bad);
        EXPECT_EQ(observer.history(), ListeningGenreHistory()) << text;
        // Reading alone must leave the bytes in place; only the recording below replaces them.
        EXPECT_EQ(bad.get<Bytes>(kKey), bytes(text)) << text;
        observer.recordExternal("Rock", std::nullopt);
        EXPECT_NE(bad.get<Bytes>(kKey), bytes(text)) << text;
    }

    // Valid JSON stored as a string instead of bytes is not loaded.
    support::UserDefaults asText;
    asText.set(kKey, std::string(R"({"trackCount":3,"genreCounts":{"Rock":3}})"));
    EXPECT_EQ(MusicAppObserver(asText).history(), ListeningGenreHistory());
}

TEST_F(MusicAppObserverTest, RecordsCountsNotifiesAndStoresEvenWhenNothingWasCounted) {
    auto observer = makeObserver();
    int changes = 0;
    QObject::connect(&observer, &MusicAppObserver::historyChanged, [&] { ++changes; });

    // A genre of only whitespace counts nothing, yet it still signals and writes.
    observer.recordExternal(" \t", std::string("Artist"));
    EXPECT_EQ(observer.history(), ListeningGenreHistory());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stored(), ListeningGenreHistory());

    // An empty artist and a missing one still count for the genre but add no artist entry.
    observer.recordExternal("Jazz", std::string(""));
    observer.recordExternal("Jazz", std::nullopt);
    observer.recordExternal("Jazz", std::string("Miles"));
    EXPECT_EQ(observer.history().trackCount, 3);
    EXPECT_EQ(observer.history().genreCounts.at("Jazz"), 3);
    EXPECT_EQ(observer.history().artistCounts, (std::map<std::string, std::int64_t>{{"Miles", 1}}));
    EXPECT_EQ(observer.history().lastUpdate, now);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(stored(), observer.history());
}

TEST_F(MusicAppObserverTest, DismissingNeedsASuggestionAndSticks) {
    auto observer = makeObserver();
    int changes = 0;
    QObject::connect(&observer, &MusicAppObserver::historyChanged, [&] { ++changes; });
    // Nine plays bring no suggestion, so dismissing does nothing; the tenth play brings one.
    for (int i = 0; i < 9; ++i) observer.recordExternal("Hip-Hop", std::string("MC"));
    observer.dismissSuggestion();
    EXPECT_EQ(changes, 9);
    EXPECT_TRUE(stored().dismissedGenres.empty());

    observer.recordExternal("Hip-Hop", std::string("MC"));
    ASSERT_TRUE(observer.history().suggestedPreset());
    observer.dismissSuggestion();
    // Ten recordings and one effective dismissal make 11.
    EXPECT_EQ(changes, 11);
    EXPECT_FALSE(observer.history().suggestedPreset());
    EXPECT_EQ(observer.history().dismissedGenres, std::set<std::string>{"Hip-Hop"});
    EXPECT_EQ(nlohmann::json::parse(*defaults.get<Bytes>(kKey)).at("dismissedGenres"),
              nlohmann::json::array({"Hip-Hop"}));

    observer.dismissSuggestion();
    EXPECT_EQ(changes, 11);
}

TEST_F(MusicAppObserverTest, AHistoryReadBackAfterARestartEqualsTheOneStored) {
    ListeningGenreHistory saved;
    {
        auto observer = makeObserver();
        observer.recordExternal("Electronic", std::string("Daft"));
        // The fractional seconds have to survive the JSON round trip exactly.
        now = now.adding(12.5);
        observer.recordExternal("Rock", std::nullopt);
        saved = observer.history();
    }
    EXPECT_EQ(makeObserver().history(), saved);
}

TEST_F(MusicAppObserverTest, AGenreWithInvalidUtf8IsStoredWithAReplacementCharacter) {
    auto observer = makeObserver();
    // C3 A9 is a valid character and stays; FF cannot occur in UTF-8 and is stored as U+FFFD, the
    // bytes EF BF BD.
    observer.recordExternal("Caf\xC3\xA9 \xFF", std::nullopt);
    observer.recordExternal("Rock", std::nullopt);
    EXPECT_EQ(stored().genreCounts,
              (std::map<std::string, std::int64_t>{{"Caf\xC3\xA9 \xEF\xBF\xBD", 1}, {"Rock", 1}}));
}

}  // namespace
}  // namespace sorvane
