// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/lyrics_follow.h"

#include <gtest/gtest.h>

#include <chrono>

#include "event_loop_wait.h"

namespace sorvane {
namespace {

using namespace std::chrono_literals;

// Checks when the lyrics list follows the song and where it scrolls to. Entering with the pointer
// suspends following, and leaving starts a 30 ms delay, after which following returns with one
// glide; resumeNow() does the same at once. Each glide request is counted in glides. The delay
// runs on the event loop, so tests that depend on it have to spin the loop.
class LyricsFollowTest : public ::testing::Test {
protected:
    LyricsFollowTest() {
        QObject::connect(&follow, &LyricsFollow::glideRequested, [this] { ++glides; });
    }

    // Waits past the resume delay, so a pending resume would have run.
    static void waitPastResume() {
        // The condition never holds, so the loop runs for the full 80 ms against a delay of 30 ms.
        testing::waitUntil([] { return false; }, 80);
    }

    LyricsFollow follow{30ms, nullptr};
    int glides = 0;
};

TEST_F(LyricsFollowTest, linesGlideOnlyWhileFollowing) {
    follow.lineChanged();
    EXPECT_EQ(glides, 1);
    follow.pointerEntered();
    EXPECT_TRUE(follow.followSuspended());
    follow.lineChanged();
    EXPECT_EQ(glides, 1);
}

TEST_F(LyricsFollowTest, leavingResumesAfterTheDelayWithAGlide) {
    follow.pointerEntered();
    follow.pointerExited();
    EXPECT_TRUE(follow.followSuspended());
    EXPECT_TRUE(follow.isResumePending());
    // A line that changes during the delay asks for no glide; the single glide on resuming catches
    // up with it.
    follow.lineChanged();
    EXPECT_EQ(glides, 0);
    ASSERT_TRUE(testing::waitUntil([this] { return !follow.followSuspended(); }));
    EXPECT_EQ(glides, 1);
    EXPECT_FALSE(follow.isResumePending());
}

TEST_F(LyricsFollowTest, comingBackBeforeTheDelayKeepsFollowingPaused) {
    follow.pointerEntered();
    follow.pointerExited();
    follow.pointerEntered();
    // Entering again cancels the pending resume, which would otherwise start the list moving under
    // the pointer.
    EXPECT_FALSE(follow.isResumePending());
    waitPastResume();
    EXPECT_TRUE(follow.followSuspended());
    EXPECT_EQ(glides, 0);
}

TEST_F(LyricsFollowTest, resumeButtonFollowsAtOnceAndCancelsThePendingResume) {
    follow.pointerEntered();
    follow.resumeNow();
    EXPECT_FALSE(follow.followSuspended());
    EXPECT_EQ(glides, 1);
    follow.lineChanged();
    EXPECT_EQ(glides, 2);  // following, although the pointer is still over the list

    follow.pointerEntered();
    follow.pointerExited();
    // Brings the count from 2 to 3 and has to stop the pending delay, or a fourth glide would
    // follow.
    follow.resumeNow();
    EXPECT_FALSE(follow.isResumePending());
    waitPastResume();
    EXPECT_EQ(glides, 3);  // the cancelled resume does not glide again
}

// The glide target holds the row's anchor point at the anchor of the visible height.
struct GlideCase {
    const char* name;
    // -1 means that there is no current line.
    int rowIndex;
    double rowY;
    double rowHeight;
    double expected;
};

TEST(LyricsGlideTarget, holdsTheRowAtTheAnchorInsideTheContent) {
    LyricsFollow follow;
    follow.setAnchorY(0.35);
    const double viewHeight = 400;
    const double contentHeight = 2000;
    // The middle row gives 1000 + 14 - 140 = 874. The early row gives 90 + 10.5 - 140, below zero,
    // so it stays at 0. The late row gives 1774, past the last scroll offset of 2000 - 400 = 1600.
    const std::vector<GlideCase> cases{
        {"a middle row", 5, 1000, 40, 1000 + 0.35 * 40 - 0.35 * 400},
        {"no current line shows the top", -1, 1000, 40, 0},
        {"an early row stays at the top", 0, 90, 30, 0},
        {"a late row stops at the end", 30, 1900, 40, contentHeight - viewHeight},
    };
    for (const GlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(follow.glideTarget(c.rowIndex, c.rowY, c.rowHeight, viewHeight, contentHeight), c.expected);
    }
    // The last scroll offset would be 300 - 400, a negative number, so the target is held at 0.
    EXPECT_EQ(follow.glideTarget(3, 300, 40, viewHeight, 300), 0);  // content shorter than the view
}

}  // namespace
}  // namespace sorvane
