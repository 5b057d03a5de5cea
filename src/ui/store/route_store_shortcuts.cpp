// SPDX-License-Identifier: GPL-3.0-or-later
// Voice and automation shortcuts that change a route's sound in plain words, answered with a
// sentence for the user. The shortcut that calls them has already lit the activity light with its
// own text.
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "ui/store/route_store.h"

namespace sorvane {

namespace {

// The sentences ShortcutShaping answers with, listed for lupdate under its own context; the English
// text is the key, "%1" stands for a number or a list of band moves that is filled in afterwards.
[[maybe_unused]] constexpr const char* shortcutSentences[] = {
    QT_TRANSLATE_NOOP("ShortcutShaping", "That route doesn't exist anymore."),
    QT_TRANSLATE_NOOP("ShortcutShaping", "Nothing to change — give me at least one band."),
    QT_TRANSLATE_NOOP("ShortcutShaping", "Done: %1"),
    QT_TRANSLATE_NOOP("ShortcutShaping", "balance stick %1 as counterweight"),
    QT_TRANSLATE_NOOP("ShortcutShaping", "kept inside AI Tune's window"),
    QT_TRANSLATE_NOOP("ShortcutShaping",
                      "wanted to lift the level to finish the cut, but it's already at the loudness ceiling"),
    QT_TRANSLATE_NOOP("ShortcutShaping", "band hit its floor, so the level comes up %1 dB to land the cut"),
    QT_TRANSLATE_NOOP("ShortcutShaping", "band was maxed, so the level drops %1 dB to keep the boost honest"),
    QT_TRANSLATE_NOOP("ShortcutShaping",
                      "It's already at the loudness ceiling — turning up further would only squash the sound. Try "
                      "lowering another app instead."),
    QT_TRANSLATE_NOOP("ShortcutShaping",
                      "Trim is already generous at +%1 dB — going higher would eat all the headroom."),
    QT_TRANSLATE_NOOP("ShortcutShaping", "Easing the level up."),
    QT_TRANSLATE_NOOP("ShortcutShaping", "Easing the level down."),
    QT_TRANSLATE_NOOP("ShortcutShaping", "Trim is already at its floor."),
};

// Handed to ShortcutShaping as a callback, so the planning code can build its answer without
// calling Qt itself. A sentence with no translation comes back in English, and "%1" is still in
// place for the caller to fill in.
std::string translateShortcutSentence(const std::string& english) {
    return QCoreApplication::translate("ShortcutShaping", english.c_str()).toStdString();
}

QString shortcutSentence(const char* english) {
    return QString::fromStdString(translateShortcutSentence(english));
}

// An empty map passes, so the answer to a request without bands is left to shapeBands.
bool allFinite(const std::map<int, double>& changesDb) {
    return std::all_of(changesDb.begin(), changesDb.end(),
                       [](const auto& change) { return std::isfinite(change.second); });
}

}  // namespace

// Works in two steps: shapeBands plans from a snapshot of the route and changes nothing here, then
// the plan is carried out. The answer was written from the same plan, so the sentence and the
// changes belong together.
QString RouteStore::shortcutShapeBands(const support::Uuid& routeID, const std::map<int, double>& changesDb) {
    // Numbers that are not finite come from a broken caller: refused without touching anything.
    if (!allFinite(changesDb)) return shortcutSentence(ShortcutShaping::nothingToChangeAnswer);
    const auto record = route(routeID);
    QString answer;
    if (!record) {
        answer = shortcutSentence(ShortcutShaping::missingRouteAnswer);
    } else {
        const ShortcutShaping::Plan plan =
            ShortcutShaping::shapeBands(shortcutRouteState(*record), changesDb, translateShortcutSentence);
        for (const ShortcutShaping::BandChange& change : plan.bandChanges) applyShortcutBandChange(change, *record);
        // The trim is optional and follows the bands. It is there for moves a band cannot make
        // alone, such as lowering the level when a boost has reached the band's maximum.
        if (plan.trimDb) requestTrim(*plan.trimDb, routeID);
        answer = QString::fromStdString(plan.answer);
    }
    return answer;
}

QString RouteStore::shortcutAdjustLoudness(const support::Uuid& routeID, bool up) {
    const auto record = route(routeID);
    QString answer;
    if (!record) {
        answer = shortcutSentence(ShortcutShaping::missingRouteAnswer);
    } else {
        const ShortcutShaping::Plan plan =
            ShortcutShaping::adjustLoudness(shortcutRouteState(*record), up, translateShortcutSentence);
        // No trim means the plan leaves the level where it is, for example at the loudness
        // ceiling; the answer then tells the user why.
        if (plan.trimDb) requestTrim(*plan.trimDb, routeID);
        answer = QString::fromStdString(plan.answer);
    }
    return answer;
}

ShortcutShaping::RouteState RouteStore::shortcutRouteState(const AppRoute& record) const {
    ShortcutShaping::RouteState state;
    // The gains keep the order of the record's bands, so a band number in the plan is a position
    // in this list, not a band id.
    for (const EQBandState& band : record.customEQBands) state.bandGainsDb.push_back(band.gainDb);
    // A trim still gliding counts as already at its target. If it is on its way from 0 to -3 dB, a
    // second request to go down starts from -3; the stored value would make the two requests
    // overlap instead of adding up.
    state.currentTrimDb = glides_.pendingTrimTarget(record.id).value_or(record.outputTrimDb);
    state.aiTuneOn = record.aiTuneScope.has_value();
    // Uses dspChain rather than ensureDSPChain, so taking the snapshot does not build a chain.
    // Without one the peak keeps the default of RouteState.
    if (const auto chain = dspChain(record.id)) state.outputPeak = chain->outputMeter().currentPeak();
    return state;
}

void RouteStore::applyShortcutBandChange(const ShortcutShaping::BandChange& change, const AppRoute& record) {
    const auto band = static_cast<std::size_t>(change.band);
    // Turns the planned position into the record's band id. A position past the end is used as the
    // id itself; a negative one becomes a huge number in the unsigned cast and takes the same
    // path.
    const std::int64_t bandID = band < record.customEQBands.size() ? record.customEQBands[band].id : change.band;
    switch (change.kind) {
        case ShortcutShaping::BandChange::Kind::handSet:
            requestBandGain(change.gainDb, bandID, record.id, false);
            // Only a change the user asked for counts as a habit. The counterweight below sets a
            // gain the same way but is not recorded, since it was chosen by the plan. The habit is
            // kept by position, not by id.
            bandHabit_.record(change.gainDb, change.band);
            return;
        case ShortcutShaping::BandChange::Kind::aiTweak:
            // Goes to AI Tune as a tweak instead of a gain request, and takes the position rather
            // than the band id.
            aiTune_.setAITweak(change.gainDb, change.band, record.id);
            return;
        case ShortcutShaping::BandChange::Kind::counterweight:
            requestBandGain(change.gainDb, bandID, record.id, false);
            return;
    }
}

}  // namespace sorvane
