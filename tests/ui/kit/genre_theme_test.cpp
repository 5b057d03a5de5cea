// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/genre_theme.h"

#include <gtest/gtest.h>

#include <set>

#include "ui/kit/kit.h"

namespace sorvane {
namespace {

// Checks the genre themes against a table of expected values, and the ways to reach one: from a
// preset, from a theme id and from the texts QML passes to Kit. The same themes are then compared
// for colours, glows, equality and the accent used for the beat. Whatever cannot be matched must
// end at the flat theme, so a lookup always has something to draw. rgb() builds the expected
// colours from fractions, which lets them be compared with the themes' colours directly.
QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

TEST(GenreTheme, EachPresetMatchesItsThemeWithItsIdMotifAndGlows) {
    struct Case {
        GenrePreset preset;
        const char* id;
        GenreMotif motif;
        int glows;
    };
    // A new preset needs a row here, and the number of distinct ids checked after the loop has to
    // grow with it.
    const Case cases[] = {{GenrePreset::flat, "flat", GenreMotif::none, 0},
                          {GenrePreset::reference, "reference", GenreMotif::calibration, 2},
                          {GenrePreset::edm, "edm", GenreMotif::beams, 3},
                          {GenrePreset::hipHop, "hiphop", GenreMotif::vinyl, 3},
                          {GenrePreset::rock, "rock", GenreMotif::skulls, 2},
                          {GenrePreset::pop, "pop", GenreMotif::discs, 4},
                          {GenrePreset::vocal, "vocal", GenreMotif::ripples, 3},
                          {GenrePreset::acoustic, "acoustic", GenreMotif::grain, 3},
                          {GenrePreset::classical, "classical", GenreMotif::staves, 3},
                          {GenrePreset::trap, "trap", GenreMotif::pulseGrid, 3}};
    std::set<QString> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GenreTheme& theme = GenreTheme::matching(c.preset);
        EXPECT_EQ(theme.id(), QLatin1String(c.id));
        EXPECT_EQ(theme.motif(), c.motif);
        EXPECT_EQ(theme.glows().size(), c.glows);
        // Flat is the one theme of the table that is glass, which is also why its beat accent is
        // tested apart from the others.
        EXPECT_EQ(theme.isGlass(), c.preset == GenrePreset::flat);
        EXPECT_TRUE(theme.hasAccentRim());
        // Looking the theme up by its own id must lead back to an equal theme.
        EXPECT_EQ(GenreTheme::withId(QLatin1String(c.id)), theme);
        ids.insert(theme.id());
    }
    // A set drops duplicates, so two themes sharing an id would leave fewer than ten.
    EXPECT_EQ(ids.size(), 10u);
}

TEST(GenreTheme, NoPresetAndUnknownTextsGiveFlat) {
    EXPECT_EQ(GenreTheme::matching(std::nullopt), GenreTheme::flat());
    EXPECT_EQ(GenreTheme::matching(GenrePreset::flat), GenreTheme::flat());
    // A default-constructed theme is the flat one, so a value nobody has set yet still compares
    // equal to it.
    EXPECT_EQ(GenreTheme(), GenreTheme::flat());
    // The hip-hop theme's id is "hiphop" while the preset's stored text is "hipHop"; neither is the other.
    EXPECT_EQ(Kit::theme(QStringLiteral("hipHop")), GenreTheme::flat());
    EXPECT_EQ(Kit::matchingTheme(QStringLiteral("hiphop")), GenreTheme::flat());
    EXPECT_EQ(Kit::matchingTheme(QStringLiteral("hipHop")), GenreTheme::hipHop());
    EXPECT_EQ(Kit::matchingTheme(QString()), GenreTheme::flat());
}

TEST(GenreTheme, ColoursFollowTheTable) {
    // Only the alpha is checked: a fully transparent base shows nothing, whatever its red, green
    // and blue are.
    EXPECT_EQ(GenreTheme::flat().base().alpha(), 0);
    EXPECT_EQ(GenreTheme::flat().accent(), rgb(0.8, 0.83, 0.88));
    EXPECT_EQ(GenreTheme::trap().base(), rgb(0.034, 0.018, 0.058));
    EXPECT_EQ(GenreTheme::trap().accent(), rgb(0.72, 1.0, 0.18));
    const GenreThemeGlow& popLast = GenreTheme::pop().glows().back();
    // QColor keeps each channel in 16 bits, so 0.2 comes back slightly rounded and needs a
    // tolerance.
    EXPECT_NEAR(popLast.color.alphaF(), 0.2, 1e-4);
    EXPECT_EQ(popLast.center, QPointF(0.92, 0.92));
    EXPECT_EQ(popLast.radius, 580);
    const GenreThemeGlow& classicalFirst = GenreTheme::classical().glows().front();
    EXPECT_NEAR(classicalFirst.color.blueF(), 1.0, 1e-4);
    EXPECT_NEAR(classicalFirst.color.alphaF(), 0.42, 1e-4);
    EXPECT_EQ(classicalFirst.radius, 690);
}

TEST(GenreTheme, ThemesDifferingInOneGlowRadiusAreUnequal) {
    const GenreTheme& rock = GenreTheme::rock();
    QList<GenreThemeGlow> glows = rock.glows();
    // Writing to the copied list detaches it, so rock itself keeps its radius. Index 1 exists
    // because rock has two glows.
    glows[1].radius += 1;
    const GenreTheme changed(rock.id(), rock.isGlass(), rock.base(), glows, rock.motif(), rock.accent());
    EXPECT_NE(changed, rock);
    // The counterpart: rebuilt from unchanged parts the theme equals rock, so the inequality above
    // comes from the radius alone.
    const GenreTheme same(rock.id(), rock.isGlass(), rock.base(), rock.glows(), rock.motif(), rock.accent());
    EXPECT_EQ(same, rock);
}

TEST(GenreTheme, BeatAccentIsWhiteOnGlassDeepRedForRockElseTheAccent) {
    EXPECT_EQ(GenreTheme::flat().beatAccent(), QColor(Qt::white));
    EXPECT_EQ(GenreTheme::rock().beatAccent(), rgb(0.78, 0.05, 0.06));
    for (const GenrePreset preset : allGenrePresets) {
        // These two have beat accents of their own, checked above; every other preset must use its
        // plain accent.
        if (preset == GenrePreset::flat || preset == GenrePreset::rock) continue;
        const GenreTheme& theme = GenreTheme::matching(preset);
        SCOPED_TRACE(theme.id().toStdString());
        EXPECT_EQ(theme.beatAccent(), theme.accent());
    }
}

}  // namespace
}  // namespace sorvane
