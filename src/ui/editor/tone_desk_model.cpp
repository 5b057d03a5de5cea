// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/tone_desk_model.h"

#include <QVariantMap>

#include <array>
#include <cmath>

#include "core/support/settings_registry.h"
#include "core/support/uuid.h"
#include "ui/editor/editor_labels.h"
#include "ui/kit/eq_curve_view.h"

namespace sorvane {

namespace {

// Passes the length because a string view need not be null-terminated.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// `value` is the text a chosen row hands back to a setter such as `setAITuneScope`; an empty one
// stands for no choice.
QVariantMap menuItem(const QString& label, const QString& value, bool checked, bool separator = false) {
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("checked"), checked},
            {QStringLiteral("separator"), separator}};
}

// The genre rules of AI Tune in the menu's order; "General" stands for flat.
constexpr std::array<GenrePreset, 9> kRuleGenres{GenrePreset::hipHop,    GenrePreset::edm,       GenrePreset::rock,
                                                 GenrePreset::pop,       GenrePreset::vocal,     GenrePreset::acoustic,
                                                 GenrePreset::classical, GenrePreset::reference, GenrePreset::trap};

}  // namespace

// Changes of the shown route arrive here and reload both the cached texts and the curve.
ToneDeskModel::ToneDeskModel(QObject* parent) : QObject(parent) {
    connect(&shown_, &ShownRoute::changed, this, &ToneDeskModel::refresh);
}

QString ToneDeskModel::songMemoryText(SongMemoryStatus status) {
    switch (status) {
        case SongMemoryStatus::learning:
            return tr("LEARNING");
        case SongMemoryStatus::inMemory:
            return tr("IN MEMORY");
        case SongMemoryStatus::none:
            break;
    }
    return {};
}

QString ToneDeskModel::songMemoryIcon(SongMemoryStatus status) {
    switch (status) {
        case SongMemoryStatus::learning:
            return QStringLiteral("waveform");
        case SongMemoryStatus::inMemory:
            return QStringLiteral("brain.fill");
        case SongMemoryStatus::none:
            break;
    }
    return {};
}

QString ToneDeskModel::songMemoryTooltip(SongMemoryStatus status) {
    switch (status) {
        case SongMemoryStatus::learning:
            return tr("Learning song — AI Tune is analyzing this track and will remember it for next time.");
        case SongMemoryStatus::inMemory:
            return tr("Song in memory — AI Tune replays this track with the curve it learned last time.");
        case SongMemoryStatus::none:
            break;
    }
    return {};
}

// A missing setting and a text that names no preset both end up as flat, so callers always get a
// usable preset.
GenrePreset ToneDeskModel::themeFor(const std::optional<std::string>& rawValue) {
    if (!rawValue) return GenrePreset::flat;
    return support::fromRawValue<GenrePreset>(*rawValue).value_or(GenrePreset::flat);
}

void ToneDeskModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // The old observation ends before the store changes, so `changed` follows the settings of one
    // store at a time.
    settings_.stop();
    store_ = store;
    if (store_) settings_.start(store_->defaults(), store_, this, [this] { emit changed(); });
    // Comes after `store_` is set: a change reported from here runs `refresh`, which reads the new
    // store.
    shown_.setStore(store);
    emit storeChanged();
}

void ToneDeskModel::setRouteID(const QString& routeID) {
    if (routeID == shown_.routeID()) return;
    shown_.setRouteID(routeID);
    emit routeIDChanged();
}

void ToneDeskModel::setEditingChannel(int channel) {
    // Clamped before the comparison, so -5 becomes -1 and is silent when -1 is already selected.
    if (channel < -1) channel = -1;
    if (channel == editingChannel_) return;
    editingChannel_ = channel;
    emit editingChannelChanged();
    // The custom curve is read for the edited channel, so it has to be fetched again; the
    // correction curve does not depend on the channel.
    refreshCurve();
}

// Clears the cached AI texts and song status, fills them from the route, then reads the curve
// twice: now and once more from the event loop. `store_` is used here without its own check, so a
// route may be present only while a store is set.
void ToneDeskModel::refresh() {
    songMemoryStatus_ = SongMemoryStatus::none;
    aiStatusLine_.clear();
    aiRationaleSummary_.clear();
    if (route_) {
        songMemoryStatus_ = store_->aiTune().songMemoryStatus(*route_);
        // The status line and the rationale are filled only while AI Tune has a scope; the song
        // memory status is read either way.
        if (route_->aiTuneScope) {
            aiStatusLine_ = store_->aiTune().aiStatusLine(route_->id).value_or(QString());
            aiRationaleSummary_ = editor_labels::aiRationaleSummary(store_->aiTune().aiRecommendations(route_->id));
        }
    }
    refreshCurve();
    emit changed();
    // The store writes a route's record before its chain: read the chain again once the edit is done.
    if (chainReadPending_) return;
    // Merges repeated requests: three refreshes in one pass of the event loop read the curve three
    // times at once but queue a single later read.
    chainReadPending_ = true;
    // With `this` as context, the queued call is discarded if the model is destroyed first. It
    // calls `refreshCurve` rather than `refresh`, so it does not queue itself again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signals go out, so a refresh they cause can queue a read of its
            // own.
            chainReadPending_ = false;
            refreshCurve();
            emit changed();
        },
        Qt::QueuedConnection);
}

// Collects the new curve in locals and swaps it in only if something differs. Without a store or
// route both curves become empty and the rate returns to the default.
void ToneDeskModel::refreshCurve() {
    QVariantList custom;
    QVariantList correction;
    double rate = RouteStore::chainSampleRate;
    if (store_ && route_) {
        custom = EQCurveView::numbersFromSections(store_->customCoefficients(route_->id, editingChannel_));
        correction = EQCurveView::numbersFromSections(store_->correctionCoefficients(route_->id));
        // The chain's own rate replaces the default, so the curve is drawn for the rate its
        // sections run at.
        if (const auto chain = store_->dspChain(route_->id)) rate = chain->customEQ().sampleRate();
    }
    // `refresh` reads the curve twice, so this comparison keeps an unchanged second read from
    // emitting `curveChanged`. The rate counts too, since the same sections describe another curve
    // at another rate.
    if (custom == customCoefficients_ && correction == correctionCoefficients_ && rate == sampleRate_) return;
    customCoefficients_ = custom;
    correctionCoefficients_ = correction;
    sampleRate_ = rate;
    emit curveChanged();
}

// Asks the chain on each call and caches nothing; a route without a chain reports false.
bool ToneDeskModel::isCeilingActive() const {
    if (!store_ || !route_) return false;
    const auto chain = store_->dspChain(route_->id);
    return chain && chain->isSafetyCeilingActive();
}

QString ToneDeskModel::importedProfileName() const {
    if (!route_ || !route_->importedProfileName) return {};
    return editor_labels::abbreviate(QString::fromStdString(*route_->importedProfileName), 18);
}

QString ToneDeskModel::aiChipLabel() const {
    return editor_labels::aiTuneChipLabel(route_ ? route_->aiTuneScope : std::nullopt);
}

QVariantList ToneDeskModel::aiModeItems() const {
    // An empty scope means off, so "Off" is the checked row when no route is shown.
    auto isScope = [this](std::optional<RecommendationScope> scope) {
        return route_ ? route_->aiTuneScope == scope : !scope;
    };
    return {menuItem(tr("Off — manual EQ"), QString(), isScope(std::nullopt)),
            menuItem(tr("This song (live analysis)"), qText(rawValue(RecommendationScope::song)),
                     isScope(RecommendationScope::song)),
            menuItem(tr("My taste (genre + artist history)"), qText(rawValue(RecommendationScope::taste)),
                     isScope(RecommendationScope::taste))};
}

QString ToneDeskModel::aiGenreMenuLabel() const {
    return tr("Genre rules: %1")
        .arg(route_ ? editor_labels::aiGenrePreferenceLabel(route_->aiGenrePreference)
                    : editor_labels::aiGenrePreferenceLabel(std::nullopt));
}

QVariantList ToneDeskModel::aiGenreItems() const {
    // Automatic is the absence of a preference, while General is a stored preference for flat; the
    // two are checked separately. Without a route Automatic is checked.
    auto isPreference = [this](std::optional<GenrePreset> genre) {
        return route_ ? route_->aiGenrePreference == genre : !genre;
    };
    QVariantList items{
        menuItem(tr("Automatic (detected)"), QString(), isPreference(std::nullopt)),
        menuItem(tr("General — no genre lean"), qText(rawValue(GenrePreset::flat)), isPreference(GenrePreset::flat))};
    // Only the first genre row carries the separator flag, which sets the genres apart from the
    // two general choices.
    bool first = true;
    for (const GenrePreset genre : kRuleGenres) {
        items << menuItem(qText(displayName(genre)), qText(rawValue(genre)), isPreference(genre), first);
        first = false;
    }
    return items;
}

// Every status but learning gets the green, including none, for which the text and icon are empty.
QColor ToneDeskModel::songMemoryColor() const {
    // The desktop's orange and green of the dark appearance.
    return songMemoryStatus_ == SongMemoryStatus::learning ? QColor(255, 159, 10) : QColor(48, 209, 88);
}

GenrePreset ToneDeskModel::storedTheme() const {
    return themeFor(settings_.stored<settings::themeSelection>());
}

QVariantList ToneDeskModel::themeItems() const {
    // Read once before the loop, so all rows are compared with the same theme. An unknown stored
    // value checks the flat row.
    const GenrePreset chosen = storedTheme();
    QVariantList items;
    for (const GenrePreset preset : allGenrePresets)
        items << menuItem(qText(displayName(preset)), qText(rawValue(preset)), preset == chosen);
    return items;
}

QString ToneDeskModel::selectedTheme() const {
    return qText(rawValue(storedTheme()));
}

QString ToneDeskModel::selectedThemeName() const {
    return qText(displayName(storedTheme()));
}

QString ToneDeskModel::themeTooltip() const {
    return tr("Themes — current: %1. Changes only the desk's appearance; AI Tune and EQ processing stay untouched.")
        .arg(selectedThemeName());
}

QString ToneDeskModel::muteIcon() const {
    return isMuted() ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill");
}

QString ToneDeskModel::muteTooltip() const {
    return isMuted() ? tr("Muted") : tr("Mute route");
}

void ToneDeskModel::toggleBypass() {
    if (store_ && route_) store_->toggleCustomEQBypass(route_->id);
}

void ToneDeskModel::reset() {
    if (store_ && route_) store_->resetCustomEQ(route_->id);
}

void ToneDeskModel::setAITuneScope(const QString& scope) {
    if (!store_ || !route_) return;
    const auto parsed = support::fromRawValue<RecommendationScope>(scope.toStdString());
    // An empty text is the "Off" row and clears the scope; any other text has to name a scope, or
    // the call is ignored and the current one stays.
    if (!scope.isEmpty() && !parsed) return;
    store_->aiTune().setAITuneScope(parsed, route_->id);
}

void ToneDeskModel::setAIGenrePreference(const QString& genre) {
    if (!store_ || !route_) return;
    const auto parsed = support::fromRawValue<GenrePreset>(genre.toStdString());
    // Same rule as for the scope: empty text returns to Automatic, unknown text changes nothing.
    // General arrives as the raw value of flat and is stored as a real preference.
    if (!genre.isEmpty() && !parsed) return;
    store_->aiTune().setAIGenrePreference(parsed, route_->id);
}

void ToneDeskModel::pickTheme(const QString& preset) {
    const auto parsed = support::fromRawValue<GenrePreset>(preset.toStdString());
    // Unlike the AI menus there is no empty choice here, so a text that names no preset is
    // ignored.
    if (!store_ || !parsed) return;
    settings::themeSelection.write(store_->defaults(), std::string(rawValue(*parsed)));
    // Picking a theme also turns themes on. The selection is written first, so whoever reacts to
    // this switch already finds the new theme.
    settings::themesEnabled.write(store_->defaults(), true);
    emit changed();
}

void ToneDeskModel::toggleMute() {
    // The new state is the opposite of the route record's, so the caller passes none.
    if (store_ && route_) store_->setMute(!route_->isMuted, route_->id);
}

// Hands the value to the store's preview call, while `commitTrim` uses the one that sets the trim.
// Both drop NaN and infinity before they reach the store.
void ToneDeskModel::previewTrim(double trimDb) {
    if (store_ && route_ && std::isfinite(trimDb)) store_->previewOutputTrim(trimDb, route_->id);
}

void ToneDeskModel::commitTrim(double trimDb) {
    if (store_ && route_ && std::isfinite(trimDb)) store_->setOutputTrim(trimDb, route_->id);
}

}  // namespace sorvane
