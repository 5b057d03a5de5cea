#include <gtest/gtest.h>

#include <QQmlParserStatus>
#include <QQuickWindow>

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

    ShownOverlays() {
        window.resize(200, 120);
        window.setColor(Qt::black);
        setBeat(1.0, 1.0);
        for (BeatDrivenItem* overlay : overlays()) {
            overlay->setParentItem(window.contentItem());
            overlay->setSize(QSizeF(200, 120));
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
