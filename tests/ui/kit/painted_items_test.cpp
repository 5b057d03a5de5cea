// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQmlParserStatus>

#include <algorithm>
#include <array>
#include <vector>

#include "ui/kit/beat_light_spill.h"
#include "ui/kit/genre_motif_backdrop.h"
#include "ui/kit/genre_motif_painter.h"
#include "ui/kit/hud_panel_background.h"
#include "ui/kit/hud_surface_background.h"
#include "ui/kit/image_painted_item.h"
#include "ui/kit/music_pulse_border.h"
#include "ui/kit/soft_blur.h"
#include "ui/kit/view_environment.h"
#include "ui/store/route_meter_model.h"

namespace sorvane {
namespace {

// Paints the kit's items straight into transparent images and judges them by sampled pixels,
// counts of visible pixels and the state they report. One paintedImage overload lets an item paint
// itself, the other stacks the layers of a beat-driven overlay. PulseFixture feeds one meter to a
// border and a spill, so a test changes a band, an area or an environment value and then looks at
// either overlay. The blur is compared with a slow reference on the same picture, and the motifs
// are drawn by calling their painter function directly.
QImage paintedImage(ImagePaintedItem& item) {
    QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

// What an overlay shows: each of its layers painted and laid over the ones below at its opacity.
QImage paintedImage(BeatDrivenItem& overlay) {
    QImage image(overlay.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (BeatLayer* layer : overlay.layers()) {
        // The opacity is set on the outer painter, so it fades the finished layer as a whole;
        // strokes that overlap inside a layer are combined first and do not show through each
        // other.
        painter.setOpacity(layer->opacity());
        QImage layerImage(overlay.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        layerImage.fill(Qt::transparent);
        QPainter layerPainter(&layerImage);
        layer->paintLayer(layerPainter);
        // Painting on the layer image has to be finished before the image serves as the source of
        // another draw.
        layerPainter.end();
        painter.drawImage(0, 0, layerImage);
    }
    return image;
}

// Any alpha above zero counts, so a result of 0 means a wholly blank picture, while a faint pixel
// weighs as much as an opaque one.
int visiblePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

// A border of one area over one route whose beat band `band` is at full level, below an item on
// which a test can install environment values.
struct PulseFixture {
    // Members are destroyed in reverse order: the environment first, then the overlays, then the
    // meter they point to, and this parent last. setParentItem sets only the visual parent, so the
    // parent does not delete the overlays, which are plain members.
    QQuickItem parent;
    RouteMeterModel meter;
    MusicPulseBorder border;
    BeatLightSpill spill;
    ViewEnvironment environment;

    explicit PulseFixture(std::size_t band) {
        // The casts give both pointers one type, without which the braced list could not be
        // deduced.
        for (QQuickItem* item : {static_cast<QQuickItem*>(&border), static_cast<QQuickItem*>(&spill)}) {
            item->setParentItem(&parent);
            item->setSize(QSizeF(200, 120));
        }
        // Ten bands, so `band` must be 0 to 9; the index below is not checked.
        std::vector<double> beat(10, 0.0);
        beat[band] = 1.0;
        meter.update(0.5, 0.5, beat);
        border.setMeters({&meter});
        spill.setMeters({&meter});
        // As the QML engine does once it has set an item's properties.
        for (QQmlParserStatus* status :
             {static_cast<QQmlParserStatus*>(&border), static_cast<QQmlParserStatus*>(&spill)}) {
            // Called through QQmlParserStatus, where both methods are public; QQuickItem overrides
            // them as protected.
            status->classBegin();
            status->componentComplete();
        }
    }

    // Installed on the parent alone, so the overlays have to find the values through their
    // ancestor. A test that does not call this runs with no environment installed.
    void installEnvironment() { ViewEnvironment::attachedTo(&parent, true)->install(&environment); }
};

// The blur as plainly written: three box passes each way, the edge pixels repeated, each channel's
// sum divided by the box's width.
void referenceBlur(QImage& image, int radius) {
    // Radius 12 gives a box of 6 and a window of 13 pixels. Radii 1 to 3 all give the smallest
    // box, 1, with a window of 3.
    const int box = std::max(1, radius / 2);
    const int window = 2 * box + 1;
    auto pass = [&](int count, int lines, auto pixelAt) {
        for (int line = 0; line < lines; ++line) {
            // The line is copied first because results are written in place; otherwise later
            // pixels would average ones already blurred.
            std::vector<QRgb> source(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) source[static_cast<std::size_t>(i)] = pixelAt(line, i);
            for (int i = 0; i < count; ++i) {
                std::array<int, 4> sum{};
                for (int j = i - box; j <= i + box; ++j) {
                    // With a box of 6, pixel 0 stands in for indices -6 to -1 as well as itself
                    // and is counted seven times.
                    const QRgb p = source[static_cast<std::size_t>(std::clamp(j, 0, count - 1))];
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    sum[3] += qAlpha(p);
                }
                // Integer division rounds down in every pass, so an exact match needs the same
                // rounding at each step, not just at the end.
                pixelAt(line, i) = qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(image.width(), image.height(),
             [&image](int y, int x) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; });
        // For columns the line number is x and the running index is y, so only the lambda's
        // parameters swap and the pass stays the same.
        pass(image.height(), image.width(),
             [&image](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; });
    }
}

// A halo-like picture: a bright rounded stroke near the edge, an empty middle, a lone dot.
QImage haloLikePicture() {
    // Width and height differ, so mixing up rows and columns would show in the comparison.
    QImage image(97, 61, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 240, 200, 230), 3));
    painter.drawRoundedRect(QRectF(2.5, 2.5, 92, 56), 9, 9);
    // The exact centre, with 48 pixels on either side and 30 above and below: a single point that
    // shows the shape of the blur by itself.
    painter.fillRect(QRect(48, 30, 1, 1), QColor(255, 255, 255));
    return image;
}

TEST(SoftBlur, MatchesThePlainBoxBlurPixelForPixel) {
    // Radius 200 makes a box of 100, wider than the whole picture, so every window runs past both
    // ends of its line.
    for (const int radius : {0, 1, 2, 5, 12, 40, 200}) {
        SCOPED_TRACE(radius);
        QImage blurred = haloLikePicture();
        QImage expected = blurred;
        softBlur(blurred, radius);
        // The reference would still use a box of 1 for radius 0, whereas softBlur must leave the
        // picture unchanged there.
        if (radius >= 1) referenceBlur(expected, radius);
        EXPECT_EQ(blurred, expected);
    }
}

TEST(MusicPulseBorder, DrawsItsRimAlongTheEdgeAndNothingInTheMiddle) {
    PulseFixture fixture(0);
    fixture.border.setAccent(Qt::red);
    ASSERT_TRUE(fixture.border.currentLook());
    const QImage image = paintedImage(fixture.border);
    // In a 200 by 120 item, (100, 0) is the middle of the top edge and (100, 60) the centre.
    EXPECT_GT(qAlpha(image.pixel(100, 0)), 150);
    EXPECT_GT(qRed(image.pixel(100, 0)), 150);
    EXPECT_EQ(qGreen(image.pixel(100, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(100, 60)), 0);
}

TEST(MusicPulseBorder, FollowsOnlyTheBandsOfItsArea) {
    PulseFixture fixture(4);
    EXPECT_FALSE(fixture.border.currentLook());  // the window follows band 0
    fixture.border.setArea(PulseArea::correctionLane);
    EXPECT_TRUE(fixture.border.currentLook());
    // Band 4 does not drive this area, so the border that was just lit must go blank again.
    fixture.border.setArea(PulseArea::toneDesk);
    EXPECT_EQ(visiblePixels(paintedImage(fixture.border)), 0);
}

TEST(MusicPulseBorder, ReducedDecorativeMotionSwitchesBothOverlaysOffAndBack) {
    PulseFixture fixture(0);
    fixture.installEnvironment();
    EXPECT_TRUE(fixture.border.currentLook());
    EXPECT_TRUE(fixture.spill.currentOpacity());
    fixture.environment.setReduceDecorativeMotion(true);
    EXPECT_TRUE(fixture.border.reduceDecorativeMotion());
    EXPECT_FALSE(fixture.border.currentLook());
    EXPECT_FALSE(fixture.spill.currentOpacity());
    EXPECT_EQ(visiblePixels(paintedImage(fixture.border)), 0);
    EXPECT_EQ(visiblePixels(paintedImage(fixture.spill)), 0);
    // No meter update follows, so the border has to light up again from the level the meter
    // already holds.
    fixture.environment.setReduceDecorativeMotion(false);
    EXPECT_TRUE(fixture.border.currentLook());
}

TEST(MusicPulseBorder, AMeterThatGoesAwayStopsDrivingTheBorder) {
    PulseFixture fixture(0);
    // Held by a raw pointer because the test itself deletes it while the spill still lists it.
    auto* extra = new RouteMeterModel();
    extra->update(0.5, 0.5, {0, 0, 0, 0, 0, 0, 1.0, 0, 0, 0});
    fixture.spill.setMeters({&fixture.meter, extra});
    EXPECT_EQ(fixture.spill.meters().size(), 2);
    delete extra;
    EXPECT_EQ(fixture.spill.meters().size(), 1);
    // The remaining meter is still listed but has no beat left, so the spill must go dark without
    // losing it.
    fixture.meter.reset();
    EXPECT_FALSE(fixture.spill.currentOpacity());
}

TEST(BeatLightSpill, LightsTheEdgesAndLeavesTheMiddleUntouched) {
    PulseFixture fixture(6);
    fixture.spill.setAccent(Qt::green);
    const QImage image = paintedImage(fixture.spill);
    EXPECT_EQ(qAlpha(image.pixel(100, 60)), 0);
    EXPECT_GT(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(image.pixel(199, 60)), 0);
}

TEST(HUDSurfaceBackground, AnAccentRimOnlyForAVisibleAccentStrongerWhileActive) {
    EXPECT_FALSE(HUDSurfaceBackground::accentRimOpacity(Qt::transparent, true));
    // An invalid QColor still reports full alpha, so a check of alpha alone would let it through.
    EXPECT_FALSE(HUDSurfaceBackground::accentRimOpacity(QColor(), true));
    EXPECT_EQ(HUDSurfaceBackground::accentRimOpacity(Qt::red, false), 0.45);
    EXPECT_EQ(HUDSurfaceBackground::accentRimOpacity(Qt::red, true), 0.65);
}

TEST(HUDPanelBackground, GlassIsPaintedSolidAndEveryPanelIsRoundedAtSixteen) {
    struct Case {
        const GenreTheme* theme;
        QColor centre;
    };
    // Glass: the solid base under black at 0.08 and the faint sheen; painted: the theme's own ground.
    const Case cases[] = {{&GenreTheme::flat(), QColor::fromRgbF(0.11f, 0.115f, 0.13f)},
                          {&GenreTheme::rock(), GenreTheme::rock().base()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme->id().toStdString());
        HUDPanelBackground panel;
        panel.setSize(QSizeF(2000, 1400));
        panel.setTheme(*c.theme);
        const QImage image = paintedImage(panel);
        // Both corner pixels lie outside the rounding and must stay empty, while the inside is
        // fully opaque.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(1999, 1399)), 0);
        const QColor centre = image.pixelColor(1000, 1100);
        EXPECT_EQ(centre.alpha(), 255);
        // A tolerance of 0.03 is just under 8 of 255 levels, which leaves room for the sheen.
        EXPECT_NEAR(centre.redF(), c.centre.redF(), 0.03);
        EXPECT_NEAR(centre.blueF(), c.centre.blueF(), 0.03);
    }
}

TEST(GenreMotifBackdrop, TakesNoClicks) {
    GenreMotifBackdrop backdrop;
    // An item that accepted buttons would receive presses meant for whatever lies beneath it.
    EXPECT_EQ(backdrop.acceptedMouseButtons(), Qt::NoButton);
    MusicPulseBorder border;
    EXPECT_EQ(border.acceptedMouseButtons(), Qt::NoButton);
}

TEST(GenreMotifBackdrop, DrawsNothingForNoneOrAnEmptySizeAndStaysFaint) {
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    // Walks the enum by number from 0, the motif that draws nothing, to pulseGrid; a value added
    // after pulseGrid would not be visited.
    for (int motif = 0; motif <= static_cast<int>(GenreMotif::pulseGrid); ++motif) {
        SCOPED_TRACE(motif);
        // One zero side is enough to make a size empty, hence the 300 by 0 case.
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(300, 0), QSizeF(300, 200)}) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paintGenreMotif(painter, static_cast<GenreMotif>(motif), size);
            painter.end();
            const int visible = visiblePixels(image);
            if (motif == 0 || size.isEmpty()) {
                EXPECT_EQ(visible, 0);
                continue;
            }
            EXPECT_GT(visible, 100);
            // Three shapes stacked at 0.32 cover 1 - 0.68 * 0.68 * 0.68, about 0.686, which is
            // alpha 175 and still under the limit of 180.
            int strongest = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
            }
            // No shape is drawn above 0.32, so even the turntable's stacked platter, label and
            // spindle stay a watermark rather than an opaque drawing.
            EXPECT_LT(strongest, 180);
        }
    }
}

}  // namespace
}  // namespace sorvane
