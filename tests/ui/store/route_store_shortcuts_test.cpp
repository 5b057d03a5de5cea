// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "route_store_fixture.h"

namespace sorvane::testing {
namespace {

// Checks the spoken shortcuts that reshape bands or nudge the loudness of a route, both by the
// sentence they return and by the gains and trim they leave behind. SetUp() builds one store with
// one route, and the tests call the shortcuts on it and read the result through band() and trim().
// The last test installs a translator that marks the sentences passing through it, to show which
// parts of an answer can be translated.
class RouteStoreShortcutsTest : public RouteStoreFixture {
protected:
    void SetUp() override {
        addApp("org.example.Player");
        store = makeStore();
        id = addRouteFor(*store, "org.example.Player");
    }

    // Reads the record anew on each call, so the value is the one left by the latest shortcut. The
    // route must exist and the index must be within the bands.
    double band(int index) const { return store->route(id)->customEQBands[static_cast<std::size_t>(index)].gainDb; }
    double trim() const { return store->route(id)->outputTrimDb; }

    // Members of this class are destroyed before those of the base fixture, so the store goes
    // before the fixture state it was built on.
    std::unique_ptr<RouteStore> store;
    support::Uuid id;
};

// Each row starts from a flat route with the given bass and trim, runs one shortcut and checks the
// answer, the bands and the trim it leaves.
TEST_F(RouteStoreShortcutsTest, AnswersAndChangesEndToEnd) {
    struct Row {
        const char* name;
        double bassDb;
        double trimDb;
        std::function<QString(RouteStore&, const support::Uuid&)> shortcut;
        QString answer;
        double bassAfter;
        double balanceAfter;
        double trimAfter;
    };
    // The changes map a band index to a gain in dB. They are captured by copy because the returned
    // function runs later, in the loop, when the parameter is gone.
    const auto shape = [](std::map<int, double> changes) {
        return [changes](RouteStore& s, const support::Uuid& route) { return s.shortcutShapeBands(route, changes); };
    };
    const auto loudness = [](bool up) {
        return [up](RouteStore& s, const support::Uuid& route) { return s.shortcutAdjustLoudness(route, up); };
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the first row bass at 11 dB plus 3 would be 14, so it stops at 12 and the missing 2 dB
    // come off the trim. In the second a request of +1 is raised to +2 and band 4 gives way by 1.
    // In the fifth a single NaN refuses the whole request, including the valid change to band 1.
    // The loudness rows stop at the trim limits of +6 and -12 dB.
    const Row rows[] = {
        {"a maxed bass lowers the level", 11, 0, shape({{1, 3}}),
         "Done: bass (62 Hz) +3 — band was maxed, so the level drops -2 dB to keep the boost honest", 12, 0, -2},
        {"a small change takes the smallest step", 0, 0, shape({{1, 1}}),
         "Done: bass (62 Hz) +2, balance stick -1 as counterweight", 2, -1, 0},
        {"a broad lift pulls the balance band down", 0, 0, shape({{0, 3}, {1, 3}, {2, 3}}),
         "Done: sub-bass (31 Hz) +3, bass (62 Hz) +3, upper bass (125 Hz) +3, balance stick -5 as counterweight", 3, -5,
         0},
        {"a zero change is nothing to change", 0, 0, shape({{1, 0}}), "Nothing to change — give me at least one band.",
         0, 0, 0},
        {"a number that is not finite is refused", 0, 0, shape({{1, 3}, {2, nan}}),
         "Nothing to change — give me at least one band.", 0, 0, 0},
        {"louder from +5", 0, 5, loudness(true), "Easing the level up.", 0, 0, 6},
        {"louder at +6", 0, 6, loudness(true),
         "Trim is already generous at +6 dB — going higher would eat all the headroom.", 0, 0, 6},
        {"quieter from -11", 0, -11, loudness(false), "Easing the level down.", 0, 0, -12},
        {"quieter at the floor", 0, -12, loudness(false), "Trim is already at its floor.", 0, 0, -12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one route, so all ten bands and the trim are set again first. Otherwise
        // band 4 would still hold the counterweight of an earlier row.
        for (int index = 0; index < 10; ++index) store->requestBandGain(index == 1 ? row.bassDb : 0, index, id, false);
        store->requestTrim(row.trimDb, id);
        EXPECT_EQ(row.shortcut(*store, id), row.answer);
        EXPECT_EQ(band(1), row.bassAfter);
        // Band 4 is the one the answers call the balance stick.
        EXPECT_EQ(band(4), row.balanceAfter);
        EXPECT_EQ(trim(), row.trimAfter);
    }
}

// The shortcut that asks lights the activity light with its own text; the answer never does.
TEST_F(RouteStoreShortcutsTest, TheAnswersLeaveTheActivityLightAlone) {
    const auto gone = support::Uuid::random();
    EXPECT_EQ(store->shortcutShapeBands(gone, {{1, 3}}), "That route doesn't exist anymore.");
    EXPECT_EQ(store->shortcutAdjustLoudness(gone, true), "That route doesn't exist anymore.");
    // Two requests that succeed and one that is refused follow, so the pulse count and label below
    // cover answers of each kind.
    store->shortcutAdjustLoudness(id, true);
    store->shortcutShapeBands(id, {{1, 3}});
    store->shortcutShapeBands(id, {{1, std::numeric_limits<double>::infinity()}});
    EXPECT_EQ(store->shortcutPulseCount(), 0);
    EXPECT_EQ(store->shortcutActivityLabel(), QString());
}

TEST_F(RouteStoreShortcutsTest, WithAITuneOnTheBandsBecomeTweaksAndTheLevelStays) {
    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    const double recommended = store->aiTune().aiRecommendations(id)[1].gainDb;
    const double before = band(1);
    const QString answer = store->shortcutShapeBands(id, {{1, 30}});
    EXPECT_TRUE(answer.contains("kept inside AI Tune's window")) << answer.toStdString();
    // The request of +30 dB is cut to 4 dB above the present gain, then rounded to whole dB and
    // kept within ±12. A band at 2.3 dB would end at 6.
    const double target = std::clamp(std::round(before + 4), -12.0, 12.0);
    EXPECT_EQ(band(1), target);
    // The tweak is stored relative to the recommendation, so recommendation plus tweak gives the
    // gain of the band.
    EXPECT_EQ(store->route(id)->aiTuneTweaksDb[1], target - recommended);
    // Unlike a boost beyond the maximum without AI Tune, the cut request takes nothing from the
    // trim.
    EXPECT_EQ(trim(), 0);
}

// Translates the shortcut sentences by marking them, so a test sees which ones went through it.
class MarkingTranslator : public QTranslator {
public:
    // A QTranslator with no loaded file counts as empty, and installTranslator() returns false for
    // an empty one, which would end the test at its first assertion.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null string means that this translator has no translation, so Qt falls back to the
        // source text for other contexts.
        if (QByteArrayView(context) != "ShortcutShaping") return {};
        return QStringLiteral("«%1»").arg(QString::fromUtf8(source));
    }
};

TEST_F(RouteStoreShortcutsTest, AnswersAreSpokenInTheLanguageOfTheInstalledTranslation) {
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    struct Row {
        const char* name;
        std::function<QString()> shortcut;
        QString answer;
    };
    // The functions run in the loop, in this order and on the same route. In the band row the
    // marks are nested because the counterweight phrase is translated by itself and then inserted
    // into the translated sentence. The trim row first raises the trim to +6 dB so that going
    // louder is refused.
    const Row rows[] = {
        {"a route that is gone", [&] { return store->shortcutAdjustLoudness(support::Uuid::random(), true); },
         "«That route doesn't exist anymore.»"},
        {"a refused number",
         [&] {
             return store->shortcutShapeBands(id, {{1, std::numeric_limits<double>::quiet_NaN()}});
         },
         "«Nothing to change — give me at least one band.»"},
        {"band moves",
         [&] {
             return store->shortcutShapeBands(id, {{1, 1}});
         },
         "«Done: bass (62 Hz) +2, «balance stick -1 as counterweight»»"},
        {"the trim at its top",
         [&] {
             store->requestTrim(6, id);
             return store->shortcutAdjustLoudness(id, true);
         },
         "«Trim is already generous at +6 dB — going higher would eat all the headroom.»"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.shortcut(), row.answer);
    }
    // The translator is installed for the whole application, so it is taken out again to leave
    // later tests with the plain sentences.
    QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace sorvane::testing
