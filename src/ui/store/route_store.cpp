// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/route_store.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/support/settings_registry.h"
#include "core/updates/zephra_external_updater.h"
#include "ui/engagement/install_launch_beacon.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/cpp_owned.h"
#include "ui/store/route_store_texts.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

namespace {

// A QPointer turns null by itself when the store it names is destroyed, so `current()` never hands
// out a dangling pointer and the destructor has nothing to reset.
QPointer<RouteStore>& currentStore() {
    static QPointer<RouteStore> store;
    return store;
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// Only the exact text "community" selects the community view; a missing setting or any other text
// falls back to the equalizer.
MainViewMode storedViewMode(const support::UserDefaults& defaults) {
    const auto stored = settings::viewMode.stored(defaults);
    return stored == "community" ? MainViewMode::community : MainViewMode::eq;
}

}  // namespace

// Members are initialized in the order the header declares them, not the order written here.
// `env_` comes first because the others read from it, and `defaults_` comes before its users.
// `deskForLayouts()` runs while `routes_` and the other members declared after `deskLayouts_` are
// not yet constructed, so it must not read them at that point.
RouteStore::RouteStore(RouteStoreEnvironment environment, bool startServices,
                       std::optional<std::filesystem::path> bundledGiftTrack, QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      defaults_(env_.defaults),
      startServices_(startServices),
      channel_(currentDistributionChannel(env_.bundle)),
      musicObserver_(std::make_unique<MusicAppObserver>(defaults_, env_.now)),
      nowPlaying_(std::make_unique<NowPlayingObserver>(env_.sessionBus)),
      playerModel_(std::make_unique<LocalPlayerModel>(env_.lyricsLookup)),
      aiGate_(std::make_unique<OnDeviceModelGate>()),
      updateChecker_(std::make_unique<UpdateChecker>(env_.network, defaults_, env_.bundle, env_.addressPolicy)),
      languagePreference_(
          std::make_unique<LanguagePreference>(defaults_, env_.translationsFolder, env_.launchLanguage)),
      discovery_(std::make_unique<ProcessDiscoveryService>(env_.hardware, env_.onMain, env_.onMainAfter, env_.uptime,
                                                           env_.runningApplication)),
      outputDevices_(std::make_unique<AudioOutputDeviceService>(env_.hardware, env_.onMain)),
      routePersistence_(defaults_),
      deskLayouts_(std::make_unique<DeskLayouts>(defaults_, env_.now, env_.locationServices, deskForLayouts())),
      retention_(env_.makeRetention(defaults_, this)),
      capturePermission_(std::make_unique<CapturePermissionState>(env_.hardware, defaults_, retention_)) {
    aiGate_->refresh();
    viewMode_ = storedViewMode(defaults_);
    // QML reaches each of these through a property of the store while C++ owns them as members or
    // through the environment. The QML engine must not delete any of them, or the owner would be
    // left with a dead object.
    for (QObject* shown : std::initializer_list<QObject*>{&routeList_, playerModel_.get(), languagePreference_.get(),
                                                          updateChecker_.get(), presetLibrary_.get(), &retention_,
                                                          capturePermission_.get()})
        cppOwned(shown);
    // Restoring comes first because the next steps read `routes_`: the restored count, the
    // onboarding migration and the check for an existing player route. Seeding the gift before the
    // count would report its route as a restored one.
    restorePersistedState();
    retention_.recordRestoredRoutes(static_cast<std::int64_t>(routes_.size()));
    retention_.migrateLegacyOnboarding(settings::onboardingCompleted.read(defaults_), !routes_.empty());
    seedBundledGiftPlaylist(bundledGiftTrack);
    // The callbacks are in place before the services start, so a change reported during start-up
    // already finds its handler.
    installCallbacks();
    connect(deskLayouts_.get(), &DeskLayouts::activeLayoutIDChanged, this, &RouteStore::activeLayoutIDChanged);
    connect(deskLayouts_.get(), &DeskLayouts::savedLayoutsChanged, this, &RouteStore::savedLayoutsChanged);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RouteStore::prepareForQuit);
    if (startServices_) runStartUp();
}

RouteStore::~RouteStore() {
    // Member destruction would end the token only after this body, so it is ended here explicitly;
    // stopping the engines below then cannot bring guarded callbacks back into a half-dismantled
    // store. No state is written here: saving belongs to `prepareForQuit()`.
    lifetime_.end();
    meterTimer_.reset();
    autoPollTimer_.reset();
    for (auto& [id, engine] : audioEngines_) engine->stop();
    audioEngines_.clear();
    // Player engines are shared pointers, so clearing the map might not destroy them; the explicit
    // stop silences them even if something else still holds one.
    for (auto& [id, engine] : playerEngines_) engine->stop();
    playerEngines_.clear();
    discovery_->onChange = nullptr;
    outputDevices_->onChange = nullptr;
}

RouteStore* RouteStore::current() {
    return currentStore().data();
}

void RouteStore::installCallbacks() {
    // A place takes its own automatic layout with it when it is removed; a place without one
    // leaves the saved layouts alone.
    deskLayouts_->locations()->onPlaceRemoved = lifetime_.guard([](RouteStore& store, const SavedPlace& place) {
        if (place.autoDefaultLayoutID) store.deskLayouts_->remove(*place.autoDefaultLayoutID);
    });
    deskLayouts_->locations()->onApplyLayout =
        lifetime_.guard([](RouteStore& store, const support::Uuid& layoutID) { store.deskLayouts_->apply(layoutID); });
    nowPlaying_->onTrackChange =
        lifetime_.guard([](RouteStore& store, const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next) {
            store.handleNowPlayingChange(old, next);
        });
    discovery_->onChange = lifetime_.guard([](RouteStore& store) { store.handleDiscoveryChange(); });
    outputDevices_->onChange = lifetime_.guard([](RouteStore& store) { store.handleOutputDeviceChange(); });
}

void RouteStore::runStartUp() {
    discovery_->start();
    outputDevices_->start();
    // The lists are read and both handlers run by hand once, so the restored routes meet the
    // current processes and devices without waiting for a first change. The lists are filled
    // before the handlers run.
    setAvailableProcesses(discovery_->entries());
    setAvailableOutputDevices(outputDevices_->entries());
    handleDiscoveryChange();
    handleOutputDeviceChange();
    updateAutoPolling();
    playerModel_->onPlaybackStarted = lifetime_.guard([](RouteStore& store) { store.aiTune_.handlePlaybackStarted(); });
    nowPlaying_->start();
    // This hook is global and can outlive the store, so it captures a weak pointer to the checker
    // instead of `this` and does nothing once the checker is gone.
    ZephraExternalUpdater::onUpdateFound =
        [checker = QPointer<UpdateChecker>(updateChecker_.get())](const AppUpdate& update) {
            if (checker) checker->present(update);
        };
    if (channel_ == DistributionChannel::direct) {
        // When an external check is installed, the launch check of `updateChecker_` is left out.
        if (!ZephraExternalUpdater::checkForUpdates) updateChecker_->checkOnLaunch();
        // With `this` as the context object, Qt drops the pending call if the store is destroyed
        // within the delay.
        QTimer::singleShot(launchBeaconDelayMs, this, [this] {
            InstallLaunchBeacon::fireIfNeeded(channel_, defaults_, env_.bundle, env_.network, env_.addressPolicy);
        });
    }
    capturePermission_->reprobeIfAnswered();
    observeApplicationActivation();
    // Published last, so whoever calls `current()` finds a store whose services have been started.
    currentStore() = this;
}

// A desktop application reports its activation; a headless one has no such signal.
void RouteStore::observeApplicationActivation() {
    QCoreApplication* application = QCoreApplication::instance();
    // The signal is looked up by its text because QCoreApplication does not declare it;
    // QGuiApplication does. The lookup gives -1 when it is absent. The string-based connect below
    // needs the slot to keep exactly this name and signature, since a mismatch shows only at run
    // time.
    if (application->metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)") < 0) return;
    connect(application, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
            SLOT(applicationStateChanged(Qt::ApplicationState)));
}

void RouteStore::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) capturePermission_->reprobeIfAnswered();
}

// The track goes to the player whenever one is given, but a route is added only if no player route
// exists. An earlier selection is put back afterwards, so adding the gift does not move the user
// to another route.
void RouteStore::seedBundledGiftPlaylist(const std::optional<std::filesystem::path>& track) {
    if (!track) return;
    playerModel_->addFiles({*track});
    if (hasLocalPlayerRoute()) return;
    const auto previous = selectedRouteID_;
    addLocalPlayerRoute();
    if (previous) setSelectedRouteID(previous);
}

// --- Observable writes -----------------------------------------------------------------------

void RouteStore::setRoutes(std::vector<AppRoute> routes) {
    // Compared before the move, which overwrites the old routes.
    const bool changed = routes != routes_;
    routes_ = std::move(routes);
    headphonePresenceDirty_ = true;
    // The meter models are synced before `routesChanged`, so a view built for a new route finds
    // its model already there.
    if (meters_.sync(routes_)) emit meterModelsChanged();
    if (changed) {
        refreshRouteList();
        emit routesChanged();
    }
    // A save is scheduled even when the records are equal; only the signals depend on a real
    // change.
    scheduleStatePersist();
}

// An unknown id changes nothing. An unchanged health still passes through `setRoutes()`, but emits
// no `routesChanged`.
void RouteStore::setHealth(const support::Uuid& id, RouteHealth health) {
    mutateRoute(id, [health](AppRoute& record) { record.health = health; });
}

void RouteStore::setSelectedRouteID(std::optional<support::Uuid> id) {
    const bool changed = id != selectedRouteID_;
    selectedRouteID_ = id;
    if (changed) emit selectedRouteIDChanged();
    scheduleStatePersist();
}

// No text clears the route's error. Clearing an absent error or repeating the same text returns
// early, so the list is not rebuilt and no signal is sent.
void RouteStore::setLastStartError(const support::Uuid& id, std::optional<std::string> text) {
    const auto found = lastStartError_.find(id);
    if (!text) {
        if (found == lastStartError_.end()) return;
        lastStartError_.erase(found);
    } else {
        if (found != lastStartError_.end() && found->second == *text) return;
        lastStartError_[id] = std::move(*text);
    }
    refreshRouteList();
    emit lastStartErrorChanged();
}

void RouteStore::setLiveEngines(std::set<support::Uuid> live) {
    if (live == liveEngines_) return;
    liveEngines_ = std::move(live);
    // Each list row carries the live flag, so the rows are rebuilt before listeners hear of the
    // change.
    refreshRouteList();
    emit liveEnginesChanged();
}

void RouteStore::setAvailableProcesses(std::vector<ProcessDiscoveryService::Entry> entries) {
    if (entries == availableProcesses_) return;
    availableProcesses_ = std::move(entries);
    emit availableProcessesChanged();
}

void RouteStore::setAvailableOutputDevices(std::vector<OutputDeviceInfo> devices) {
    // Marked before the equality test, so headphone presence is worked out again even when the
    // reported list is the same.
    headphonePresenceDirty_ = true;
    if (devices == availableOutputDevices_) return;
    availableOutputDevices_ = std::move(devices);
    emit availableOutputDevicesChanged();
}

void RouteStore::setViewMode(MainViewMode mode) {
    const bool changed = mode != viewMode_;
    viewMode_ = mode;
    // Written even when the mode is unchanged, and before the signal, so a listener that reads the
    // setting sees the new value.
    settings::viewMode.write(defaults_, std::string(rawValue(mode)));
    if (changed) emit viewModeChanged();
}

void RouteStore::setCorrectionPickerRequested(bool requested) {
    if (requested == isCorrectionPickerRequested_) return;
    isCorrectionPickerRequested_ = requested;
    emit isCorrectionPickerRequestedChanged();
}

// Visibility emits no signal; its effect here is on the meter timer, whose interval is
// reconsidered.
void RouteStore::setUIVisible(bool visible) {
    if (visible == isUIVisible_) return;
    isUIVisible_ = visible;
    retimeMeterTimerIfNeeded();
}

void RouteStore::setLowPowerMode(bool lowPower) {
    if (lowPower == isLowPowerMode_) return;
    isLowPowerMode_ = lowPower;
    emit isLowPowerModeChanged();
    retimeMeterTimerIfNeeded();
}

// A row joins three sources: the record, the live flag and the last start error, with an empty
// text for no error. A change to any of them has to come through here to reach the list.
void RouteStore::refreshRouteList() {
    std::vector<RouteListModel::Row> rows;
    rows.reserve(routes_.size());
    for (const AppRoute& record : routes_)
        rows.push_back({record, isLive(record.id), lastStartError(record.id).value_or(std::string())});
    routeList_.setRows(std::move(rows));
}

// --- Reads ---------------------------------------------------------------------------------------

const AppRoute* RouteStore::findRoute(const support::Uuid& id) const {
    const auto found = std::find_if(routes_.begin(), routes_.end(), [&](const AppRoute& r) { return r.id == id; });
    return found == routes_.end() ? nullptr : &*found;
}

// Returns a copy, which stays valid after the routes change, unlike the pointer from
// `findRoute()`.
std::optional<AppRoute> RouteStore::route(const support::Uuid& id) const {
    if (const AppRoute* found = findRoute(id)) return *found;
    return std::nullopt;
}

std::optional<std::string> RouteStore::lastStartError(const support::Uuid& id) const {
    const auto found = lastStartError_.find(id);
    if (found == lastStartError_.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<RouteDSPChain> RouteStore::dspChain(const support::Uuid& id) const {
    const auto found = dspChains_.find(id);
    return found == dspChains_.end() ? nullptr : found->second;
}

const RouteAudioEngine* RouteStore::audioEngine(const support::Uuid& id) const {
    const auto found = audioEngines_.find(id);
    return found == audioEngines_.end() ? nullptr : found->second.get();
}

// --- Settings ------------------------------------------------------------------------------------

double RouteStore::bandSlewPaceDbPerSecond() const {
    const auto stored = settings::bandSlewPace.stored(defaults_);
    if (!stored) return settings::bandSlewPace.fallback;
    // NaN has to be caught before the clamp: every comparison with it is false, so `std::clamp`
    // would return it unchanged. Otherwise a stored 1 becomes 3, 60 stays 60 and 500 becomes 240.
    if (std::isnan(*stored)) return 3;
    return std::clamp(*stored, 3.0, 240.0);
}

bool RouteStore::multichannelOutputEnabled() const {
    return settings::multichannelOutput.read(defaults_);
}

void RouteStore::setMultichannelOutput(bool enabled) {
    if (enabled == multichannelOutputEnabled()) return;
    // Stored before the restart, so anything that reads the setting while routes restart gets the
    // new value.
    settings::multichannelOutput.write(defaults_, enabled);
    emit multichannelOutputChanged();
    restartLiveRoutes();
}

// --- Quit ----------------------------------------------------------------------------------------

void RouteStore::prepareForQuit() {
    if (preparedForQuit_) return;
    // Set before the work begins, so a second call arriving during it returns at once. The route
    // state is written before the routes are stopped, and the settings are flushed last to include
    // whatever the stops wrote.
    preparedForQuit_ = true;
    flushPendingSave();
    stopEveryRoute();
    defaults_.flush();
}

void RouteStore::stopEveryRoute() {
    // The scope holds back the idle report until the loop is done: stopping three live routes
    // reports the end of playback once, not after each stop.
    PlaybackIdleScope scope(*this);
    // A copy, because stopping a route can change `liveEngines_` and would invalidate an iterator
    // into it.
    const std::set<support::Uuid> live = liveEngines_;
    for (const support::Uuid& id : live) stopAudio(id);
}

// --- View adapters -------------------------------------------------------------------------------

QString RouteStore::selectedRouteIDForView() const {
    return selectedRouteID_ ? qText(selectedRouteID_->toString()) : QString();
}

void RouteStore::selectRoute(const QString& id) {
    setSelectedRouteID(uuidFromText(id));
}

QVariantList RouteStore::availableProcessesForView() const {
    QVariantList list;
    for (const auto& entry : availableProcesses_) {
        // The views look these keys up by name, so renaming one breaks them without a compile
        // error.
        list.append(QVariantMap{{"bundleID", qText(entry.bundleID)},
                                {"displayName", qText(entry.displayName)},
                                {"isRunningOutput", entry.isRunningOutput}});
    }
    return list;
}

QVariantList RouteStore::availableOutputDevicesForView() const {
    QVariantList list;
    for (const auto& device : availableOutputDevices_) {
        list.append(QVariantMap{{"uid", qText(device.uid)},
                                {"name", qText(device.name)},
                                {"isDefault", device.isDefault},
                                {"streamCount", static_cast<int>(device.streams.size())}});
    }
    return list;
}

QString RouteStore::viewModeForView() const {
    return qText(std::string(rawValue(viewMode_)));
}

void RouteStore::setViewModeFromView(const QString& mode) {
    setViewMode(mode == u"community" ? MainViewMode::community : MainViewMode::eq);
}

QStringList RouteStore::liveRouteIDsForView() const {
    QStringList list;
    // The ids come in the set's sorted order, not in the order of the route list.
    for (const auto& id : liveEngines_) list.append(qText(id.toString()));
    return list;
}

QVariantMap RouteStore::lastStartErrorForView() const {
    QVariantMap map;
    // Only routes with a recorded error have a key, so a view must expect the lookup to find
    // nothing.
    for (const auto& [id, text] : lastStartError_) map.insert(qText(id.toString()), qText(text));
    return map;
}

}  // namespace sorvane
