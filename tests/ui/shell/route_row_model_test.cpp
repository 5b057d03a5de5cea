// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/route_row_model.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/shell/meter_bar.h"
#include "ui/store/route_store.h"

namespace sorvane {
namespace {

using Accent = InterfaceAccent;
using Facts = RouteRowModel::Facts;

// The rules run in this order: an error, an active ceiling, stereo fallback with more than two
// channels, running, and last the health. Each of the early cases lets a rule win while a later
// one would give another colour, so swapping two rules shows up here.
TEST(RouteRowModelTest, StateAccentTakesTheFirstRuleThatHolds) {
    const auto stereo = RouteCaptureMode::stereoFallback;
    const auto multi = RouteCaptureMode::multichannelStream;
    struct Case {
        const char* name;
        // The three flags in the rows below are, in order, running, ceiling active and error
        // present.
        Facts facts;
        Accent expected;
    };
    // From "idle" on, running, ceiling and error are false and the capture mode is not the
    // fallback, so the health alone decides the accent.
    const Case cases[] = {
        {"error beats everything", {RouteHealth::active, stereo, 6, true, true, true}, Accent::error},
        {"ceiling beats fallback and running", {RouteHealth::active, stereo, 6, true, true, false}, Accent::ceiling},
        {"fallback with three channels, also running",
         {RouteHealth::active, stereo, 3, true, false, false},
         Accent::fallback},
        {"fallback with two channels follows running",
         {RouteHealth::idle, stereo, 2, true, false, false},
         Accent::live},
        {"multichannel stream with six channels is not fallback",
         {RouteHealth::idle, multi, 6, false, false, false},
         Accent::neutral},
        {"running beats a lost health", {RouteHealth::lost, multi, 2, true, false, false}, Accent::live},
        {"idle", {RouteHealth::idle, multi, 2, false, false, false}, Accent::neutral},
        {"active", {RouteHealth::active, multi, 2, false, false, false}, Accent::live},
        {"verified", {RouteHealth::verified, multi, 2, false, false, false}, Accent::live},
        {"lost", {RouteHealth::lost, multi, 2, false, false, false}, Accent::error},
        {"blocked", {RouteHealth::blocked, multi, 2, false, false, false}, Accent::error},
        {"verifying", {RouteHealth::verifying, multi, 2, false, false, false}, Accent::warning},
        {"attention", {RouteHealth::attention, multi, 2, false, false, false}, Accent::warning},
        {"paused", {RouteHealth::paused, multi, 2, false, false, false}, Accent::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteRowModel::stateAccent(c.facts), c.expected);
    }
}

// Several labels differ from the enumerator: verifying reads "check", verified "ready" and
// attention "note". The state chip shows them in upper case, so "pause" here becomes "PAUSE"
// there.
TEST(RouteRowModelTest, HealthLabelsAreTheShortWords) {
    const std::pair<RouteHealth, const char*> cases[] = {
        {RouteHealth::idle, "idle"},       {RouteHealth::active, "active"},  {RouteHealth::lost, "lost"},
        {RouteHealth::verifying, "check"}, {RouteHealth::verified, "ready"}, {RouteHealth::attention, "note"},
        {RouteHealth::paused, "pause"},    {RouteHealth::blocked, "block"},
    };
    for (const auto& [health, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RouteRowModel::healthLabel(health), QString::fromLatin1(text));
    }
}

// Running replaces the health in the text, even for a lost route. Emphasis is missing only when
// the route is both idle and stopped.
TEST(RouteRowModelTest, StateChipShowsLiveOrTheHealthAndDimsOnlyIdle) {
    struct Case {
        const char* health;
        bool running;
        const char* text;
        bool emphasized;
    };
    const Case cases[] = {
        {"idle", false, "IDLE", false},
        {"idle", true, "LIVE", true},
        {"paused", false, "PAUSE", true},
        {"lost", true, "LIVE", true},
    };
    // One row serves all cases, which works because each case sets both inputs and leaves nothing
    // over from the one before.
    RouteRowModel row;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.health) + (c.running ? " running" : ""));
        row.setHealthRaw(QString::fromLatin1(c.health));
        // setProperty() finds the property by its name; a misspelt name would create a dynamic
        // property and leave the row unchanged, with no compile error.
        row.setProperty("isRunning", c.running);
        EXPECT_EQ(row.stateChipText(), QString::fromLatin1(c.text));
        EXPECT_EQ(row.stateChipEmphasized(), c.emphasized);
    }
}

// The text and the colour are decided separately: running gives the chip its word, while the error
// takes the accent that running would otherwise set to live.
TEST(RouteRowModelTest, RunningRouteWithAnErrorShowsLiveInTheErrorColourAndTheErrorInUpperCase) {
    RouteRowModel row;
    row.setProperty("isRunning", true);
    row.setProperty("errorMessage", QStringLiteral("source app stopped"));
    EXPECT_EQ(row.stateChipText(), QStringLiteral("LIVE"));
    EXPECT_EQ(row.stateAccent(), InterfaceAccent::error);
    EXPECT_EQ(row.errorLine(), QStringLiteral("SOURCE APP STOPPED"));
}

// A screen reader hears after the row's name what the row shows under it, in plain words.
TEST(RouteRowModelTest, AccessibleDescriptionReadsTheAppTheStateTheChipsAndTheError) {
    struct Case {
        const char* name;
        bool running;
        const char* captureMode;
        bool ceiling;
        const char* error;
        QString expected;
    };
    const Case cases[] = {
        {"idle", false, "multichannelStream", false, "", QStringLiteral("org.videolan.VLC, idle")},
        {"live on the stereo fallback", true, "stereoFallback", false, "",
         QStringLiteral("org.videolan.VLC, live, fallback")},
        {"ceiling and error", true, "multichannelStream", true, "source app stopped",
         QStringLiteral("org.videolan.VLC, live, ceil, source app stopped")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case, so that no error or chip carries over.
        RouteRowModel row;
        row.setProperty("bundleID", QStringLiteral("org.videolan.VLC"));
        row.setProperty("isRunning", c.running);
        row.setCaptureModeRaw(QString::fromLatin1(c.captureMode));
        row.setProperty("isCeilingActive", c.ceiling);
        row.setProperty("errorMessage", QString::fromLatin1(c.error));
        // The parts are joined with commas in a fixed order: bundle ID, state, chips, error. What
        // does not apply is left out without an empty place, so the idle case ends after "idle".
        // The error keeps its own case here, unlike in errorLine().
        EXPECT_EQ(row.accessibleDescription(), c.expected);
    }
}

// The chip needs only the capture mode, but the fallback accent also needs more than two channels.
// With 2 channels the chip shows while the accent stays live.
TEST(RouteRowModelTest, FallbackChipFollowsTheCaptureModeWhateverTheChannelCount) {
    RouteRowModel row;
    row.setCaptureModeRaw(QStringLiteral("stereoFallback"));
    row.setProperty("channelCount", 2);
    row.setProperty("isRunning", true);
    EXPECT_TRUE(row.showsFallbackChip());
    EXPECT_EQ(row.stateAccent(), InterfaceAccent::live);
    row.setCaptureModeRaw(QStringLiteral("multichannelStream"));
    EXPECT_FALSE(row.showsFallbackChip());
}

// Running outranks selection: a running route has the 42 high rail whether it is selected or not.
// Selection raises a stopped one from 14 to 30 and brings it to the same opacity as a running one.
TEST(RouteRowModelTest, StateRailGrowsWithSelectionAndRunning) {
    struct Case {
        bool running;
        bool selected;
        double height;
        double opacity;
    };
    const Case cases[] = {
        {false, false, 14, 0.42}, {false, true, 30, 0.95}, {true, false, 42, 0.95}, {true, true, 42, 0.95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << " selected " << c.selected);
        EXPECT_EQ(RouteRowModel::railHeight(c.running, c.selected), c.height);
        EXPECT_EQ(RouteRowModel::railOpacity(c.running, c.selected), c.opacity);
    }
}

TEST(RouteRowModelTest, ActivationPickUsesTheReleasePointAndIgnoresTheShownMode) {
    const auto off = RouteActivationMode::off;
    const auto automatic = RouteActivationMode::automatic;
    const auto on = RouteActivationMode::on;
    struct Case {
        RouteActivationMode shown;
        double x;
        // Empty when the point lies on the mode already shown, so that a release there changes
        // nothing.
        std::optional<RouteActivationMode> picked;
    };
    // The pairs 29.9 and 30, and 59.99 and 60, pin the borders: a border belongs to the segment on
    // its right. NaN counts as the left end, so it picks Off when On is shown.
    const Case cases[] = {
        {off, 45, automatic},
        {off, 200, on},
        {off, -10, std::nullopt},
        {off, 29.9, std::nullopt},
        {off, 30, automatic},
        {on, 89, std::nullopt},
        {on, 0, off},
        {automatic, 59.99, std::nullopt},
        {automatic, 60, on},
        {on, std::numeric_limits<double>::quiet_NaN(), off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << RouteRowModel::activationIndex(c.shown) << " x " << c.x);
        EXPECT_EQ(RouteRowModel::activationPick(c.shown, c.x), c.picked);
    }
}

// A value an assistive technology writes picks the nearest segment within Off 0 … On 2.
TEST(RouteRowModelTest, AWrittenValuePicksTheNearestModeWithinTheRange) {
    // The value is rounded to the nearest index and held to 0 … 2: 1.6 becomes 2 and picks On, 0.4
    // becomes 0 and changes nothing when Off is shown, 9 becomes 2. NaN and infinity pick nothing
    // at all, where a plain clamp would turn minus infinity into Off.
    const auto off = RouteActivationMode::off;
    const auto automatic = RouteActivationMode::automatic;
    const auto on = RouteActivationMode::on;
    struct Case {
        RouteActivationMode shown;
        double written;
        std::optional<RouteActivationMode> picked;
    };
    const Case cases[] = {
        {off, 2, on},
        {off, 1, automatic},
        {on, 0, off},
        {off, 0.4, std::nullopt},
        {off, 1.6, on},
        {automatic, 9, on},
        {on, -3, off},
        {on, 2, std::nullopt},
        {automatic, std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {automatic, -std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << RouteRowModel::activationIndex(c.shown) << " written "
                                        << c.written);
        EXPECT_EQ(RouteRowModel::activationPickByIndex(c.shown, c.written), c.picked);
    }
    // The row's own method gives the pick as raw text, with an empty string in place of "no
    // change": 1 is the Auto already shown.
    RouteRowModel row;
    row.setActivationModeRaw(QStringLiteral("auto"));
    EXPECT_EQ(row.activationModeForValue(2), QStringLiteral("on"));
    EXPECT_EQ(row.activationModeForValue(1), QString());
}

TEST(RouteRowModelTest, ActivationIndexAndRawPickFollowTheBoundMode) {
    RouteRowModel row;
    row.setActivationModeRaw(QStringLiteral("auto"));
    EXPECT_EQ(row.activationIndex(), 1);
    EXPECT_EQ(row.activationAccessibleValue(), QStringLiteral("Auto — follows the playing app"));
    // With Auto shown, 10 falls in the Off segment, 40 in Auto itself and 70 in On, so the middle
    // one gives an empty string.
    EXPECT_EQ(row.pickedActivationMode(10), QStringLiteral("off"));
    EXPECT_EQ(row.pickedActivationMode(40), QString());
    EXPECT_EQ(row.pickedActivationMode(70), QStringLiteral("on"));
    // Unknown text must not fall back to a default mode, which would show the user a setting the
    // route does not have.
    row.setActivationModeRaw(QStringLiteral("sideways"));
    EXPECT_EQ(row.activationIndex(), 1) << "an unknown raw value keeps the shown mode";
}

// The web app IDs hold ".app." or ".WebApp." after the browser's own ID, followed by a part that
// differs for each app and must not matter.
TEST(RouteRowModelTest, SubtitleNamesWebAppsAndOtherwiseShowsTheApplicationID) {
    // A web app is named as such whichever browser saved it.
    for (const char* webApp : {"com.google.Chrome.app.xyz", "com.microsoft.edgemac.app.xyz",
                               "com.brave.Browser.app.xyz", "com.apple.Safari.WebApp.ABC"})
        EXPECT_EQ(RouteRowModel::subtitle(webApp), QStringLiteral("web app")) << webApp;
    EXPECT_EQ(RouteRowModel::subtitle("org.videolan.VLC"), QStringLiteral("org.videolan.VLC"));
}

// The first character is a whole code point, not one QChar. The note symbol takes two UTF-16
// units, so cutting after one unit would leave half a surrogate pair. The letter keeps its case,
// and an empty name gives an empty badge.
TEST(RouteRowModelTest, BadgeIsTheFirstCharacterUnchanged) {
    RouteRowModel row;
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("spotify"), QStringLiteral("s")},
        {QString(), QString()},
        {QStringLiteral("\U0001F3B5 Tunes"), QStringLiteral("\U0001F3B5")},
    };
    for (const auto& [name, badge] : cases) {
        SCOPED_TRACE(name.toStdString());
        row.setProperty("displayName", name);
        EXPECT_EQ(row.badgeText(), badge);
    }
}

TEST(RouteRowModelTest, PlayStopButtonFollowsRunning) {
    RouteRowModel row;
    // A new row counts as stopped, so the button offers to start.
    EXPECT_EQ(row.playStopIcon(), QStringLiteral("play.fill"));
    EXPECT_EQ(row.playStopTooltip(), QStringLiteral("Start routing this app — will tap the app's audio"));
    row.setProperty("isRunning", true);
    EXPECT_EQ(row.playStopIcon(), QStringLiteral("stop.fill"));
    EXPECT_EQ(row.playStopTooltip(), QStringLiteral("Stop routing this app"));

    // The player's bundle ID switches both tooltips to the deck's wording. The row is still
    // running at this point, so the stop text comes first.
    row.setProperty("bundleID", QString::fromLatin1(RouteStore::playerBundleID));
    EXPECT_EQ(row.playStopTooltip(), QStringLiteral("Stop the player deck"));
    row.setProperty("isRunning", false);
    EXPECT_EQ(row.playStopTooltip(), QStringLiteral("Start the player deck through this route"));
}

TEST(MeterBarTest, FillFractionScalesTheLevelAndStaysInsideTheBar) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> cases[] = {{0.5, 0.7},   {0, 0},   {-0.2, 0}, {nan, 0},
                                               {1 / 1.4, 1}, {0.9, 1}, {1e9, 1}};
    for (const auto& [level, fill] : cases) {
        SCOPED_TRACE(level);
        EXPECT_NEAR(MeterBar::fillFraction(level), fill, 1e-12);
    }
    // On a bar 28 high, a level of 0.5 fills 0.7 × 28 = 19.6.
    EXPECT_NEAR(MeterBar::fillFraction(0.5) * 28, 19.6, 1e-9);
    // topOpacity() takes the fill and not the level, so it is given 0.7 here.
    EXPECT_NEAR(MeterBar::topOpacity(MeterBar::fillFraction(0.5)), 0.814, 1e-12);
}

// The bar's pixels match what a painter draws for the same bar: the track inside the rounded
// outline, and over it the gradient, cut at the fill.
TEST(MeterBarTest, ItsPixelsAreThoseOfThePaintedBar) {
    const QColor accent(80, 220, 160);
    const QSize pixels(12, 56);
    // The coverage depends on the size and the scale but not on the fill, so one image serves
    // every pass. The scale of 2 matches the doubled corner radius in the painted bar below.
    const QImage coverage = MeterBar::outlineCoverage(pixels, 2);
    for (double fill : {0.0, 0.1, 0.5, 0.97, 1.0}) {
        SCOPED_TRACE(fill);
        QImage painted(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before anything is blended
        // onto it.
        painted.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF bounds(0, 0, pixels.width(), pixels.height());
            QPainterPath outline;
            outline.addRoundedRect(bounds, MeterBar::cornerRadius * 2, MeterBar::cornerRadius * 2);
            // The clip applies to the track and the gradient alike, so both are cut by the same
            // rounded outline.
            painter.setClipPath(outline);
            QColor track = accent;
            track.setAlphaF(MeterBar::trackOpacity);
            painter.fillRect(bounds, track);
            QColor bottom = accent;
            bottom.setAlphaF(MeterBar::bottomOpacity);
            QColor top = accent;
            top.setAlphaF(static_cast<float>(MeterBar::topOpacity(fill)));
            // The gradient runs over the full height of the bar, not just the filled part, from
            // bottom (0) to top (1). A low fill therefore shows only its lower colours.
            QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
            gradient.setColorAt(0, bottom);
            gradient.setColorAt(1, top);
            // QRectF::bottom() is the top plus the height, here 56. A fill of 0.5 gives 28, so the
            // rectangle covers y = 28 to 56.
            const double shown = bounds.height() * fill;
            painter.fillRect(QRectF(0, bounds.bottom() - shown, bounds.width(), shown), gradient);
        }
        const QImage computed = MeterBar::barImage(coverage, fill, accent);
        // Holds the largest difference found in one channel of one pixel, so a single wrong spot
        // cannot be averaged away.
        int worst = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const QRgb mine = computed.pixel(x, y);
                const QRgb theirs = painted.pixel(x, y);
                // A QRgb packs blue, green, red and alpha at bits 0, 8, 16 and 24.
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((mine >> shift) & 0xff) - int((theirs >> shift) & 0xff)));
            }
        }
        // Six steps of 255 leave room for rounding and edge smoothing, which need not agree
        // exactly between the two ways of drawing.
        EXPECT_LE(worst, 6);
        // The middle of the bar, above and below the fill's top.
        const int topRow = pixels.height() - static_cast<int>(std::ceil(pixels.height() * fill));
        // At a fill of 0.5 the top row is 56 - 28 = 28, and row 26 is read, two rows up and clear
        // of a partly filled edge. At 0.97 it is 56 - 55 = 1, which leaves no room above, so the
        // check is skipped.
        if (topRow > 2) {
            // Above the fill only the track shows, at an alpha of 0.08 × 255 = 20.4.
            EXPECT_NEAR(qAlpha(computed.pixel(6, topRow - 2)), 0.08 * 255, 1.5);
        }
        // The fill has to grow more opaque towards its top. At 0.5 rows 29 and 53 are compared; at
        // 0.1 they would be 51 and 53, too close together to show a clear difference.
        if (fill > 0.2) {
            EXPECT_GT(qAlpha(computed.pixel(6, topRow + 1)), qAlpha(computed.pixel(6, pixels.height() - 3)));
        }
    }
    // The rounded corners let the background through.
    const QImage full = MeterBar::barImage(coverage, 1.0, accent);
    // Both pixels are in the bottom row and so at the same point of the gradient; only the
    // corner's lower coverage can make the first one fainter.
    EXPECT_LT(qAlpha(full.pixel(0, pixels.height() - 1)), qAlpha(full.pixel(6, pixels.height() - 1)) / 2);
}

// One change comes from 0.3 and one from the first NaN. The second NaN has to stay silent although
// NaN is unequal to itself, so a plain comparison of old and new values would announce it again.
TEST(MeterBarTest, AnnouncesOnlyRealLevelChanges) {
    MeterBar bar;
    int changes = 0;
    QObject::connect(&bar, &MeterBar::levelChanged, [&] { ++changes; });
    bar.setLevel(0.3);
    bar.setLevel(0.3);
    bar.setLevel(std::numeric_limits<double>::quiet_NaN());
    bar.setLevel(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace sorvane
