// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPainter>
#include <QQmlParserStatus>
#include <QQuickWindow>

#include <algorithm>

#include "ui/kit/beat_light_spill.h"
#include "ui/kit/music_pulse_border.h"
#include "ui/store/route_meter_model.h"

namespace sorvane {
namespace {

// The window's border and light spill on a shown window, over one route whose band 0 drives the
// brightness and band 1 the halo's width.
struct ShownOverlays {
    QQuickWindow window;
    RouteMeterModel meter;
    MusicPulseBorder border;
    BeatLightSpill spill;

    explicit ShownOverlays(QSize size = QSize(200, 120)) {
        window.resize(size);
        window.setColor(Qt::black);
        setBeat(1.0, 1.0);
        for (BeatDrivenItem* overlay : overlays()) {
            overlay->setParentItem(window.contentItem());
            overlay->setSize(size);
            overlay->setAccent(Qt::red);
            overlay->setMeters({&meter});
            static_cast<QQmlParserStatus*>(overlay)->classBegin();
            static_cast<QQmlParserStatus*>(overlay)->componentComplete();
        }
        window.show();
    }

    std::vector<BeatDrivenItem*> overlays() { return {&border, &spill}; }

    void setBeat(double brightness, double width) {
        std::vector<double> beat(10, 0.0);
        beat[0] = brightness;
        beat[1] = width;
        meter.update(0.5, 0.5, beat);
    }

    QImage render() { return window.grabWindow(); }

    void setQuietAreas(const QVariantList& areas) {
        for (BeatDrivenItem* overlay : overlays()) overlay->setQuietAreas(areas);
    }

    // What the window should show: every layer painted whole over black at its opacity, the
    // border's below the spill's.
    QImage composedByHand() {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        for (BeatDrivenItem* overlay : overlays()) {
            for (BeatLayer* layer : overlay->layers()) {
                if (!layer->isVisible()) continue;
                QImage layerImage(image.size(), QImage::Format_ARGB32_Premultiplied);
                layerImage.fill(Qt::transparent);
                QPainter layerPainter(&layerImage);
                layer->paintLayer(layerPainter);
                layerPainter.end();
                painter.setOpacity(layer->opacity());
                painter.drawImage(0, 0, layerImage);
            }
        }
        return image;
    }

    BeatLayer& narrowHalo() { return *border.layers().at(0); }
    BeatLayer& wideHalo() { return *border.layers().at(1); }
    BeatLayer& rim() { return *border.layers().at(2); }
    BeatLayer& light() { return *spill.layers().at(0); }
};

TEST(BeatOverlayCost, TheBeatOnlyMovesLayerOpacitiesAndTheHalosCrossFadeWithTheSpan) {
    ShownOverlays shown;
    shown.render();
    for (BeatLayer* layer : {&shown.narrowHalo(), &shown.wideHalo(), &shown.rim(), &shown.light()})
        ASSERT_EQ(layer->paintCount(), 1);
    struct Step {
        const char* name;
        double brightness;
        double width;
        // The share of the halo's strength the wide halo carries: 0 at the narrowest span (20 points),
        // 1 at the widest (80), the span's place between them otherwise.
        double wideShare;
    };
    const Step steps[] = {{"full width", 0.6, 1.0, 1.0},
                          {"the span steps down to 76", 0.6, 0.9, 56.0 / 60},
                          {"the width moves inside its step", 0.6, 0.91, 56.0 / 60},
                          {"brightness drops", 0.3, 0.91, 56.0 / 60},
                          {"the narrowest span", 0.6, 0.05, 0.0},
                          {"silence", 0.0, 0.0, 0.0},
                          {"back to full width", 1.0, 1.0, 1.0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        shown.setBeat(step.brightness, step.width);
        shown.render();
        for (BeatLayer* layer : {&shown.narrowHalo(), &shown.wideHalo(), &shown.rim(), &shown.light()})
            EXPECT_EQ(layer->paintCount(), 1);
        const auto look = shown.border.currentLook();
        const double strength = look && look->halo ? look->halo->strength : 0.0;
        EXPECT_DOUBLE_EQ(shown.rim().opacity(), look ? look->rimOpacity : 0.0);
        EXPECT_NEAR(shown.wideHalo().opacity(), strength * step.wideShare, 1e-9);
        EXPECT_NEAR(shown.narrowHalo().opacity(), strength * (1 - step.wideShare), 1e-9);
        EXPECT_DOUBLE_EQ(shown.light().opacity(), shown.spill.currentOpacity().value_or(0.0));
    }
}

double coveredArea(const BeatLayer& layer) {
    double area = 0;
    for (const QRectF& piece : layer.pieceAreas()) area += piece.width() * piece.height();
    return area;
}

// The largest difference of a colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// A beat re-composites what a layer's pieces cover: they cover the band within the layer's reach of
// the edges (the spill's is the whole window, the widest halo's 152 points, the rim's 2 and its
// corners) less the whole pixels of the areas that carry text; the rim runs through those areas.
TEST(BeatOverlayCost, TheLayersCoverOnlyWhereTheirLightCanShow) {
    struct Case {
        const char* name;
        QVariantList quietAreas;
        double light;
        double halo;
    };
    const double whole = 600 * 400;
    const Case cases[] = {
        {"no text", {}, whole, whole - 296 * 96},
        // A top bar, a route column and a card that stops 40 points short of the right edge: the
        // gap of 10 between column and card, and the strip at the right edge. The halo's band
        // leaves out the middle, x 152…448 and y 152…248.
        {"the desk",
         {QRectF(0, 0, 600, 40), QRectF(0, 0, 150, 400), QRectF(160, 0, 400, 400)},
         10 * 360 + 40 * 360,
         2 * 360 + 8 * (360 - 96) + 40 * 360},
        {"a card's text inside its rim", {QRectF(6, 6, 588, 388)}, whole - 588 * 388, whole - 588 * 388},
        // Pixels the text area covers only in part stay in the pieces.
        {"half a pixel short", {QRectF(0.5, 0.5, 599, 399)}, whole - 598 * 398, whole - 598 * 398},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownOverlays shown(QSize(600, 400));
        shown.setQuietAreas(c.quietAreas);
        EXPECT_DOUBLE_EQ(coveredArea(shown.light()), c.light);
        EXPECT_DOUBLE_EQ(coveredArea(shown.wideHalo()), c.halo);
        EXPECT_DOUBLE_EQ(coveredArea(shown.narrowHalo()), c.halo);
        // The rim's band is 2 points wide, and 18 at the corners, where its arcs (radius 16) run.
        EXPECT_DOUBLE_EQ(coveredArea(shown.rim()), whole - 596 * 396 + 4 * 16 * 16);
    }
}

TEST(BeatOverlayCost, ThePiecesShowAllTheLightTheWholeLayersWould) {
    ShownOverlays shown(QSize(600, 400));
    shown.setQuietAreas({QRectF(0, 0, 600, 40), QRectF(0, 0, 150, 400), QRectF(160, 0, 400, 400)});
    for (const double beat : {1.0, 0.6}) {
        SCOPED_TRACE(beat);
        shown.setBeat(beat, beat);
        const QImage shownImage = shown.render().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_LE(largestDifference(shownImage, shown.composedByHand()), 1);
        EXPECT_GT(qRed(shownImage.pixel(590, 300)), 0);
        EXPECT_GT(qRed(shownImage.pixel(0, 200)), 0);
    }
}

TEST(BeatOverlayCost, TheOpacitiesAloneBrightenTheWindowWithTheBeat) {
    ShownOverlays shown;
    const int loud = qRed(shown.render().pixel(100, 0));
    shown.setBeat(0.5, 1.0);
    const int softer = qRed(shown.render().pixel(100, 0));
    shown.setBeat(0.0, 0.0);
    const QImage silent = shown.render();
    EXPECT_GT(loud, softer);
    EXPECT_GT(softer, 0);
    EXPECT_EQ(silent.pixel(100, 0), qRgb(0, 0, 0));
    EXPECT_EQ(silent.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(BeatOverlayCost, AHiddenOverlayIgnoresTheBeatAndCatchesUpWhenShown) {
    ShownOverlays shown;
    shown.render();
    const double rimBefore = shown.rim().opacity();
    const double lightBefore = shown.light().opacity();
    for (BeatDrivenItem* overlay : shown.overlays()) overlay->setVisible(false);
    shown.setBeat(0.3, 0.5);
    shown.render();
    EXPECT_DOUBLE_EQ(shown.rim().opacity(), rimBefore);
    EXPECT_DOUBLE_EQ(shown.light().opacity(), lightBefore);
    EXPECT_EQ(shown.wideHalo().paintCount(), 1);
    for (BeatDrivenItem* overlay : shown.overlays()) overlay->setVisible(true);
    EXPECT_DOUBLE_EQ(shown.rim().opacity(), shown.border.currentLook()->rimOpacity);
    EXPECT_DOUBLE_EQ(shown.light().opacity(), *shown.spill.currentOpacity());
}

// The window starts with its overlays hidden until a route is live: nothing is painted for them
// before they first show, and then each layer once, with all its light.
TEST(BeatOverlayCost, AnOverlayHiddenFromTheStartIsPaintedWhenItFirstShows) {
    ShownOverlays shown;
    for (BeatDrivenItem* overlay : shown.overlays()) overlay->setVisible(false);
    shown.render();
    for (BeatLayer* layer : {&shown.narrowHalo(), &shown.wideHalo(), &shown.rim(), &shown.light()})
        EXPECT_EQ(layer->paintCount(), 0);
    for (BeatDrivenItem* overlay : shown.overlays()) overlay->setVisible(true);
    const QImage shownImage = shown.render().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (BeatLayer* layer : {&shown.narrowHalo(), &shown.wideHalo(), &shown.rim(), &shown.light()})
        EXPECT_EQ(layer->paintCount(), 1);
    EXPECT_LE(largestDifference(shownImage, shown.composedByHand()), 1);
    EXPECT_GT(qRed(shownImage.pixel(100, 0)), 0);
}

TEST(BeatOverlayCost, AnAccentOrCornerChangeRepaintsTheLayersItShapes) {
    ShownOverlays shown;
    shown.render();
    shown.border.setCornerRadius(8);
    shown.render();
    EXPECT_EQ(shown.wideHalo().paintCount(), 2);
    EXPECT_EQ(shown.rim().paintCount(), 2);
    EXPECT_EQ(shown.light().paintCount(), 1);
    for (BeatDrivenItem* overlay : shown.overlays()) overlay->setAccent(Qt::green);
    const QImage green = shown.render();
    EXPECT_EQ(shown.wideHalo().paintCount(), 3);
    EXPECT_EQ(shown.rim().paintCount(), 3);
    EXPECT_EQ(shown.light().paintCount(), 2);
    EXPECT_EQ(qRed(green.pixel(100, 0)), 0);
    EXPECT_GT(qGreen(green.pixel(100, 0)), 100);
}

}  // namespace
}  // namespace sorvane
