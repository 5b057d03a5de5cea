// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/main_window_model.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "core/lyrics/remote_lyrics_consent.h"
#include "core/models/genre_preset.h"
#include "core/models/main_view_mode.h"
#include "core/support/raw_value.h"
#include "core/support/settings_registry.h"
#include "ui/engagement/retention_controller.h"
#include "ui/shell/main_window_geometry.h"
#include "ui/store/cpp_owned.h"

namespace sorvane {
namespace {

// Joins the store, its player and retention controller, the stored settings, the desktop's flags
// and the hosting window into values that QML reads. Apart from store, window and optimizer, the
// properties share one changed signal and are read afresh after it, so a handler of new input
// mostly just calls refresh. The store and the window can be set in either order and replaced
// later; each setter drops the old connections first. Whether the lyrics column shows decides the
// minimum size, which ties the store's side to the window's.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A prefix test, so platform names such as wayland-egl count too. Wayland clients cannot position
// their own top-level windows, so the answer decides whether a grown frame is applied with its
// position or by size alone.
bool isWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

}  // namespace

MainWindowModel::MainWindowModel(QObject* parent) : QObject(parent), platformAllowsPlacement_(!isWayland()) {}

MainWindowModel::~MainWindowModel() = default;

void MainWindowModel::setStore(RouteStore* store) {
    if (store_ == store) return;
    // The handles cover the store, its player and its retention controller alike, so nothing from
    // the old store calls in here after the swap.
    for (const auto& connection : storeConnections_) disconnect(connection);
    storeConnections_.clear();
    settings_.stop();
    store_ = store;
    // The views let go of the old optimizer when storeChanged is announced; it goes after that.
    std::unique_ptr<OptimizationEngineModel> retired =
        std::exchange(optimizer_, store_ ? std::make_unique<OptimizationEngineModel>(store_->defaults()) : nullptr);
    cppOwned(optimizer_.get());
    connectStore();
    // Noted before the refresh below, so that refresh finds no change in the column and leaves the
    // sizing to the call at the end.
    lastLyricsPanelVisible_ = lyricsPanelVisible();
    emit storeChanged();
    // Ownership passes from the pointer to the event loop, so code still running on the old
    // optimizer can return before it is deleted.
    if (retired) retired.release()->deleteLater();
    refresh();
    enforceWindowMinSize();
}

void MainWindowModel::connectStore() {
    if (!store_) return;
    settings_.start(store_->defaults(), store_, this, [this] { refresh(); });
    // These connections are what keeps the computed properties current. A property that comes to
    // read another part of the store needs that part's signal here as well, or its bindings go
    // stale.
    const auto update = [this] { refresh(); };
    for (const auto signal :
         {&RouteStore::routesChanged, &RouteStore::selectedRouteIDChanged, &RouteStore::viewModeChanged,
          &RouteStore::liveEnginesChanged, &RouteStore::meterModelsChanged, &RouteStore::isLowPowerModeChanged})
        storeConnections_ << connect(store_, signal, this, update);
    LocalPlayerModel* player = store_->playerModel();
    storeConnections_ << connect(player, &LocalPlayerModel::currentTrackIdChanged, this, update);
    storeConnections_ << connect(player, &LocalPlayerModel::isPlayingChanged, this, update);
    RetentionController* retention = &store_->retention();
    for (const auto signal :
         {&RetentionController::currentNudgeChanged, &RetentionController::shouldPresentAnalyticsConsentChanged})
        storeConnections_ << connect(retention, signal, this, update);
    storeConnections_ << connect(retention, &RetentionController::stateChanged, this,
                                 &MainWindowModel::refreshOnShownRetentionChange);
    storeConnections_ << connect(retention, &RetentionController::requestedDestinationChanged, this,
                                 &MainWindowModel::routeRequestedDestination);
}

void MainWindowModel::refreshOnShownRetentionChange() {
    if (!store_) return;
    const RetentionController& retention = store_->retention();
    // Holds the same three values in the same order as refresh stores them. Change both places
    // together, or a shown change is missed.
    const std::tuple<bool, bool, std::int64_t> shown{retention.state().activationChecklistVisible,
                                                     retention.hasActivated(),
                                                     retention.state().routeStartFailureCount};
    // The stored copy is not updated here: refresh does it, so every refresh, whatever its cause,
    // moves the point of comparison.
    if (shown == shownRetention_) return;
    refresh();
}

void MainWindowModel::refresh() {
    // The snapshot is taken before changed goes out, so a state change set off by a view's handler
    // is compared with what is being shown now.
    if (store_) {
        const RetentionController& retention = store_->retention();
        shownRetention_ = {retention.state().activationChecklistVisible, retention.hasActivated(),
                           retention.state().routeStartFailureCount};
    }
    const bool visible = lyricsPanelVisible();
    emit changed();
    // The minimum is enforced only when the column comes or goes. Coming, it raises the needed
    // width from 1280 to 1590 and may grow the window; going, it lowers the minimum but leaves the
    // window as wide as it is, since frames are only ever clamped up.
    if (visible != lastLyricsPanelVisible_) {
        lastLyricsPanelVisible_ = visible;
        enforceWindowMinSize();
    }
}

// --- Desktop inputs ----------------------------------------------------------------------------------

void MainWindowModel::setSystemReduceMotion(bool value) {
    if (systemReduceMotion_ == value) return;
    systemReduceMotion_ = value;
    emit changed();
}

void MainWindowModel::setSystemReduceTransparency(bool value) {
    if (systemReduceTransparency_ == value) return;
    systemReduceTransparency_ = value;
    emit changed();
}

void MainWindowModel::setDimFlashingLights(bool value) {
    if (dimFlashingLights_ == value) return;
    dimFlashingLights_ = value;
    emit changed();
}

void MainWindowModel::setSystemLowPower(bool value) {
    const bool differs = systemLowPower_ != value;
    systemLowPower_ = value;
    // The store is told even when the flag is unchanged, while the views hear of real differences
    // only.
    if (store_) store_->setLowPowerMode(value);
    if (differs) emit changed();
}

// --- Settings and what follows from them -------------------------------------------------------------

bool MainWindowModel::lyricsPanelOpen() const {
    return settings_.read<settings::lyricsPanelOpen>();
}

void MainWindowModel::setLyricsPanelOpen(bool open) {
    settings_.write<settings::lyricsPanelOpen>(open);
    // Refreshes directly, so the column and the window's minimum size have caught up when the call
    // returns.
    refresh();
}

bool MainWindowModel::onboardingCompleted() const {
    return settings_.read<settings::onboardingCompleted>();
}

bool MainWindowModel::lyricsPanelVisible() const {
    // The stored setting alone is not enough: outside the eq view, or without a current track, the
    // column is hidden while the setting stays true, so it comes back by itself once both
    // conditions hold again.
    if (!store_ || !lyricsPanelOpen()) return false;
    return store_->viewMode() == MainViewMode::eq && store_->playerModel()->currentTrackID().has_value();
}

QString MainWindowModel::selectedTheme() const {
    const std::string raw = settings_.read<settings::themeSelection>();
    // A stored name that matches no preset falls back to flat. Converting the preset back to text
    // means the views receive only names that exist.
    const GenrePreset preset = support::fromRawValue<GenrePreset>(raw).value_or(GenrePreset::flat);
    return qText(rawValue(preset));
}

QString MainWindowModel::activeTheme() const {
    // Switching themes off leaves the stored selection alone, so switching them on again restores
    // it.
    return settings_.read<settings::themesEnabled>() ? selectedTheme() : qText(rawValue(GenrePreset::flat));
}

bool MainWindowModel::minimalMotion() const {
    const bool playing = store_ && store_->playerModel()->isPlaying();
    return playing || systemReduceMotion_ || settings_.read<settings::alwaysMinimalMotion>();
}

// Each of the five environment properties calls this and picks one field, so they all follow from
// the same inputs under one rule. A new input needs a line here and a changed signal when it
// varies.
ViewEnvironmentValues MainWindowModel::environmentValues() const {
    ViewEnvironmentInputs inputs;
    inputs.deckPlaying = store_ && store_->playerModel()->isPlaying();
    inputs.systemReduceMotion = systemReduceMotion_;
    inputs.systemReduceTransparency = systemReduceTransparency_;
    inputs.alwaysMinimalMotion = settings_.read<settings::alwaysMinimalMotion>();
    inputs.userReduceTransparency = settings_.read<settings::reduceTransparency>();
    inputs.dimFlashingLights = dimFlashingLights_;
    inputs.storeLowPowerMode = store_ && store_->isLowPowerMode();
    inputs.windowVisible = uiVisible_;
    return rootViewEnvironmentValues(inputs);
}

QList<QObject*> MainWindowModel::liveMeters() const {
    QList<QObject*> meters;
    if (!store_) return meters;
    for (const auto& id : store_->liveEngines()) meters << store_->meters().model(id);
    return meters;
}

// --- Content -----------------------------------------------------------------------------------------

bool MainWindowModel::showsCommunity() const {
    return store_ && store_->viewMode() == MainViewMode::community;
}

QString MainWindowModel::editorRouteID() const {
    // The order matters: the second test guards the dereference in the third, which catches a
    // selected id whose route the store no longer holds.
    if (!store_ || !store_->selectedRouteID() || !store_->route(*store_->selectedRouteID())) return {};
    return qText(store_->selectedRouteID()->toString());
}

bool MainWindowModel::lyricsPanelFits(double offeredContentWidth) const {
    return MainWindowGeometry::lyricsPanelFits(offeredContentWidth);
}

void MainWindowModel::closeLyricsPanel() {
    setLyricsPanelOpen(false);
}

// --- Presentations -----------------------------------------------------------------------------------

void MainWindowModel::setPresenting(bool& flag, bool value) {
    if (flag == value) return;
    flag = value;
    emit changed();
}

bool MainWindowModel::showsAnalyticsConsent() const {
    return store_ && store_->retention().shouldPresentAnalyticsConsent();
}

QString MainWindowModel::nudgeCard() const {
    // Onboarding hides the card without touching the controller's nudge, so a nudge still current
    // shows once the tour closes.
    if (!store_ || isPresentingOnboarding_) return {};
    const auto nudge = store_->retention().currentNudge();
    return nudge ? qText(rawValue(*nudge)) : QString();
}

bool MainWindowModel::showsActivationChecklist() const {
    if (!store_ || isPresentingOnboarding_) return false;
    const RetentionController& retention = store_->retention();
    // Activation hides the checklist even while the state still marks it visible.
    return retention.state().activationChecklistVisible && !retention.hasActivated();
}

QString MainWindowModel::feedbackDiagnosticSummary() const {
    if (!store_) return {};
    const std::int64_t failures = store_->retention().state().routeStartFailureCount;
    if (failures < 1) return {};
    return tr("Coarse diagnostics: ") + QString::number(failures) + tr(" recent route-start failures; distribution ") +
           qText(rawValue(store_->distributionChannel()));
}

bool MainWindowModel::showsSoftwareUpdate() const {
    return store_ && store_->distributionChannel() == DistributionChannel::direct;
}

void MainWindowModel::appear() {
    if (!store_) return;
    RetentionController& retention = store_->retention();
    // Runs ahead of the guided-setup question, so that its answer can take account of the old
    // onboarding flag and of routes that already exist.
    retention.migrateLegacyOnboarding(onboardingCompleted(), !store_->routes().empty());
    if (retention.shouldShowGuidedSetup()) setPresenting(isPresentingOnboarding_, true);
    // Hands the desktop's flag over again, as it may have arrived before there was a store to take
    // it.
    store_->setLowPowerMode(systemLowPower_);
}

void MainWindowModel::finishOnboarding(const QString& destination) {
    settings_.write<settings::onboardingCompleted>(true);
    // Closed before the destination is handled, because the setup destination opens onboarding
    // again; the other way round, this line would shut it at once. A name that matches no
    // destination simply ends the tour.
    setPresenting(isPresentingOnboarding_, false);
    if (const auto target = support::fromRawValue<RetentionDestination>(destination.toStdString()))
        handleRetentionDestination(*target);
}

void MainWindowModel::openSettings() {
    setPresenting(isPresentingSettings_, true);
}

void MainWindowModel::closeSettings() {
    setPresenting(isPresentingSettings_, false);
}

void MainWindowModel::replayTourFromSettings() {
    // Settings closes first, so the views are at no point told to present both sheets.
    setPresenting(isPresentingSettings_, false);
    setPresenting(isPresentingOnboarding_, true);
}

void MainWindowModel::sendFeedbackFromSettings() {
    setPresenting(isPresentingSettings_, false);
    openFeedback();
}

void MainWindowModel::openFeedback() {
    if (store_) store_->retention().recordFeedbackOpened();
    setPresenting(isPresentingFeedback_, true);
}

void MainWindowModel::closeFeedback() {
    setPresenting(isPresentingFeedback_, false);
}

void MainWindowModel::toggleProcessPicker() {
    setPresenting(isPresentingProcessPicker_, !isPresentingProcessPicker_);
}

void MainWindowModel::openProcessPicker() {
    setPresenting(isPresentingProcessPicker_, true);
}

void MainWindowModel::closeProcessPicker() {
    setPresenting(isPresentingProcessPicker_, false);
}

void MainWindowModel::chooseFeedbackCategory(const QString& category) {
    const auto chosen = support::fromRawValue<RetentionFeedbackCategory>(category.toStdString());
    // A category name that matches none is ignored.
    if (store_ && chosen) store_->retention().recordFeedbackCategory(*chosen);
}

void MainWindowModel::noteFirstRemoteLyricsSync() {
    setPresenting(isPresentingLyricsAttestation_, true);
}

void MainWindowModel::answerLyricsAttestation(bool ownsMusic) {
    // Non-null settings imply a store, which is why the player can be reached below without
    // another check. The answer is recorded before the reload, so the look-up runs with the new
    // consent. The sheet closes in either case.
    if (support::UserDefaults* settings = defaults()) {
        RemoteLyricsConsent(*settings).record(ownsMusic);
        if (ownsMusic) store_->playerModel()->reloadLyricsAfterConsentChange();
    }
    setPresenting(isPresentingLyricsAttestation_, false);
}

// --- Engagement cards and destinations ---------------------------------------------------------------

void MainWindowModel::openNudge() {
    if (!store_) return;
    if (const auto nudge = store_->retention().currentNudge()) handleNudge(*nudge);
}

// Needs a store: openNudge checks for one before it calls. The nudge comes by value, so it stays
// valid when the controller drops its current one.
void MainWindowModel::handleNudge(RetentionNudge nudge) {
    RetentionController& retention = store_->retention();
    switch (nudge) {
        // A missing enabler counts as a failure, just like one that returns false.
        case RetentionNudge::launchAtLogin:
            // The card stays when the login item could not be switched on: nothing is recorded as done.
            if (!enableLaunchAtLogin_ || !enableLaunchAtLogin_()) return;
            retention.recordFeature(RetentionFeature::launchAtLogin);
            retention.openCurrentNudge();
            return;
        // Does what openFeedback does, then takes the card away as a postponement, not as a
        // refusal.
        case RetentionNudge::feedback:
            retention.recordFeedbackOpened();
            setPresenting(isPresentingFeedback_, true);
            retention.dismissNudge(false);
            return;
        default:
            retention.openCurrentNudge();
    }
}

void MainWindowModel::postponeNudge() {
    // The argument tells the two answers apart: false postpones, true in refuseNudge turns the
    // nudge down.
    if (store_) store_->retention().dismissNudge(false);
}

void MainWindowModel::refuseNudge() {
    if (store_) store_->retention().dismissNudge(true);
}

void MainWindowModel::continueActivationChecklist() {
    if (store_) store_->retention().openActivationChecklist();
}

void MainWindowModel::dismissActivationChecklist() {
    if (store_) store_->retention().dismissActivationChecklist();
}

void MainWindowModel::routeRequestedDestination() {
    if (!store_) return;
    const auto destination = store_->retention().requestedDestination();
    // Consuming a request can announce the change once more; that second call finds nothing and
    // ends here.
    if (!destination) return;
    handleRetentionDestination(*destination);
    // Consumed only after it has been acted on, so the request still stands while the window and
    // the route are being prepared.
    store_->retention().consumeRequestedDestination();
}

void MainWindowModel::handleRetentionDestination(RetentionDestination destination) {
    // Done first for every destination, as a request can come while the window is hidden or
    // buried. It is shown before it is raised and activated, since those two act on a window that
    // is up.
    if (window_) {
        window_->show();
        window_->raise();
        window_->requestActivate();
    }
    // Setup needs no store and keeps the current view mode, so it is handled before both.
    if (destination == RetentionDestination::setup) {
        setPresenting(isPresentingOnboarding_, true);
        return;
    }
    if (!store_) return;
    // All remaining destinations leave the community view, including those that reach the default
    // case and do nothing further.
    store_->setViewMode(MainViewMode::eq);
    switch (destination) {
        case RetentionDestination::eqEditor:
        case RetentionDestination::correctionPicker:
            // An existing selection is kept. With none, the first route is selected here, before
            // the test below asks whether there is a route to edit.
            if (!store_->selectedRouteID() && !store_->routes().empty())
                store_->setSelectedRouteID(store_->routes().front().id);
            // The request waits on the store until an editor takes it; with no route to edit no editor
            // ever would, and a request left standing would open the picker unasked later.
            if (destination == RetentionDestination::correctionPicker && !editorRouteID().isEmpty())
                store_->setCorrectionPickerRequested(true);
            break;
        case RetentionDestination::playerDeck:
            store_->addLocalPlayerRoute();
            break;
        default:
            break;
    }
}

// --- The window --------------------------------------------------------------------------------------

void MainWindowModel::setWindow(QWindow* window) {
    if (window_ == window) return;
    for (const auto& connection : windowConnections_) disconnect(connection);
    windowConnections_.clear();
    if (window_) window_->removeEventFilter(this);
    // The occlusion watcher was built on the old window, so it goes before the pointer moves on.
    occlusion_.reset();
    window_ = window;
    emit windowChanged();
    // Without a window, the last visibility reported stays in force until another window is set.
    if (!window_) return;
    occlusion_ = std::make_unique<X11WindowOcclusion>(*window_);
    occlusion_->watchNativeWindow();
    windowConnections_ << connect(occlusion_.get(), &X11WindowOcclusion::fullyObscuredChanged, this,
                                  &MainWindowModel::updateUIVisible);
    // These two calls cover the state the window is already in, since the filter and signals below
    // report only later changes. Sizing before the width and height connections exist also keeps
    // this first growth from calling back in.
    enforceWindowMinSize();
    updateUIVisible();
    window_->installEventFilter(this);
    windowConnections_ << connect(window_, &QWindow::visibilityChanged, this, &MainWindowModel::updateUIVisible);
    windowConnections_ << connect(window_, &QWindow::widthChanged, this, &MainWindowModel::growWindowToMinimum);
    windowConnections_ << connect(window_, &QWindow::heightChanged, this, &MainWindowModel::growWindowToMinimum);
    // The minimum is capped to the screen, so moving to another one can change it: with lyrics it
    // is 1590 wide on a 1920 screen but 1366 on a 1366 one.
    windowConnections_ << connect(window_, &QWindow::screenChanged, this, [this] {
        emit changed();
        enforceWindowMinSize();
    });
}

void MainWindowModel::updateUIVisible() {
    if (!window_) return;
    const QWindow::Visibility visibility = window_->visibility();
    const bool covered = occlusion_ && occlusion_->isFullyObscured();
    const bool visible =
        visibility != QWindow::Hidden && visibility != QWindow::Minimized && window_->isExposed() && !covered;
    // The store is told on every call, ahead of the equality test, which spares only the views.
    if (store_) store_->setUIVisible(visible);
    if (uiVisible_ == visible) return;
    uiVisible_ = visible;
    emit changed();
}

bool MainWindowModel::eventFilter(QObject* watched, QEvent* event) {
    // Exposure changes come as expose events only; the window has taken note before its filters run.
    // A native window made anew (shown again after a hide) is watched for covering windows too.
    if (watched == window_ && event->type() == QEvent::Expose) {
        // The native window is watched before visibility is worked out, so the covered test below
        // speaks of the window that exists now.
        if (occlusion_) occlusion_->watchNativeWindow();
        updateUIVisible();
    }
    // This filter only listens: the base class returns false, so the window still gets its event.
    return QObject::eventFilter(watched, event);
}

std::optional<QRectF> MainWindowModel::visibleScreenFrame() const {
    // With no window or no screen there is no frame, and callers then apply the sizes uncapped and
    // unshifted.
    if (!window_ || !window_->screen()) return std::nullopt;
    return QRectF(window_->screen()->availableGeometry());
}

QSizeF MainWindowModel::minimumSize() const {
    return MainWindowGeometry::minimumSize(lyricsPanelVisible(), visibleScreenFrame());
}

void MainWindowModel::enforceWindowMinSize() {
    if (!window_) return;
    const QSizeF needed = minimumSize();
    window_->setMinimumSize(needed.toSize());
    window_->setSizeIncrement(QSize(1, 1));
    clampWindowFrameUp(needed);
    // The timer is dropped if this model is destroyed first, and the window is checked again when
    // it fires. The size is captured by value, so a later change of the lyrics column does not
    // alter this pass; that change queues its own.
    QTimer::singleShot(0, this, [this, needed] { clampWindowFrameUp(needed); });
}

void MainWindowModel::growWindowToMinimum() {
    if (!window_ || window_->visibility() == QWindow::FullScreen) return;
    // Reads the minimum already set on the window. Growing it fires the width and height signals,
    // which lead back here; the loop ends because the frame is then large enough and the clamp
    // returns nothing.
    clampWindowFrameUp(QSizeF(window_->minimumSize()));
}

void MainWindowModel::clampWindowFrameUp(const QSizeF& needed) {
    if (!window_) return;
    const auto grown = MainWindowGeometry::clampFrameUp(QRectF(window_->geometry()), needed, visibleScreenFrame());
    if (!grown) return;
    // Where placement is allowed, position and size go together: a window at 100,100 of 1000 by
    // 600 that needs 1280 by 690 moves to 100,10 on a 1920 by 1080 screen and keeps its bottom at
    // 700. Otherwise the computed position is dropped.
    if (platformAllowsPlacement_) {
        window_->setGeometry(grown->toRect());
    } else {
        window_->resize(grown->size().toSize());
    }
}

}  // namespace sorvane
