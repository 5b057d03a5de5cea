/*
 * Drives the observer by recording tracks and checks the history, the change signal and what
 * reaches the stored defaults. The fixture holds in-memory defaults and a clock that a test can
 * move; observers made from it share both, so a second one reads what the first stored. Write
 * counts under one key tell a save from an untouched store. Suggestions arise from the recorded
 * genres and stay away once dismissed.
 */
#include "ui/analysis/apple_music_observer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/memory_analysis_defaults.h"

namespace sorvane {
namespace {

using testing::MemoryAnalysisDefaults;

const std::string kKey = AppleMusicObserver::defaultsKey;

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class AppleMusicObserverTest : public ::testing::Test {
 protected:
  // The clock lambda captures the fixture, so an observer sees a later change to now the next time
  // it asks.
  AppleMusicObserver makeObserver() { return AppleMusicObserver(defaults, [this] { return now; }); }

  MemoryAnalysisDefaults defaults;
  support::Date now{800'000'000.25};
};

TEST_F(AppleMusicObserverTest, MissingOrUnreadableStoredHistoryStartsEmptyAndIsKeptUntilTheNextSave) {
  EXPECT_EQ(makeObserver().history(), ListeningGenreHistory());

  // The first text is no JSON at all; the second parses but holds a string where a number belongs.
  for (const auto& stored : {std::string("not json"), std::string(R"({"trackCount":"many"})")}) {
    MemoryAnalysisDefaults bad;
    bad.setData(kKey, bytes(stored));
    AppleMusicObserver observer(bad);
    EXPECT_EQ(observer.history(), ListeningGenreHistory()) << stored;
    EXPECT_FALSE(observer.history().suggestedPreset());
    // The one write is the test's own setData, so reading bad data did not overwrite it.
    EXPECT_EQ(bad.writes(kKey), 1) << stored;
    observer.recordExternal("Rock", std::nullopt);
    EXPECT_EQ(bad.writes(kKey), 2) << stored;
  }

  MemoryAnalysisDefaults text;
  // Valid JSON, but stored as a string and not as data, so it is not picked up.
  text.setString(kKey, R"({"trackCount":3,"genreCounts":{"Rock":3}})");
  EXPECT_EQ(AppleMusicObserver(text).history(), ListeningGenreHistory());
}

TEST_F(AppleMusicObserverTest, RecordsCountsThenStoresEvenWhenNothingWasCounted) {
  auto observer = makeObserver();
  int changes = 0;
  QObject::connect(&observer, &AppleMusicObserver::historyChanged, [&] { ++changes; });

  // A genre of only blanks counts neither track nor artist, yet still signals and writes once.
  observer.recordExternal(" \t", std::string("Artist"));
  EXPECT_EQ(observer.history().trackCount, 0);
  EXPECT_TRUE(observer.history().artistCounts.empty());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(defaults.writes(kKey), 1);

  observer.recordExternal("Jazz", std::string(""));
  observer.recordExternal("Jazz", std::nullopt);
  observer.recordExternal("Jazz", std::string("Miles"));
  EXPECT_EQ(observer.history().trackCount, 3);
  EXPECT_EQ(observer.history().genreCounts.at("Jazz"), 3);
  EXPECT_EQ(observer.history().artistCounts, (std::map<std::string, std::int64_t>{{"Miles", 1}}));
  EXPECT_EQ(observer.history().lastUpdate, now);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(defaults.writes(kKey), 4);
}

TEST_F(AppleMusicObserverTest, DismissingNeedsASuggestionAndSticks) {
  auto observer = makeObserver();
  // Nine tracks of one genre give no suggestion, so dismissing does nothing; the tenth brings one.
  for (int i = 0; i < 9; ++i) observer.recordExternal("Hip-Hop", std::string("MC"));
  const int writesBefore = defaults.writes(kKey);
  observer.dismissSuggestion();
  EXPECT_EQ(defaults.writes(kKey), writesBefore);
  EXPECT_TRUE(observer.history().dismissedGenres.empty());

  observer.recordExternal("Hip-Hop", std::string("MC"));
  ASSERT_TRUE(observer.history().suggestedPreset());
  observer.dismissSuggestion();
  EXPECT_FALSE(observer.history().suggestedPreset());
  EXPECT_EQ(observer.history().dismissedGenres, std::set<std::string>{"Hip-Hop"});
  const auto stored = nlohmann::json::parse(*defaults.data(kKey));
  EXPECT_EQ(stored.at("dismissedGenres"), nlohmann::json::array({"Hip-Hop"}));

  const int writesAfter = defaults.writes(kKey);
  observer.dismissSuggestion();
  EXPECT_EQ(defaults.writes(kKey), writesAfter);
}

TEST_F(AppleMusicObserverTest, AHistoryReadBackAfterARestartEqualsTheOneStored) {
  ListeningGenreHistory saved;
  {
    auto observer = makeObserver();
    observer.recordExternal("Electronic", std::string("Daft"));
    now = now.adding(12.5);
    observer.recordExternal("Rock", std::nullopt);
    // The byte FF is never valid in UTF-8 and comes back as EF BF BD, the replacement character,
    // so the genre counts are checked by key instead of against the saved map.
    observer.recordExternal(std::string("Caf\xC3\xA9 \xFF"), std::nullopt);
    saved = observer.history();
  }
  const auto restored = makeObserver().history();
  EXPECT_EQ(restored.trackCount, saved.trackCount);
  EXPECT_EQ(restored.lastUpdate, saved.lastUpdate);
  EXPECT_EQ(restored.artistCounts, saved.artistCounts);
  EXPECT_EQ(restored.genreCounts.count("Rock"), 1u);
  EXPECT_EQ(restored.genreCounts.count("Caf\xC3\xA9 \xEF\xBF\xBD"), 1u);
}

}  // namespace
}  // namespace sorvane
