// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/shortcut_shaping.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using ShortcutShaping::BandChange;
using Kind = ShortcutShaping::BandChange::Kind;

// Stands for a reading that is not a number, both as a requested band change and as a trim.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Starts from ten flat bands and overrides those named. The index is not checked, so keys must lie
// between 0 and 9. The default peak of 0.5 leaves room to raise the level, and an empty peak
// stands for a route without a running chain.
ShortcutShaping::RouteState routeWith(std::map<int, double> gains, double trim = 0.0, bool aiTuneOn = false,
                                      std::optional<double> peak = 0.5) {
    ShortcutShaping::RouteState state{std::vector<double>(10, 0.0), trim, aiTuneOn, peak};
    for (auto [band, gain] : gains) state.bandGainsDb[static_cast<std::size_t>(band)] = gain;
    return state;
}

// A request passes through several steps: its size is held between 2 and 4 dB, the target is
// rounded and limited to ±12, and what the band could not take is moved to the trim. A net lift is
// offset in band 4 unless that band was itself requested. The table checks the planned changes,
// the new trim and the spoken answer together, because each can go wrong alone.
TEST(ShortcutShaping, BandRequestsStepRoundBalanceAndMoveTheLevel) {
    struct Case {
        const char* label;
        ShortcutShaping::RouteState route;
        std::map<int, double> changes;
        std::vector<BandChange> bandChanges;
        std::optional<double> trim;
        std::string answer;
    };
    // For the maxed boost, 11 + 3 is 14, so the band stops at 12 and the missing 2 dB come off the
    // trim: 0 becomes -2. For the floored cut, -11 - 4 is -15, 3 dB beyond the floor, but the trim
    // can rise only from 5 to 6, and the answer names that 1 dB. Three lifts of 3 make 9, half of
    // which is 4.5 and rounds to a counterweight of 5. With AI Tune on, the value 14 is kept
    // beyond 12, with neither trim nor counterweight.
    const Case cases[] = {
        {"a small lift is at least 2 dB",
         routeWith({}),
         {{3, 1.0}},
         {{Kind::handSet, 3, 2.0}, {Kind::counterweight, 4, -1.0}},
         std::nullopt,
         "Done: low mids (250 Hz) +2, balance stick -1 as counterweight"},
        {"a big cut is at most 4 dB",
         routeWith({}),
         {{9, -9.0}},
         {{Kind::handSet, 9, -4.0}},
         std::nullopt,
         "Done: air (16 kHz) -4"},
        {"half a step rounds the target away from zero",
         routeWith({{5, 0.0}}),
         {{5, 2.5}},
         {{Kind::handSet, 5, 3.0}, {Kind::counterweight, 4, -2.0}},
         std::nullopt,
         "Done: upper mids (1 kHz) +2, balance stick -2 as counterweight"},
        {"a maxed boost lowers the level",
         routeWith({{1, 11.0}}),
         {{1, 3.0}},
         {{Kind::handSet, 1, 12.0}},
         -2.0,
         "Done: bass (62 Hz) +3 — band was maxed, so the level drops -2 dB to keep the boost honest"},
        {"a floored cut raises the level",
         routeWith({{0, -11.0}}, 5.0),
         {{0, -4.0}},
         {{Kind::handSet, 0, -12.0}},
         6.0,
         "Done: sub-bass (31 Hz) -4 — band hit its floor, so the level comes up +1 dB to land the cut"},
        {"a floored cut at the loudness ceiling",
         routeWith({{0, -11.0}}, 0.0, false, 0.98),
         {{0, -3.0}},
         {{Kind::handSet, 0, -12.0}},
         std::nullopt,
         "Done: sub-bass (31 Hz) -3 — wanted to lift the level to finish the cut, but it's already at the loudness "
         "ceiling"},
        {"the trim is already at its floor",
         routeWith({{1, 11.0}}, -12.0),
         {{1, 3.0}},
         {{Kind::handSet, 1, 12.0}},
         std::nullopt,
         "Done: bass (62 Hz) +3"},
        {"three lifts pull the balance band down by half",
         routeWith({}),
         {{0, 3.0}, {1, 3.0}, {2, 3.0}},
         {{Kind::handSet, 0, 3.0}, {Kind::handSet, 1, 3.0}, {Kind::handSet, 2, 3.0}, {Kind::counterweight, 4, -5.0}},
         std::nullopt,
         "Done: sub-bass (31 Hz) +3, bass (62 Hz) +3, upper bass (125 Hz) +3, balance stick -5 as counterweight"},
        {"no counterweight when the balance band is named",
         routeWith({}),
         {{0, 3.0}, {1, 3.0}, {4, 3.0}},
         {{Kind::handSet, 0, 3.0}, {Kind::handSet, 1, 3.0}, {Kind::handSet, 4, 3.0}},
         std::nullopt,
         "Done: sub-bass (31 Hz) +3, bass (62 Hz) +3, mids (500 Hz) +3"},
        {"no counterweight for a net change of zero",
         routeWith({}),
         {{0, 4.0}, {9, -4.0}},
         {{Kind::handSet, 0, 4.0}, {Kind::handSet, 9, -4.0}},
         std::nullopt,
         "Done: sub-bass (31 Hz) +4, air (16 kHz) -4"},
        {"the balance band cannot go below its floor",
         routeWith({{4, -12.0}}),
         {{0, 3.0}},
         {{Kind::handSet, 0, 3.0}},
         std::nullopt,
         "Done: sub-bass (31 Hz) +3"},
        {"AI Tune keeps the change as a tweak",
         routeWith({{1, 11.0}}, 0.0, true),
         {{1, 3.0}, {2, 3.0}},
         {{Kind::aiTweak, 1, 14.0}, {Kind::aiTweak, 2, 3.0}},
         std::nullopt,
         "Done: bass (62 Hz) +3, upper bass (125 Hz) +3 — kept inside AI Tune's window"},
        {"zero, unknown bands and non-numbers change nothing",
         routeWith({}),
         {{-1, 3.0}, {0, 0.0}, {1, nan}, {2, std::numeric_limits<double>::infinity()}, {10, 3.0}},
         {},
         std::nullopt,
         "Nothing to change — give me at least one band."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ShortcutShaping::Plan plan = ShortcutShaping::shapeBands(c.route, c.changes);
        // The order counts in this comparison: requested bands come in rising order, with the
        // counterweight after them.
        EXPECT_EQ(plan.bandChanges, c.bandChanges);
        // An empty trim means that it is left alone, which differs from a plan to set it to 0.
        EXPECT_EQ(plan.trimDb, c.trim);
        EXPECT_EQ(plan.answer, c.answer);
    }
}

// The trim moves in steps of 2 dB between -12 and +6, and a step that would overshoot is
// shortened. Where no step is possible the plan has no trim, and the answer has to say which limit
// was met.
TEST(ShortcutShaping, LoudnessStepsTheTrimWithinItsRangeAndNamesTheLimit) {
    struct Case {
        const char* label;
        bool up;
        double trim;
        std::optional<double> peak;
        std::optional<double> newTrim;
        std::string answer;
    };
    const std::string ceiling =
        "It's already at the loudness ceiling — turning up further would only squash the sound. Try lowering another "
        "app instead.";
    // From 5 the step up ends at 6, not 7. A peak of 0.98 blocks going up even at a trim of -6,
    // while going down works at 0.99 because less level cannot reach the ceiling. At 7.9 the
    // answer names +7, so the number is cut and not rounded. A trim that is not a number is
    // refused in both directions, so NaN never gets into a plan.
    const Case cases[] = {
        {"up to the top", true, 5.0, 0.5, 6.0, "Easing the level up."},
        {"up at the top", true, 6.0, 0.5, std::nullopt,
         "Trim is already generous at +6 dB — going higher would eat all the headroom."},
        {"up past the top names the whole dB", true, 7.9, std::nullopt, std::nullopt,
         "Trim is already generous at +7 dB — going higher would eat all the headroom."},
        {"up without a chain", true, 0.0, std::nullopt, 2.0, "Easing the level up."},
        {"up at the loudness ceiling", true, -6.0, 0.98, std::nullopt, ceiling},
        {"down to the floor", false, -11.0, 0.99, -12.0, "Easing the level down."},
        {"down at the floor", false, -12.0, 0.5, std::nullopt, "Trim is already at its floor."},
        {"up from a trim that is not a number", true, nan, 0.5, std::nullopt, ceiling},
        {"down from a trim that is not a number", false, nan, 0.5, std::nullopt, "Trim is already at its floor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto plan = ShortcutShaping::adjustLoudness(routeWith({}, c.trim, false, c.peak), c.up);
        // Loudness requests must leave the equaliser bands untouched.
        EXPECT_TRUE(plan.bandChanges.empty());
        EXPECT_EQ(plan.trimDb, c.newTrim);
        EXPECT_EQ(plan.answer, c.answer);
    }
}

// Every sentence goes through the translator with "%1" in place of its number, and the number is
// filled into the translation, wherever the translation puts it.
TEST(ShortcutShaping, EverySentenceIsSpokenThroughTheTranslator) {
    std::vector<std::string> asked;
    // Records what it is asked and marks its result, so the answer shows which parts went through
    // it. The German sentence puts the number's place inside brackets, while the others are
    // wrapped whole with their "%1" still in them.
    const ShortcutShaping::Translator translate = [&](const std::string& english) {
        asked.push_back(english);
        if (english == ShortcutShaping::sentences::done) return std::string("Fertig (%1)");
        return "<" + english + ">";
    };
    namespace sentences = ShortcutShaping::sentences;
    // Lists the sentences as they look before any number is filled in. A sentence added to the
    // shaping code has to be added here too once a case reaches it.
    const std::set<std::string> templates{ShortcutShaping::nothingToChangeAnswer,
                                          sentences::done,
                                          sentences::counterweight,
                                          sentences::keptInsideAITune,
                                          sentences::liftBlockedAtCeiling,
                                          sentences::levelComesUp,
                                          sentences::levelDrops,
                                          sentences::ceilingRefusal,
                                          sentences::trimGenerous,
                                          sentences::easingUp,
                                          sentences::easingDown,
                                          sentences::trimAtFloor};
    // The plan is a function rather than a finished result, so the translator is called while its
    // own row is being checked and not while the table is built.
    struct Case {
        const char* label;
        std::function<ShortcutShaping::Plan()> plan;
        std::string answer;
    };
    // Band names such as "low mids (250 Hz)" appear without angle brackets: they are inserted as
    // they are and not translated. The dash that joins a remark to the first sentence also stays
    // outside the brackets, so each sentence is translated separately.
    const Case cases[] = {
        {"nothing to change", [&] { return ShortcutShaping::shapeBands(routeWith({}), {}, translate); },
         "<Nothing to change — give me at least one band.>"},
        {"done with a counterweight",
         [&] {
             return ShortcutShaping::shapeBands(routeWith({}), {{3, 1.0}}, translate);
         },
         "Fertig (low mids (250 Hz) +2, <balance stick -1 as counterweight>)"},
        {"kept inside AI Tune",
         [&] {
             return ShortcutShaping::shapeBands(routeWith({}, 0.0, true), {{9, -3.0}}, translate);
         },
         "Fertig (air (16 kHz) -3) — <kept inside AI Tune's window>"},
        {"level drops",
         [&] {
             return ShortcutShaping::shapeBands(routeWith({{1, 11.0}}), {{1, 3.0}}, translate);
         },
         "Fertig (bass (62 Hz) +3) — <band was maxed, so the level drops -2 dB to keep the boost honest>"},
        {"level comes up",
         [&] {
             return ShortcutShaping::shapeBands(routeWith({{0, -11.0}}, 5.0), {{0, -4.0}}, translate);
         },
         "Fertig (sub-bass (31 Hz) -4) — <band hit its floor, so the level comes up +1 dB to land the cut>"},
        {"lift blocked at the ceiling",
         [&] {
             return ShortcutShaping::shapeBands(routeWith({{0, -11.0}}, 0.0, false, 0.98), {{0, -3.0}}, translate);
         },
         "Fertig (sub-bass (31 Hz) -3) — <wanted to lift the level to finish the cut, but it's already at the "
         "loudness ceiling>"},
        {"easing up", [&] { return ShortcutShaping::adjustLoudness(routeWith({}), true, translate); },
         "<Easing the level up.>"},
        {"easing down", [&] { return ShortcutShaping::adjustLoudness(routeWith({}), false, translate); },
         "<Easing the level down.>"},
        {"trim generous", [&] { return ShortcutShaping::adjustLoudness(routeWith({}, 6.0), true, translate); },
         "<Trim is already generous at +6 dB — going higher would eat all the headroom.>"},
        {"loudness ceiling",
         [&] { return ShortcutShaping::adjustLoudness(routeWith({}, 0.0, false, 0.98), true, translate); },
         "<It's already at the loudness ceiling — turning up further would only squash the sound. Try lowering "
         "another app instead.>"},
        {"trim at its floor", [&] { return ShortcutShaping::adjustLoudness(routeWith({}, -12.0), false, translate); },
         "<Trim is already at its floor.>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the requests of the row before, or the check that something was asked could pass
        // on old entries.
        asked.clear();
        EXPECT_EQ(c.plan().answer, c.answer);
        ASSERT_FALSE(asked.empty());
        // Text with its number already filled in, such as "-1" for "%1", would not be in the set,
        // so this catches a number inserted before translation.
        for (const std::string& english : asked) EXPECT_TRUE(templates.contains(english)) << english;
    }
}

}  // namespace
}  // namespace sorvane
