// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_deck_model.h"

#include <QCoreApplication>

#include <algorithm>

#include "core/support/settings_registry.h"
#include "ui/playback/audio_file_expansion.h"
#include "ui/player/file_manager_reveal.h"
#include "ui/player/player_deck_labels.h"
#include "ui/store/route_meter_model.h"
#include "ui/store/route_store.h"
#include "ui/system/background_work.h"

namespace sorvane {
namespace {

// Presents the store's player, lyrics settings and shown route to the deck as properties with
// change signals, and runs file imports. Setting a store replaces the connections first and then
// announces what depends on it; the getters ask the player or the settings at call time, so no
// player state is cached here. An import goes from localPaths through importFiles to a background
// walk, and comes back on the application's thread in finishImport, which fills the queue and
// shows the notice.
std::vector<std::filesystem::path> localPaths(const QList<QUrl>& urls) {
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdString());
    }
    return paths;
}

}  // namespace

PlayerDeckModel::PlayerDeckModel(QObject* parent) : QObject(parent) {
    connect(&notice_, &DeckImportNotice::textChanged, this, &PlayerDeckModel::importNoticeChanged);
    connect(&shown_, &ShownRoute::changed, this, &PlayerDeckModel::isRouteLiveChanged);
}

// Also stops the settings watch, whose callback captures this object.
PlayerDeckModel::~PlayerDeckModel() {
    disconnectStore();
}

// --- Binding -----------------------------------------------------------------------------------------

void PlayerDeckModel::setStore(RouteStore* store) {
    if (store_ == store) return;
    disconnectStore();
    store_ = store;
    connectStore();
    shown_.setStore(store);
    // The signals come last, so a handler that reads a property finds the new store already bound
    // here and in shown_.
    emit storeChanged();
    emit meterChanged();
    emit settingsChanged();
    emit inlineLyricsChanged();
    emit playerStateChanged();
    emit timesChanged();
}

void PlayerDeckModel::setRouteID(const QString& routeID) {
    if (shown_.routeID() == routeID) return;
    shown_.setRouteID(routeID);
    emit routeIDChanged();
    // meter() looks its model up by the route ID, so a new route means another meter.
    emit meterChanged();
}

void PlayerDeckModel::connectStore() {
    if (!store_) return;
    storeConnections_.push_back(connect(store_, &RouteStore::meterModelsChanged, this, &PlayerDeckModel::meterChanged));
    storeConnections_.push_back(connect(store_, &QObject::destroyed, this, [this] { storeConnections_.clear(); }));
    LocalPlayerModel* model = store_->playerModel();
    // showsInlineLyrics depends on hasCurrentTrack, and a new track can change both time labels,
    // so one player change announces all three groups.
    const auto stateChanged = [this] {
        emit playerStateChanged();
        emit inlineLyricsChanged();
        emit timesChanged();
    };
    // The braced list deduces a single type, so only signals with the same signature can be added
    // to it.
    for (const auto signal : {&LocalPlayerModel::queueChanged, &LocalPlayerModel::currentTrackIdChanged,
                              &LocalPlayerModel::shuffleEnabledChanged, &LocalPlayerModel::isPlayingChanged})
        storeConnections_.push_back(connect(model, signal, this, stateChanged));
    // Position updates announce the time labels alone, which spares the title, queue and shuffle
    // bindings a re-evaluation on each one.
    for (const auto signal : {&LocalPlayerModel::positionSecondsChanged, &LocalPlayerModel::currentInfoChanged})
        storeConnections_.push_back(connect(model, signal, this, &PlayerDeckModel::timesChanged));
    // Both settings feed showsInlineLyrics, so its signal goes out together with settingsChanged.
    settings_.start(store_->defaults(), store_, this, [this] {
        emit settingsChanged();
        emit inlineLyricsChanged();
    });
}

// Runs before each rebind and from the destructor, also when no store was ever set; stop() must
// therefore accept a watch that was not started.
void PlayerDeckModel::disconnectStore() {
    for (const QMetaObject::Connection& connection : storeConnections_) disconnect(connection);
    storeConnections_.clear();
    settings_.stop();
}

// Null while no store is set and after the store is destroyed, since store_ is a QPointer; callers
// test the result before using it.
LocalPlayerModel* PlayerDeckModel::player() const {
    return store_ ? store_->playerModel() : nullptr;
}

RouteMeterModel* PlayerDeckModel::meter() const {
    // Without a store this gives the silent model instead of null, so a binding has a meter to
    // read before the store arrives.
    return store_ ? store_->meters().model(shown_.routeID()) : &RouteMeterModel::silent();
}

bool PlayerDeckModel::isRouteLive() const {
    return shown_.isLive();
}

void PlayerDeckModel::arm() {
    // Does nothing until both a store and a route ID are set.
    if (store_ && !shown_.routeID().isEmpty()) store_->startAudio(shown_.routeID(), false);
}

// --- Lyrics settings ---------------------------------------------------------------------------------

void PlayerDeckModel::writeBool(const support::Setting<bool>& setting, bool value) {
    if (store_) setting.write(store_->defaults(), value);
}

bool PlayerDeckModel::lyricsVisible() const {
    return settings_.read<settings::playerLyricsVisible>();
}

bool PlayerDeckModel::lyricsPanelOpen() const {
    return settings_.read<settings::lyricsPanelOpen>();
}

bool PlayerDeckModel::showsInlineLyrics() const {
    // An open side panel takes the place of the inline lyrics. A change in any of the three inputs
    // reaches the view through inlineLyricsChanged, sent by the settings callback or by
    // stateChanged.
    return lyricsVisible() && !lyricsPanelOpen() && hasCurrentTrack();
}

void PlayerDeckModel::toggleLyrics() {
    // The target is worked out once, before the write, because lyricsVisible() read afterwards
    // could already return the new value. No signal is emitted here; settingsChanged comes from
    // the callback set in connectStore.
    const bool visible = !lyricsVisible();
    writeBool(settings::playerLyricsVisible, visible);
    if (!visible) writeBool(settings::lyricsPanelOpen, false);
}

QString PlayerDeckModel::lyricsHelp() const {
    return lyricsVisible() ? tr("Hide lyrics") : tr("Show lyrics");
}

// --- Player texts ------------------------------------------------------------------------------------

bool PlayerDeckModel::hasQueue() const {
    return player() && !player()->queue().empty();
}

bool PlayerDeckModel::hasCurrentTrack() const {
    return player() && player()->currentTrack().has_value();
}

QString PlayerDeckModel::nowPlayingTitle() const {
    // No player and no current track both end as an empty optional, so they share the fallback
    // text.
    const auto track = player() ? player()->currentTrack() : std::nullopt;
    return track ? QString::fromStdString(track->title()) : tr("Nothing cued");
}

QString PlayerDeckModel::shuffleHelp() const {
    return player() && player()->shuffleEnabled() ? tr("Shuffle on") : tr("Shuffle off");
}

QString PlayerDeckModel::shuffleValue() const {
    return player() && player()->shuffleEnabled() ? tr("On") : tr("Off");
}

QString PlayerDeckModel::elapsedLabel() const {
    return PlayerDeckLabels::timeLabel(player() ? player()->positionSeconds() : 0);
}

QString PlayerDeckModel::remainingLabel() const {
    // Gives "−0:00", the same text as a track that has run out.
    if (!player()) return PlayerDeckLabels::remainingLabel(0, 0);
    return PlayerDeckLabels::remainingLabel(player()->durationSeconds(), player()->positionSeconds());
}

QString PlayerDeckModel::queueRowSymbol(bool isCurrent, bool isPlaying) {
    return PlayerDeckLabels::queueRowSymbol(isCurrent, isPlaying);
}

void PlayerDeckModel::reveal(const QString& trackID) const {
    if (!player()) return;
    // Text that is not a valid UUID parses to the null id, which then matches no entry unless one
    // carries the null id itself.
    const QUuid id = QUuid::fromString(trackID);
    for (const QueuedTrack& track : player()->queue()) {
        if (track.id == id) FileManagerReveal::reveal(QString::fromStdString(track.url.string()));
    }
}

// --- Import ------------------------------------------------------------------------------------------

bool PlayerDeckModel::acceptsDrop(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

bool PlayerDeckModel::importDrop(const QList<QUrl>& urls) {
    std::vector<std::filesystem::path> inputs = localPaths(urls);
    // Returning before importFiles leaves the pending count and the notice untouched.
    if (inputs.empty()) return false;
    importFiles(std::move(inputs));
    return true;
}

void PlayerDeckModel::importChosen(const QList<QUrl>& urls) {
    // An empty list still takes the whole route, so the notice is shown for 0 files found and 0
    // added.
    importFiles(localPaths(urls));
}

void PlayerDeckModel::importFiles(std::vector<std::filesystem::path> inputs, std::function<void()> done) {
    // Imports can overlap, so they are counted. With two running, only the step from 0 to 1 and
    // the last one back to 0 emit the signal, and isImporting stays true in between.
    if (pendingImports_++ == 0) emit isImportingChanged();
    // The walk of a large folder must not hold up the window; the result comes back as a queued
    // call and is dropped when the deck is gone by then.
    QPointer<PlayerDeckModel> self(this);
    // The worker uses only its own copies of the inputs; it carries self along but does not
    // dereference it.
    background_work::start([self, inputs = std::move(inputs), done = std::move(done)] {
        std::vector<std::filesystem::path> files = AudioFileExpansion::expand(inputs);
        // The application object is the context, not the deck, because the deck may be destroyed
        // during the walk. The test of self then runs on the application's thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, files = std::move(files), done] {
                if (!self) return;
                self->finishImport(files);
                // Runs after finishImport, so the caller finds the queue and the notice already
                // updated; it is skipped when the deck is gone.
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

void PlayerDeckModel::finishImport(const std::vector<std::filesystem::path>& files) {
    // The pending count drops before the files are added, so a handler of this signal still sees
    // the old queue and notice.
    if (--pendingImports_ == 0) emit isImportingChanged();
    std::size_t added = 0;
    // Without a player nothing is added, yet the notice still appears, with 0 as the second count.
    if (LocalPlayerModel* model = player(); model && !files.empty()) added = model->addFiles(files);
    notice_.show(DeckImportNotice::textFor(files.size(), added));
}

}  // namespace sorvane
