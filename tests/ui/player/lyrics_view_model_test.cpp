// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/lyrics_view_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_player_engine.h"

namespace sorvane {
namespace {

// Checks what the lyrics view shows while a player model searches, finds lyrics, finds none or
// goes away. The fixture's look-up just stores its callback in pending, so the view stays
// searching until a test calls pending with the lines it wants. startTrack() must come before
// that, as adding the file is what fills pending.
class LyricsViewModelTest : public ::testing::Test {
protected:
    LyricsViewModelTest()
        : player([this](const std::filesystem::path&, std::optional<double>,
                        std::function<void(std::vector<LyricLine>)> done) { pending = std::move(done); }) {
        view.setPlayer(&player);
        // Connected after setPlayer, so changes does not count signals sent while the player is
        // being set.
        QObject::connect(&view, &LyricsViewModel::changed, [this] { ++changes; });
    }

    void startTrack() {
        player.attach(engine);
        player.addFiles({"/music/Night Drive.flac"});
    }

    std::shared_ptr<testing::FakePlayerEngine> engine = std::make_shared<testing::FakePlayerEngine>();
    std::function<void(std::vector<LyricLine>)> pending;
    LocalPlayerModel player;
    LyricsViewModel view;
    int changes = 0;
};

TEST_F(LyricsViewModelTest, idleShowsTheNotFoundMessageAndNoTitle) {
    EXPECT_FALSE(view.showsLines());
    EXPECT_FALSE(view.isSearching());
    EXPECT_FALSE(view.showsUnsyncedNote());
    EXPECT_EQ(view.title(), "");
}

TEST_F(LyricsViewModelTest, contentFollowsTheLookUp) {
    startTrack();
    EXPECT_EQ(view.title(), "Night Drive");
    EXPECT_TRUE(view.isSearching());
    EXPECT_FALSE(view.showsLines());

    pending({{0, std::nullopt, "drifting"}, {1, std::nullopt, "words"}});
    EXPECT_TRUE(view.showsLines());
    EXPECT_FALSE(view.isSearching());
    EXPECT_TRUE(view.showsUnsyncedNote());

    player.reloadLyricsAfterConsentChange();
    EXPECT_FALSE(view.showsUnsyncedNote());  // searching again: the note goes with the lines
    pending({{0, 1.0, "timed"}});
    EXPECT_TRUE(view.showsLines());
    EXPECT_FALSE(view.showsUnsyncedNote());

    player.reloadLyricsAfterConsentChange();
    // Taken once the new search has begun, so a higher count comes from the empty answer and not
    // from the search starting.
    const int changesBeforeAnswer = changes;
    pending({});
    EXPECT_GT(changes, changesBeforeAnswer);
    EXPECT_FALSE(view.showsLines());
    EXPECT_FALSE(view.isSearching());
}

TEST_F(LyricsViewModelTest, aPlayerGoneLeavesTheViewEmpty) {
    auto shortLived = std::make_unique<LocalPlayerModel>(LocalPlayerModel::LyricsLookup{});
    shortLived->attach(engine);
    shortLived->addFiles({"/music/Gone.flac"});
    view.setPlayer(shortLived.get());
    EXPECT_EQ(view.title(), "Gone");
    // The view does not own the player, so when the model is destroyed it must let go of it and
    // fall back to an empty title.
    shortLived.reset();
    EXPECT_EQ(view.title(), "");
    EXPECT_FALSE(view.showsLines());
}

}  // namespace
}  // namespace sorvane
