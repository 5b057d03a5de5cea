// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/editor_panel_model.h"

#include "core/support/settings_registry.h"
#include "core/support/uuid.h"
#include "ui/editor/editor_labels.h"
#include "ui/kit/genre_theme.h"

namespace sorvane {

namespace {

// Presents one route of the store to the editor panel and passes the user's actions back to the
// store. The shown route's record is held by shown_, and route_ is a reference to it, so the
// getters compute their answers from the current record on each call and keep no copies. Store,
// history and setting changes all end in refresh(), whose changed() signal makes bindings read the
// getters again. Either the store or the route can be absent, so the code checks for both before
// using them.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

EditorPanelModel::EditorPanelModel(QObject* parent) : QObject(parent) {
    // This connection is between the model and its own member, so it stays out of connections_ and
    // survives a change of store.
    connect(&shown_, &ShownRoute::changed, this, &EditorPanelModel::refresh);
}

void EditorPanelModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // Without this the previous store would go on triggering refreshes. The list holds only
    // connections made to the store or its music observer.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    // The settings watch is tied to the old store's defaults, so it is stopped here and started
    // again only when there is a new store.
    settings_.stop();
    store_ = store;
    if (store_) {
        for (const auto signal : {&RouteStore::availableOutputDevicesChanged, &RouteStore::multichannelOutputChanged,
                                  &RouteStore::meterModelsChanged})
            connections_ << connect(store_, signal, this, &EditorPanelModel::refresh);
        connections_ << connect(&store_->musicObserver(), &MusicAppObserver::historyChanged, this,
                                &EditorPanelModel::refresh);
        settings_.start(store_->defaults(), store_, this, [this] { refresh(); });
    }
    // Comes after store_ is replaced, so a refresh that this call sets off already reads the new
    // store.
    shown_.setStore(store);
    emit storeChanged();
}

void EditorPanelModel::setRouteID(const QString& routeID) {
    // The ID lives only in shown_, which also answers routeID(), so there is no second copy to
    // keep in step.
    if (routeID == shown_.routeID()) return;
    shown_.setRouteID(routeID);
    emit routeIDChanged();
}

void EditorPanelModel::refresh() {
    emit changed();
    // The chain's safety ceiling, behind the accent, follows the record once the store's edit is done.
    if (chainReadPending_) return;
    // The flag merges bursts: three refreshes before the event loop runs again emit changed()
    // three times at once, but queue only one later emission.
    chainReadPending_ = true;
    // With this object as context, Qt drops the queued call if the model is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a refresh caused by a listener can queue a new
            // read.
            chainReadPending_ = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

QString EditorPanelModel::displayName() const {
    return route_ ? QString::fromStdString(route_->displayName) : QString();
}

QString EditorPanelModel::subtitle() const {
    return route_ ? editor_labels::routeSubtitle(*route_) : QString();
}

QString EditorPanelModel::glyph() const {
    return editor_labels::routeGlyph(displayName());
}

InterfaceAccent EditorPanelModel::accent() const {
    if (!store_ || !route_) return InterfaceAccent::neutral;
    const auto chain = store_->dspChain(route_->id);
    // The ceiling is read from the live chain, not from the route's record. A route without a
    // chain counts as having no active ceiling.
    return editor_labels::routeAccent(*route_, chain && chain->isSafetyCeilingActive());
}

void EditorPanelModel::setThemeAccent(const QColor& accent) {
    if (accent == themeAccent_) return;
    themeAccent_ = accent;
    emit changed();
}

QColor EditorPanelModel::headerAccent() const {
    return editor_labels::headerAccent(accent(), themeAccent_);
}

QString EditorPanelModel::outputName() const {
    // Without a store the empty list leads to the "System Default" text.
    return editor_labels::defaultOutputName(store_ ? store_->availableOutputDevices()
                                                   : std::vector<OutputDeviceInfo>{});
}

bool EditorPanelModel::multichannelSupported() const {
    return store_ && route_ && store_->outputSupportsMultichannel(route_->id);
}

bool EditorPanelModel::multichannelEnabled() const {
    return settings_.read<settings::multichannelOutput>();
}

QString EditorPanelModel::multichannelLabel() const {
    return editor_labels::multichannelLabel(multichannelSupported(), multichannelEnabled());
}

QString EditorPanelModel::multichannelTooltip() const {
    return editor_labels::multichannelTooltip(multichannelSupported());
}

void EditorPanelModel::setMultichannel(bool enabled) {
    // Writing the value the store holds would restart every live route for nothing.
    if (!store_ || enabled == store_->multichannelOutputEnabled()) return;
    store_->setMultichannelOutput(enabled);
}

bool EditorPanelModel::showsSuggestion() const {
    if (!store_ || !route_) return false;
    const auto suggestion = store_->musicObserver().history().suggestedPreset();
    // A suggestion equal to the route's selected genre is hidden, so applying one makes it
    // disappear once the record shows the new genre.
    return suggestion && suggestion->preset != route_->selectedGenre;
}

QString EditorPanelModel::suggestedPresetName() const {
    if (!store_) return {};
    // The route is not consulted here, so a name can be returned while showsSuggestion() is false;
    // visibility must come from that getter.
    const auto suggestion = store_->musicObserver().history().suggestedPreset();
    // The namespace is spelled out because the member displayName() would otherwise hide the free
    // function.
    return suggestion ? qText(sorvane::displayName(suggestion->preset)) : QString();
}

QString EditorPanelModel::suggestionSource() const {
    if (!store_) return {};
    const auto suggestion = store_->musicObserver().history().suggestedPreset();
    return suggestion ? QString::fromStdString(suggestion->source) : QString();
}

QColor EditorPanelModel::suggestionColor() const {
    const auto suggestion = store_ ? store_->musicObserver().history().suggestedPreset() : std::nullopt;
    return GenreTheme::matching(suggestion ? std::optional<GenrePreset>(suggestion->preset) : std::nullopt).accent();
}

void EditorPanelModel::applySuggestion() {
    if (!store_ || !route_) return;
    // The suggestion is read again at the moment of applying, so the genre set is the history's
    // current one, even if the panel has not yet redrawn.
    const auto suggestion = store_->musicObserver().history().suggestedPreset();
    if (suggestion) store_->setGenre(suggestion->preset, route_->id);
}

void EditorPanelModel::dismissSuggestion() {
    if (store_) store_->musicObserver().dismissSuggestion();
}

bool EditorPanelModel::takeCorrectionPickerRequest(bool canPresentPicker) {
    if (!store_ || !store_->isCorrectionPickerRequested()) return false;
    // Cleared only where the picker can open, so a request is never dropped unseen.
    if (!canPresentPicker || !route_) return false;
    // Taking the request uses it up: the next call returns false until the store is asked again.
    store_->setCorrectionPickerRequested(false);
    return true;
}

void EditorPanelModel::armPlayer() {
    if (store_ && route_) store_->startAudio(route_->id, false);
}

RouteMeterModel* EditorPanelModel::meter() const {
    // Without a store or a route, the shared silent model stands in, so bindings to the meter
    // still have an object to read.
    if (!store_) return &RouteMeterModel::silent();
    return route_ ? store_->meters().model(route_->id) : &RouteMeterModel::silent();
}

}  // namespace sorvane
