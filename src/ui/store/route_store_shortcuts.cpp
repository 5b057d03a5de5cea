// Voice and automation shortcuts that change a route's sound in plain words, answered with a
// sentence for the user.
#include <algorithm>
#include <cmath>

#include "ui/store/route_store.h"

namespace sorvane {

namespace {

bool allFinite(const std::map<int, double>& changesDb) {
    return std::all_of(changesDb.begin(), changesDb.end(),
                       [](const auto& change) { return std::isfinite(change.second); });
}

}  // namespace

QString RouteStore::shortcutShapeBands(const support::Uuid& routeID, const std::map<int, double>& changesDb) {
    // Numbers that are not finite come from a broken caller: refused without touching anything.
    if (!allFinite(changesDb)) return tr(ShortcutShaping::nothingToChangeAnswer);
    const auto record = route(routeID);
    QString answer;
    if (!record) {
        answer = tr(ShortcutShaping::missingRouteAnswer);
    } else {
        const ShortcutShaping::Plan plan = ShortcutShaping::shapeBands(shortcutRouteState(*record), changesDb);
        for (const ShortcutShaping::BandChange& change : plan.bandChanges) applyShortcutBandChange(change, *record);
        if (plan.trimDb) requestTrim(*plan.trimDb, routeID);
        answer = QString::fromStdString(plan.answer);
    }
    noteShortcutActivity(answer);
    return answer;
}

QString RouteStore::shortcutAdjustLoudness(const support::Uuid& routeID, bool up) {
    const auto record = route(routeID);
    QString answer;
    if (!record) {
        answer = tr(ShortcutShaping::missingRouteAnswer);
    } else {
        const ShortcutShaping::Plan plan = ShortcutShaping::adjustLoudness(shortcutRouteState(*record), up);
        if (plan.trimDb) requestTrim(*plan.trimDb, routeID);
        answer = QString::fromStdString(plan.answer);
    }
    noteShortcutActivity(answer);
    return answer;
}

ShortcutShaping::RouteState RouteStore::shortcutRouteState(const AppRoute& record) const {
    ShortcutShaping::RouteState state;
    for (const EQBandState& band : record.customEQBands) state.bandGainsDb.push_back(band.gainDb);
    state.currentTrimDb = glides_.pendingTrimTarget(record.id).value_or(record.outputTrimDb);
    state.aiTuneOn = record.aiTuneScope.has_value();
    if (const auto chain = dspChain(record.id)) state.outputPeak = chain->outputMeter().currentPeak();
    return state;
}

void RouteStore::applyShortcutBandChange(const ShortcutShaping::BandChange& change, const AppRoute& record) {
    const auto band = static_cast<std::size_t>(change.band);
    const std::int64_t bandID = band < record.customEQBands.size() ? record.customEQBands[band].id : change.band;
    switch (change.kind) {
        case ShortcutShaping::BandChange::Kind::handSet:
            requestBandGain(change.gainDb, bandID, record.id, false);
            bandHabit_.record(change.gainDb, change.band);
            return;
        case ShortcutShaping::BandChange::Kind::aiTweak:
            setAITweak(change.gainDb, change.band, record.id);
            return;
        case ShortcutShaping::BandChange::Kind::counterweight:
            requestBandGain(change.gainDb, bandID, record.id, false);
            return;
    }
}

}  // namespace sorvane
