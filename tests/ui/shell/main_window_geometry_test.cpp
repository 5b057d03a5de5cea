// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/main_window_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sorvane {
namespace {

// Pins the window's size rules as plain arithmetic on rectangles, without opening a window. The
// first two tests tie the minimum size to the lyrics column, and the last one moves and grows a
// frame to meet a given minimum. An empty optional has a meaning on both sides: no known screen as
// input, and nothing to change as a result. This helper turns such a result into text, so a failed
// comparison shows readable coordinates.
std::string describe(const std::optional<QRectF>& rect) {
    if (!rect) return "unchanged";
    return std::to_string(rect->x()) + "," + std::to_string(rect->y()) + " " + std::to_string(rect->width()) + "x" +
           std::to_string(rect->height());
}

TEST(MainWindowGeometry, MinimumSizeFollowsTheLyricsPanelAndIsCappedToTheScreen) {
    struct Case {
        const char* name;
        bool lyrics;
        std::optional<QRectF> visible;
        QSizeF expected;
    };
    // The lyrics panel adds 310 to the width (1280 to 1590) and nothing to the height. Each side
    // is capped on its own: on 1440x600 both shrink, on 1024x768 only the width does. Without a
    // screen there is no cap.
    const Case cases[] = {
        {"large screen", false, QRectF(0, 32, 2560, 1400), {1280, 690}},
        {"large screen with lyrics", true, QRectF(0, 32, 2560, 1400), {1590, 690}},
        {"no screen", false, std::nullopt, {1280, 690}},
        {"no screen with lyrics", true, std::nullopt, {1590, 690}},
        {"small screen with lyrics", true, QRectF(0, 0, 1440, 600), {1440, 600}},
        {"narrow screen", false, QRectF(0, 0, 1024, 768), {1024, 690}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowGeometry::minimumSize(c.lyrics, c.visible), c.expected);
    }
}

TEST(MainWindowGeometry, AWindowAtTheLyricsMinimumShowsTheLyricsColumn) {
    const double windowWidth = MainWindowGeometry::minimumSize(true, std::nullopt).width();
    // The columns share what is left of the window width after the inset on both sides.
    const double offered = windowWidth - 2 * MainWindowGeometry::contentInset;
    EXPECT_TRUE(MainWindowGeometry::lyricsPanelFits(offered));
    // One unit less must fail, which makes the minimum exact and not merely sufficient.
    EXPECT_FALSE(MainWindowGeometry::lyricsPanelFits(offered - 1));
    // The editor keeps the width it has in a window at the base minimum.
    const double editorWithLyrics = offered - MainWindowGeometry::routeListWidth -
                                    MainWindowGeometry::lyricsPanelWidth - 2 * MainWindowGeometry::columnSpacing;
    // Without lyrics there is one gap between columns, with lyrics there are two. The panel and
    // its extra gap must therefore account for the whole difference between the two minimum
    // widths.
    const double editorWithout = MainWindowGeometry::baseMinWindowWidth - 2 * MainWindowGeometry::contentInset -
                                 MainWindowGeometry::routeListWidth - MainWindowGeometry::columnSpacing;
    EXPECT_EQ(editorWithLyrics, editorWithout);
}

TEST(MainWindowGeometry, ClampFrameUpGrowsOnlyShortSidesKeepingTheBottomEdgeOnScreen) {
    // Qt's coordinates: y grows downwards, so keeping the bottom edge moves the top up.
    const QRectF screen(0, 0, 2560, 1440);
    struct Case {
        const char* name;
        QRectF frame;
        QSizeF needed;
        std::optional<QRectF> visible;
        std::optional<QRectF> expected;
    };
    // In the first row the bottom edge is at 200 + 600 = 800, so a height of 690 puts the top at
    // 110. The lyrics row would end at 1200 + 1590 = 2790, so it moves left to 2560 - 1590 = 970.
    // In the last row the top would be 540 - 690 = -150, so it stops at 32 and the bottom edge
    // moves down instead.
    const Case cases[] = {
        {"too small both ways", QRectF(100, 200, 1200, 600), {1280, 690}, screen, QRectF(100, 110, 1280, 690)},
        {"large enough", QRectF(100, 200, 1400, 800), {1280, 690}, screen, std::nullopt},
        {"too low only", QRectF(100, 300, 1300, 500), {1280, 690}, screen, QRectF(100, 110, 1300, 690)},
        {"lyrics minimum pushes it left",
         QRectF(1200, 200, 1280, 800),
         {1590, 690},
         screen,
         QRectF(970, 200, 1590, 800)},
        {"screen narrower than needed",
         QRectF(300, 100, 900, 700),
         {1024, 690},
         QRectF(0, 0, 1024, 768),
         QRectF(0, 68, 1024, 700)},
        {"no screen grows in place",
         QRectF(-50, 400, 1200, 600),
         {1280, 690},
         std::nullopt,
         QRectF(-50, 310, 1280, 690)},
        {"growth upwards stops at the visible top",
         QRectF(100, 40, 1280, 500),
         {1280, 690},
         QRectF(0, 32, 2560, 1400),
         QRectF(100, 32, 1280, 690)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(MainWindowGeometry::clampFrameUp(c.frame, c.needed, c.visible)), describe(c.expected));
    }
}

}  // namespace
}  // namespace sorvane
