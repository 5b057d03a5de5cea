// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/onboarding_tour_model.h"

#include <QCollator>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>

#include "core/audio/process_category.h"
#include "core/models/genre_preset.h"
#include "core/models/recommendation_scope.h"
#include "ui/engagement/retention_controller.h"
#include "ui/settings/launchable_players.h"

namespace sorvane {
namespace {

// Runs a guided setup in three stages, Choose, Connect and Personalize, on top of a RouteStore.
// Choosing a path leads to Connect, where connecting an app or adding the player deck creates a
// route and moves on to Personalize. There the model waits for the first audible signal, offers
// troubleshooting help after a delay, and applies starting points to the route. Skipping or
// finishing both go through end(), which completes the tour once. The setters emit only on a real
// change, and the texts are worked out from the current state when read.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Entries without a bundle id are dropped before the category tests, which have nothing else to go
// by.
bool isSupported(const ProcessDiscoveryService::Entry& entry) {
    return !entry.bundleID.empty() &&
           (ProcessCategory::isEntertainment(entry.bundleID) || ProcessCategory::isWebApp(entry.bundleID));
}

}  // namespace

OnboardingTourModel::OnboardingTourModel(QObject* parent) : QObject(parent) {
    troubleshootingTimer_.setSingleShot(true);
    // Written as QObject::connect because this class has its own connect() for process entries,
    // which hides the inherited one.
    QObject::connect(&troubleshootingTimer_, &QTimer::timeout, this, &OnboardingTourModel::troubleshootingDelayElapsed);
}

void OnboardingTourModel::setStore(RouteStore* store) {
    if (store_ == store) return;
    for (const auto& connection : storeConnections_) disconnect(connection);
    storeConnections_.clear();
    store_ = store;
    if (store_) {
        storeConnections_ << QObject::connect(store_, &RouteStore::availableProcessesChanged, this,
                                              &OnboardingTourModel::processesChanged);
        // The retention controller belongs to the store's side, so it is connected and
        // disconnected together with the store.
        storeConnections_ << QObject::connect(&store_->retention(), &RetentionController::stateChanged, this,
                                              &OnboardingTourModel::retentionStateChanged);
    }
    // Takes the new store's state as the baseline. Left at the old store's value, the next
    // stateChanged could report a change that never happened or miss a real one.
    lastHasFirstSignal_ = hasFirstSignal();
    emit storeChanged();
    emit processesChanged();
    emit firstSignalChanged();
    emit personalizeChanged();
}

// --- What the stages show ---------------------------------------------------------------------

QString OnboardingTourModel::selectedPathName() const {
    return selectedPath_ ? qText(rawValue(*selectedPath_)) : QString();
}

QVariantList OnboardingTourModel::progressSteps() const {
    const QStringList labels{tr("CHOOSE"), tr("CONNECT"), tr("HEAR IT")};
    QVariantList steps;
    // The index is compared with stage_, so the labels have to stay in the order of the Stage
    // values. With stage_ at 1, steps "1" and "2" are reached, "2" is current and "3" is neither.
    for (int index = 0; index < labels.size(); ++index) {
        steps.append(QVariantMap{{QStringLiteral("number"), QString::number(index + 1)},
                                 {QStringLiteral("label"), labels[index]},
                                 {QStringLiteral("isReached"), index <= stage_},
                                 {QStringLiteral("isCurrent"), index == stage_}});
    }
    return steps;
}

std::vector<ProcessDiscoveryService::Entry>
OnboardingTourModel::supportedProcesses(const std::vector<ProcessDiscoveryService::Entry>& available) {
    std::vector<ProcessDiscoveryService::Entry> supported;
    std::copy_if(available.begin(), available.end(), std::back_inserter(supported), isSupported);
    // Compares names by the rules of the default locale and without regard to case, where a plain
    // string comparison would put all capitals before lower case.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(supported.begin(), supported.end(), [&](const auto& a, const auto& b) {
        // Apps producing sound come first, whatever their name: a playing "Zeta" stands before a
        // silent "Alpha". Names decide only within each group, and the stable sort keeps equal
        // names in the order they were discovered.
        if (a.isRunningOutput != b.isRunningOutput) return a.isRunningOutput;
        return collator.compare(QString::fromStdString(a.displayName), QString::fromStdString(b.displayName)) < 0;
    });
    return supported;
}

QVariantList OnboardingTourModel::supportedProcessesForView() const {
    QVariantList list;
    if (!store_) return list;
    for (const auto& entry : supportedProcesses(store_->availableProcesses())) {
        // objectID is the handle the view passes back to connectProcess(), which applies the same
        // cast before comparing.
        list.append(
            QVariantMap{{QStringLiteral("objectID"), static_cast<qint64>(entry.objectID)},
                        {QStringLiteral("bundleID"), QString::fromStdString(entry.bundleID)},
                        {QStringLiteral("displayName"), QString::fromStdString(entry.displayName)},
                        {QStringLiteral("isRunningOutput"), entry.isRunningOutput},
                        {QStringLiteral("statusLabel"), entry.isRunningOutput ? tr("PLAYING NOW") : tr("READY")}});
    }
    return list;
}

bool OnboardingTourModel::isSupportedAppPlaying() const {
    if (!store_) return false;
    const auto supported = supportedProcesses(store_->availableProcesses());
    return std::any_of(supported.begin(), supported.end(), [](const auto& entry) { return entry.isRunningOutput; });
}

QString OnboardingTourModel::appCardDetail() const {
    return isSupportedAppPlaying() ? tr("A supported app is producing audio now.")
                                   : tr("Start music or video in a supported app, then pick it here.");
}

QVariantList OnboardingTourModel::launchableApps() const {
    QVariantList list;
    // This list is fixed at its first use, so a player installed during the tour does not get a
    // card until the next run.
    for (const LaunchablePlayer& player : LaunchablePlayers::installedAtFirstUse()) {
        list.append(QVariantMap{{QStringLiteral("name"), player.name},
                                {QStringLiteral("icon"), player.icon},
                                {QStringLiteral("toolTip"), tr("Open %1 so Zephra can detect it").arg(player.name)}});
    }
    return list;
}

bool OnboardingTourModel::hasFirstSignal() const {
    return store_ && store_->retention().hasFirstSignal();
}

QString OnboardingTourModel::listenKicker() const {
    return hasFirstSignal() ? tr("SIGNAL FOUND") : tr("LISTEN FOR IT");
}

QString OnboardingTourModel::listenTitle() const {
    return hasFirstSignal() ? tr("Now make the difference obvious.") : tr("Start playback and watch for live signal.");
}

QString OnboardingTourModel::listenDetail() const {
    return hasFirstSignal() ? tr("Choose one safe starting point. Zephra remembers it immediately, and the bypass "
                                 "button lets you compare before and after.")
                            : tr("The route is ready. Zephra will recognize the first non-silent audio without "
                                 "recording or inspecting what you play.");
}

QString OnboardingTourModel::closingPanelTitle() const {
    return didPersonalize_ ? tr("Personalization saved") : tr("Your desk saves continuously");
}

QString OnboardingTourModel::closingPanelIcon() const {
    return didPersonalize_ ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("internaldrive");
}

void OnboardingTourModel::setTroubleshootingDelayMs(int delayMs) {
    if (delayMs == troubleshootingDelayMs_) return;
    // A timer already running keeps its old interval; the new delay counts from the next
    // personalizeAppeared().
    troubleshootingDelayMs_ = delayMs;
    emit troubleshootingDelayMsChanged();
}

QString OnboardingTourModel::selectedRouteIDForView() const {
    return selectedRouteID_ ? QString::fromStdString(selectedRouteID_->toString()) : QString();
}

// --- Stage changes ------------------------------------------------------------------------------

void OnboardingTourModel::setStage(Stage stage) {
    if (stage == stage_) return;
    stage_ = stage;
    emit stageChanged();
}

void OnboardingTourModel::setSelectedPath(RetentionRouteKind path) {
    // An unset path equals no value, so the first choice always gets through and is announced.
    if (selectedPath_ == path) return;
    selectedPath_ = path;
    emit selectedPathChanged();
}

void OnboardingTourModel::setSelectedRouteID(std::optional<support::Uuid> id) {
    if (id == selectedRouteID_) return;
    selectedRouteID_ = id;
    emit selectedRouteIDChanged();
}

void OnboardingTourModel::chooseApp() {
    // The path is set before the stage, so whatever reacts to stageChanged already sees the new
    // choice.
    setSelectedPath(RetentionRouteKind::app);
    setStage(Connect);
}

void OnboardingTourModel::choosePlayerDeck() {
    setSelectedPath(RetentionRouteKind::player);
    setStage(Connect);
}

void OnboardingTourModel::connectProcess(qint64 objectID) {
    if (!store_) return;
    const auto& available = store_->availableProcesses();
    const auto found = std::find_if(available.begin(), available.end(),
                                    [&](const auto& entry) { return static_cast<qint64>(entry.objectID) == objectID; });
    // The process may have gone since the view was filled; then nothing happens and the stage
    // stays. The entry is copied so that connect() does not depend on the store's list while it
    // changes the store.
    if (found != available.end()) connect(ProcessDiscoveryService::Entry(*found));
}

void OnboardingTourModel::connect(const ProcessDiscoveryService::Entry& entry) {
    if (!store_) return;
    store_->addRoute(entry);
    // The route's id is read back from the selection, which relies on addRoute() selecting the
    // route it adds. With nothing selected the tour stays on this stage.
    const std::optional<support::Uuid> routeID = store_->selectedRouteID();
    if (!routeID) return;
    setSelectedRouteID(routeID);
    // Probes, remembers the answer and records it with the engagement controller.
    CapturePermissionState& permission = *store_->capturePermission();
    permission.request();
    // Audio starts only if the permission is granted by now. The tour moves on either way, so a
    // refusal does not hold the user at Connect.
    if (permission.status() == AudioCapturePermission::Status::granted) store_->startAudio(*routeID, false);
    setStage(Personalize);
}

void OnboardingTourModel::addPlayerDeck() {
    if (!store_) return;
    store_->addLocalPlayerRoute();
    // The deck's route is also taken from the store's selection, but no capture permission is
    // requested and no audio started here.
    setSelectedRouteID(store_->selectedRouteID());
    setStage(Personalize);
}

void OnboardingTourModel::usePlayerDeckInstead() {
    // Switches the path without touching the stage; the deck itself is added by addPlayerDeck().
    setSelectedPath(RetentionRouteKind::player);
}

void OnboardingTourModel::back() {
    // Going back changes only the stage: the chosen path and the route already added remain. From
    // Choose there is nowhere to go, and the call does nothing.
    if (stage_ == Personalize)
        setStage(Connect);
    else if (stage_ == Connect)
        setStage(Choose);
}

void OnboardingTourModel::skip() {
    end(RetentionDestination::routeList);
}

void OnboardingTourModel::finish() {
    // Only the player path leads to the deck; the app path, and no path at all, lead to the EQ
    // editor.
    end(selectedPath_ == RetentionRouteKind::player ? RetentionDestination::playerDeck
                                                    : RetentionDestination::eqEditor);
}

void OnboardingTourModel::end(RetentionDestination destination) {
    if (hasEnded_) return;
    // Set before anything else runs, so a handler that calls skip() or finish() again returns at
    // once and the setup is completed a single time.
    hasEnded_ = true;
    troubleshootingTimer_.stop();
    // Recorded before finished() is emitted, so a listener that reads the retention state finds
    // the setup complete.
    if (store_) store_->retention().completeGuidedSetup(destination);
    emit finished(qText(rawValue(destination)));
}

void OnboardingTourModel::launchPlayer(const QString& name) {
    // Searches the folders afresh, so a player removed since its card was built is not started.
    LaunchablePlayers::launch(name, InstalledApplications::standard());
}

void OnboardingTourModel::recordPermission(const QString& status) {
    const auto parsed = AudioCapturePermission::fromRawValue(status.toStdString());
    // Text that names no known status is ignored instead of being recorded as some default.
    if (store_ && parsed) store_->retention().recordPermission(*parsed);
}

// --- The first signal and the personalize stage ---------------------------------------------------

void OnboardingTourModel::retentionStateChanged() {
    const bool signal = hasFirstSignal();
    // stateChanged covers more than the first signal, so only a flip of that one value goes
    // further.
    if (signal == lastHasFirstSignal_) return;
    lastHasFirstSignal_ = signal;
    if (signal) {
        waitingForSignal_ = false;
        showTroubleshooting_ = false;
        // Without this a wait begun earlier could still run out after the signal was found.
        troubleshootingTimer_.stop();
    }
    emit firstSignalChanged();
    emit personalizeChanged();
}

void OnboardingTourModel::personalizeAppeared() {
    // With a signal already present there is nothing to wait for, and the timer is not started.
    waitingForSignal_ = !hasFirstSignal();
    // One wait per tour: a new appearance starts it again, so an earlier one never offers help
    // sooner than the full delay after the stage last came on screen.
    if (waitingForSignal_) troubleshootingTimer_.start(troubleshootingDelayMs_);
    emit personalizeChanged();
}

void OnboardingTourModel::troubleshootingDelayElapsed() {
    // Asked again at the moment of the timeout, so help is not shown once audio has been heard.
    if (hasFirstSignal()) return;
    showTroubleshooting_ = true;
    emit personalizeChanged();
}

std::optional<support::Uuid> OnboardingTourModel::targetRouteID() const {
    if (!store_) return std::nullopt;
    // The tour's own route goes before the store's selection. If that route has since been removed
    // the result is empty; it does not fall back to the selected one, so a starting point never
    // lands on a route the user did not set up here.
    const std::optional<support::Uuid> id = selectedRouteID_ ? selectedRouteID_ : store_->selectedRouteID();
    if (!id || !store_->route(*id)) return std::nullopt;
    return id;
}

void OnboardingTourModel::showNote(const QString& note) {
    personalizeNote_ = note;
    emit personalizeChanged();
}

void OnboardingTourModel::applyPopStartingPoint() {
    const auto routeID = targetRouteID();
    // A route id is returned only when there is a store, so store_ needs no check of its own
    // below. The same holds for the two actions that follow.
    if (!routeID) return;
    store_->setGenre(GenrePreset::pop, *routeID);
    // Written after the genre, so the lift is the later of the two changes. The "+2 dB" in the
    // note is fixed text and has to be kept in step with presenceLiftDb.
    store_->setBandGain(presenceLiftDb, presenceBandID, *routeID);
    didPersonalize_ = true;
    showNote(tr("Pop tuning applied — presence lifted +2 dB. Saved."));
}

void OnboardingTourModel::applyAITune() {
    const auto routeID = targetRouteID();
    if (!routeID) return;
    store_->aiTune().setAITuneScope(RecommendationScope::song, *routeID);
    // Set before showNote(), whose personalizeChanged signal then announces the flag and the note
    // together.
    didPersonalize_ = true;
    showNote(tr("AI Tune on — shaping every band to this song, live."));
}

void OnboardingTourModel::compareBypass() {
    const auto routeID = targetRouteID();
    if (!routeID) return;
    store_->toggleCustomEQBypass(*routeID);
    // The route is read again after the toggle, so the note tells the state the store really
    // holds. Comparing is not counted as personalizing, and didPersonalize_ stays as it was.
    const auto route = store_->route(*routeID);
    showNote(route && route->customEQBypassed ? tr("Bypass on — hearing the original, untuned.")
                                              : tr("Bypass off — hearing your tuning."));
}

}  // namespace sorvane
