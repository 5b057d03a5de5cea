// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/zephra_intents.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

#include "core/support/settings_registry.h"
#include "ui/playback/local_player_model.h"
#include "ui/store/route_store.h"
#include "ui/store/zephra_intent_bridge.h"

namespace sorvane {
namespace {

// Carries out the shortcuts and puts each outcome into a translated sentence. An action fetches
// the store through the bridge, which also marks its label. The playback actions go through
// armedPlayer, which creates and starts the deck's route when needed, while AI Tune, loudness and
// the EQ actions choose their route with targetRoute. Changes to settings run as a callback inside
// withSavesCoalesced, and withKeepNotice completes their answer.
QString text(const char* english) {
    return QCoreApplication::translate("ZephraIntents", english);
}

QString notReady() {
    return text(QT_TRANSLATE_NOOP("ZephraIntents", "Zephra isn't ready yet — open it once and try again."));
}

QString nothingQueued() {
    return text(QT_TRANSLATE_NOOP("ZephraIntents", "Nothing is queued in Zephra."));
}

// A shortcut that changed the desk says so when the change is not being saved.
constexpr const char* unkeptNotice =
    QT_TRANSLATE_NOOP("ZephraIntents", "%1 This change will not be kept: Zephra cannot save its settings.");

QString capitalized(QString word) {
    if (!word.isEmpty()) word[0] = word[0].toUpper();
    return word;
}

// Runs `change` (which answers the shortcut) with the saves of `settings` held, and leaves them to the
// store's coalesced save, so a burst of shortcuts costs a few writes instead of one each. Without a
// store of these settings the change is saved at once.
template <class Change>
QString withSavesCoalesced(RouteStore* store, support::UserDefaults& settings, Change change) {
    // The settings are compared by address, because the save scheduled below is the store's own:
    // holding back the saves of another object would leave its change without one. toggleLyrics
    // passes standardDefaults_, which need not be the store's settings.
    if (!store || &store->defaults() != &settings) return change();
    QString answer;
    {
        // The inner block ends the hold before the save is scheduled; the answer is declared
        // outside it so that it outlives the hold.
        support::UserDefaults::HeldSaves held(settings);
        answer = change();
    }
    store->scheduleSettingsSave();
    return answer;
}

// Bands in the order first named, each once.
std::vector<ZephraBandChoice> distinctBands(const std::vector<ZephraBandChoice>& bands) {
    std::vector<ZephraBandChoice> distinct;
    for (const ZephraBandChoice band : bands) {
        if (std::find(distinct.begin(), distinct.end(), band) == distinct.end()) distinct.push_back(band);
    }
    // Makes the result non-empty, which adjustBand relies on when it calls front().
    if (distinct.empty()) distinct.push_back(ZephraBandChoice::bass);
    return distinct;
}

}  // namespace

// Gives one of three results: both fields empty when there is no store or no deck route, a failure
// text with a null player, or the player alone. Callers test startFailure first, because the
// player is null in that case too and they would otherwise give their general answer.
ZephraIntents::ArmedPlayer ZephraIntents::armedPlayer(const QString& label) {
    RouteStore* store = ZephraIntentBridge::store(label);
    if (!store) return {};
    if (!store->hasLocalPlayerRoute()) store->addLocalPlayerRoute();
    const auto& routes = store->routes();
    const auto deck = std::find_if(routes.begin(), routes.end(),
                                   [](const AppRoute& route) { return route.kind == RouteKind::localPlayer; });
    if (deck == routes.end()) return {};
    // Copied so that nothing after startAudio depends on an iterator into the store's routes.
    const support::Uuid id = deck->id;
    if (store->liveEngines().contains(id)) return {store->playerModel(), std::nullopt};
    store->startAudio(id, false);
    // A start that failed answers with what the route recorded, not as if the deck were ready.
    if (!store->liveEngines().contains(id)) {
        // Only a recorded error counts as a failed start. If the engine is not live and no error
        // is recorded, the player is still returned below.
        if (const auto failure = store->lastStartError(id)) return {nullptr, QString::fromStdString(*failure)};
    }
    return {store->playerModel(), std::nullopt};
}

// With routes A, B and C, of which B and C are live, the answer is B even if C is selected. The
// selection counts only when no route is live, and the result is empty when nothing is selected
// either.
std::optional<support::Uuid> ZephraIntents::targetRoute(const RouteStore& store) {
    for (const AppRoute& route : store.routes()) {
        if (store.liveEngines().contains(route.id)) return route.id;
    }
    return store.selectedRouteID();
}

QString ZephraIntents::withKeepNotice(const support::UserDefaults& settings, const QString& answer) {
    // Asked now, not read from the last save: the change just made is saved a moment later.
    return settings.canSaveNow() ? answer : text(unkeptNotice).arg(answer);
}

QString ZephraIntents::playPause() {
    const ArmedPlayer armed = armedPlayer(text(QT_TRANSLATE_NOOP("ZephraIntents", "Play · pause")));
    if (armed.startFailure) return *armed.startFailure;
    LocalPlayerModel* player = armed.player;
    if (!player) return notReady();
    // A current track is enough here even with an empty queue, whereas movePlayer needs a queue.
    if (!player->currentTrack() && player->queue().empty()) {
        return text(QT_TRANSLATE_NOOP("ZephraIntents", "The deck is empty — add some music in Zephra first."));
    }
    player->togglePlayPause();
    // Read after the toggle, so the answer tells the state the player is really in, not the one
    // that was asked for.
    return player->isPlaying() ? text(QT_TRANSLATE_NOOP("ZephraIntents", "Playing."))
                               : text(QT_TRANSLATE_NOOP("ZephraIntents", "Paused."));
}

QString ZephraIntents::nextTrack() {
    return movePlayer(text(QT_TRANSLATE_NOOP("ZephraIntents", "Next track")), true);
}

QString ZephraIntents::previousTrack() {
    return movePlayer(text(QT_TRANSLATE_NOOP("ZephraIntents", "Previous track")), false);
}

QString ZephraIntents::movePlayer(const QString& label, bool forward) {
    const ArmedPlayer armed = armedPlayer(label);
    if (armed.startFailure) return *armed.startFailure;
    LocalPlayerModel* player = armed.player;
    // A missing store and an empty queue share this answer.
    if (!player || player->queue().empty()) return nothingQueued();
    if (forward) {
        player->playNext();
        return text(QT_TRANSLATE_NOOP("ZephraIntents", "Next track."));
    }
    player->playPrevious();
    return text(QT_TRANSLATE_NOOP("ZephraIntents", "Previous track."));
}

QString ZephraIntents::armDeck() {
    const ArmedPlayer armed = armedPlayer(text(QT_TRANSLATE_NOOP("ZephraIntents", "Arming deck")));
    if (armed.startFailure) return *armed.startFailure;
    return armed.player ? text(QT_TRANSLATE_NOOP("ZephraIntents", "Deck armed.")) : notReady();
}

QString ZephraIntents::toggleLyrics() {
    // Read before the store is fetched, because fetching it marks the label and the label depends
    // on the direction of the toggle.
    const bool visible = settings::playerLyricsVisible.read(standardDefaults_);
    if (!visible) {
        RouteStore* store = ZephraIntentBridge::store(text(QT_TRANSLATE_NOOP("ZephraIntents", "Lyrics on")));
        // A null store is passed on instead of ending the shortcut: withSavesCoalesced then runs
        // the change directly, so lyrics can be toggled without a store.
        return withSavesCoalesced(store, standardDefaults_, [&] {
            settings::playerLyricsVisible.write(standardDefaults_, true);
            return withKeepNotice(standardDefaults_, text(QT_TRANSLATE_NOOP("ZephraIntents", "Lyrics on.")));
        });
    }
    RouteStore* store = ZephraIntentBridge::store(text(QT_TRANSLATE_NOOP("ZephraIntents", "Lyrics off")));
    return withSavesCoalesced(store, standardDefaults_, [&] {
        settings::playerLyricsVisible.write(standardDefaults_, false);
        // Hiding the lyrics also closes their panel. The branch above does not set this back, so
        // showing lyrics again does not by itself reopen the panel.
        settings::lyricsPanelOpen.write(standardDefaults_, false);
        return withKeepNotice(standardDefaults_, text(QT_TRANSLATE_NOOP("ZephraIntents", "Lyrics hidden.")));
    });
}

QString ZephraIntents::aiTune() {
    RouteStore* store = ZephraIntentBridge::store(text(QT_TRANSLATE_NOOP("ZephraIntents", "AI Tune on")));
    if (!store) return notReady();
    auto id = targetRoute(*store);
    // With no live or selected route, the deck's route is added and the selection is read again.
    // The check that follows covers the case where there is still none.
    if (!id) {
        store->addLocalPlayerRoute();
        id = store->selectedRouteID();
    }
    if (!id)
        return text(
            QT_TRANSLATE_NOOP("ZephraIntents", "No route to tune — add an app or the player deck in Zephra first."));
    return withSavesCoalesced(store, store->defaults(), [&] {
        // The scope is set before the status line is read, so the sentence describes the route
        // with AI Tune already on.
        store->aiTune().setAITuneScope(RecommendationScope::song, *id);
        // A missing status and an empty one are treated alike: both give the "analyzing" wording
        // below.
        const QString status = store->aiTune().aiStatusLine(*id).value_or(QString());
        return withKeepNotice(store->defaults(),
                              text(QT_TRANSLATE_NOOP("ZephraIntents", "AI Tune is on — %1"))
                                  .arg(status.isEmpty()
                                           ? text(QT_TRANSLATE_NOOP("ZephraIntents", "analyzing what's playing."))
                                           : status));
    });
}

QString ZephraIntents::setBandPace(ZephraBandPace pace) {
    const QString raw = ZephraBandPaces::rawValue(pace);
    RouteStore* store =
        ZephraIntentBridge::store(text(QT_TRANSLATE_NOOP("ZephraIntents", "%1 pace")).arg(capitalized(raw)));
    if (!store) return notReady();
    return withSavesCoalesced(store, store->defaults(), [&] {
        // The cap equals the rate of instant, so it alters none of the four paces; it would limit
        // a faster one added later.
        settings::bandSlewPace.write(store->defaults(), std::min(ZephraBandPaces::glideRateDbPerSecond(pace), 240.0));
        return withKeepNotice(
            store->defaults(),
            text(QT_TRANSLATE_NOOP("ZephraIntents", "Band changes now move at a %1 pace.")).arg(raw.toLower()));
    });
}

QString ZephraIntents::adjustBand(const std::vector<ZephraBandChoice>& bands, bool up, int amountDb) {
    // Duplicates go first because the label depends on the count: bass named twice with 3 dB up
    // reads "Bass +3", while bass and mids read "2 bands +3".
    const std::vector<ZephraBandChoice> chosen = distinctBands(bands);
    const QString sign = up ? QStringLiteral("+") : QStringLiteral("\u2212");
    const QString label =
        chosen.size() == 1
            ? QStringLiteral("%1 %2%3")
                  .arg(capitalized(ZephraBandChoices::rawValue(chosen.front())), sign)
                  .arg(amountDb)
            : text(QT_TRANSLATE_NOOP("ZephraIntents", "%1 bands %2%3")).arg(chosen.size()).arg(sign).arg(amountDb);
    RouteStore* store = ZephraIntentBridge::store(label);
    if (!store) return notReady();
    const auto id = targetRoute(*store);
    // An identifier alone is not enough, since the selected one may name no route; the record is
    // looked up before anything is changed.
    if (!id || !store->route(*id))
        return text(
            QT_TRANSLATE_NOOP("ZephraIntents", "No route to adjust — add an app or the player deck in Zephra first."));
    const double delta = up ? amountDb : -amountDb;
    std::map<int, double> request;
    // Each band gets the same signed change, keyed by its EQ index: mids and treble down by 3 give
    // {5: -3, 8: -3}.
    for (const ZephraBandChoice band : chosen) request[ZephraBandChoices::bandIndex(band)] = delta;
    return withSavesCoalesced(store, store->defaults(), [&] {
        return withKeepNotice(store->defaults(), store->shortcutShapeBands(*id, request));
    });
}

QString ZephraIntents::loudness(bool up) {
    RouteStore* store = ZephraIntentBridge::store(up ? text(QT_TRANSLATE_NOOP("ZephraIntents", "Louder"))
                                                     : text(QT_TRANSLATE_NOOP("ZephraIntents", "Quieter")));
    if (!store) return notReady();
    const auto id = targetRoute(*store);
    if (!id)
        return text(
            QT_TRANSLATE_NOOP("ZephraIntents", "No route to adjust — add an app or the player deck in Zephra first."));
    return withSavesCoalesced(store, store->defaults(), [&] {
        // Only the direction is passed on; the size of the step and the wording of the answer come
        // from the store.
        return withKeepNotice(store->defaults(), store->shortcutAdjustLoudness(*id, up));
    });
}

QString ZephraIntents::shapeEQ(const EQShape& shape) {
    RouteStore* store = ZephraIntentBridge::store(text(QT_TRANSLATE_NOOP("ZephraIntents", "Shaping EQ")));
    if (!store) return notReady();
    const auto id = targetRoute(*store);
    if (!id)
        return text(
            QT_TRANSLATE_NOOP("ZephraIntents", "No route to shape — add an app or the player deck in Zephra first."));
    std::map<int, double> request;
    // The indexes must agree with ZephraBandChoices::bandIndex, which gives the same 1, 4, 5 and 8
    // for bass, balance, mids and treble. Warmth, presence and air use 3, 6 and 9, which
    // adjustBand cannot reach by name.
    const std::pair<int, double> parameters[] = {{1, shape.bass}, {3, shape.warmth},   {4, shape.balance},
                                                 {5, shape.mids}, {6, shape.presence}, {8, shape.treble},
                                                 {9, shape.air}};
    for (const auto& [band, changeDb] : parameters) {
        // Zero means "leave alone", so such bands stay out of the request: bass 2 and air -1.5
        // give {1: 2, 9: -1.5}. If all seven are zero, the empty request still goes to the store,
        // which words the answer.
        if (changeDb != 0) request[band] = changeDb;
    }
    return withSavesCoalesced(store, store->defaults(), [&] {
        return withKeepNotice(store->defaults(), store->shortcutShapeBands(*id, request));
    });
}

}  // namespace sorvane
