// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/x11_window_occlusion.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include <functional>

namespace sorvane {
namespace {

// Runs the event loop until the condition holds or a generous bound passes; the X server answers
// through the event queue.
bool eventually(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10'000);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class X11WindowOcclusionTest : public ::testing::Test {
protected:
    X11WindowOcclusionTest() {
        window.setGeometry(100, 100, 320, 240);
        cover.setFlag(Qt::FramelessWindowHint);
    }

    void showWatched() {
        window.show();
        ASSERT_TRUE(eventually([&] { return window.isExposed(); }));
        occlusion.watchNativeWindow();
    }

    QWindow window;
    QWindow cover;
    X11WindowOcclusion occlusion{window};
};

// Covered wholly, in part, then not at all, and covered again: only the whole cover counts.
TEST_F(X11WindowOcclusionTest, OnlyAWindowCoveredWhollyCountsAsCovered) {
    showWatched();
    EXPECT_FALSE(occlusion.isFullyObscured());
    struct Step {
        const char* what;
        QRect coverGeometry;
        bool covered;
    };
    const Step steps[] = {
        {"a window over all of it", QRect(50, 50, 500, 400), true},
        {"the cover moved half off it", QRect(260, 50, 500, 400), false},
        {"the cover beside it", QRect(600, 50, 300, 300), false},
        {"the cover over all of it again", QRect(0, 0, 800, 600), true},
    };
    cover.show();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        cover.setGeometry(step.coverGeometry);
        EXPECT_TRUE(eventually([&] { return occlusion.isFullyObscured() == step.covered; }));
    }
    cover.hide();
    EXPECT_TRUE(eventually([&] { return !occlusion.isFullyObscured(); })) << "the cover went away";
}

// Exposed, covered, hidden and shown again: a window shown anew in the open is not covered.
TEST_F(X11WindowOcclusionTest, AWindowShownAgainInTheOpenIsNotCovered) {
    showWatched();
    cover.setGeometry(50, 50, 500, 400);
    cover.show();
    ASSERT_TRUE(eventually([&] { return occlusion.isFullyObscured(); }));
    window.hide();
    cover.hide();
    window.show();
    ASSERT_TRUE(eventually([&] { return window.isExposed(); }));
    occlusion.watchNativeWindow();
    EXPECT_TRUE(eventually([&] { return !occlusion.isFullyObscured(); }));
}

// The change is announced, so the window's model can stop drawing at once.
TEST_F(X11WindowOcclusionTest, ACoverChangeIsAnnounced) {
    showWatched();
    int announced = 0;
    QObject::connect(&occlusion, &X11WindowOcclusion::fullyObscuredChanged, [&] { ++announced; });
    cover.setGeometry(50, 50, 500, 400);
    cover.show();
    EXPECT_TRUE(eventually([&] { return announced == 1; }));
    cover.hide();
    EXPECT_TRUE(eventually([&] { return announced == 2; }));
}

}  // namespace
}  // namespace sorvane
