// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/preset_controls_model.h"

#include <QVariantMap>

#include "core/models/genre_preset.h"
#include "core/profiles/route_correction_profile.h"
#include "core/support/uuid.h"

namespace sorvane {

PresetControlsModel::PresetControlsModel(QObject* parent) : QObject(parent) {}

// Builds the name from the genre's display name and, if the route has a correction profile, the
// profile's model name, so genre "Rock" with model "X" gives "Rock · X".
QString PresetControlsModel::suggestedName(const std::optional<AppRoute>& route) {
    if (!route) return tr("Preset");
    const std::string_view genre = displayName(route->selectedGenre);
    // The view carries its own length and need not end in a null byte, so the size is passed
    // along.
    QString name = QString::fromUtf8(genre.data(), static_cast<qsizetype>(genre.size()));
    if (const auto profile = correctionProfile(*route))
        name += QStringLiteral(" \u00B7 ") + QString::fromStdString(profile->modelName);
    return name;
}

QString PresetControlsModel::suggestedName() const {
    return suggestedName(shown_.record());
}

void PresetControlsModel::save(const QString& name) {
    if (store_) store_->saveCurrentAsPreset(name, shown_.routeID());
}

void PresetControlsModel::load(const QString& presetID) {
    if (store_) store_->applyPreset(presetID, shown_.routeID());
}

void PresetControlsModel::remove(const QString& presetID) {
    if (store_) store_->presetLibrary()->remove(presetID);
}

// Without a store the refusal is emitted at once, so the caller hears back about a file that was
// never read.
void PresetControlsModel::importFile(const QUrl& file) {
    if (!store_) {
        emit importRefused();
        return;
    }
    store_->importEQFileInBackground(file, this, [this](const QVariantMap& result) {
        const QString presetID = result.value(QStringLiteral("presetID")).toString();
        // The import finishes later, when the store may already be gone; an empty ID is how the
        // result reports a refused file.
        if (presetID.isEmpty() || !store_) {
            emit importRefused();
            return;
        }
        // The route is read here, on completion, so the preset goes to the route shown at that
        // moment.
        store_->applyPreset(presetID, shown_.routeID());
    });
}

void PresetControlsModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // Dropped before the store is replaced, so the former library no longer triggers this model's
    // signal.
    disconnect(presetsConnection_);
    store_ = store;
    if (store_)
        presetsConnection_ = connect(store_->presetLibrary(), &PresetLibrary::presetsChanged, this,
                                     &PresetControlsModel::presetsChanged);
    shown_.setStore(store);
    emit storeChanged();
    // The list and the badge both come from the store's library, so a new store changes them even
    // if its library reports nothing.
    emit presetsChanged();
}

void PresetControlsModel::setRouteID(const QString& routeID) {
    if (routeID == shown_.routeID()) return;
    shown_.setRouteID(routeID);
    emit routeIDChanged();
}

QVariantList PresetControlsModel::presets() const {
    QVariantList list;
    if (!store_) return list;
    // Rows keep the library's own order.
    for (const EQPreset& preset : store_->presetLibrary()->presets())
        list.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(preset.id.toString())},
                                {QStringLiteral("name"), QString::fromStdString(preset.name)},
                                {QStringLiteral("hasParametricFilters"), preset.hasParametricFilters()}});
    return list;
}

QString PresetControlsModel::badge() const {
    const auto count = store_ ? store_->presetLibrary()->presets().size() : 0;
    return count > 0 ? QString::number(static_cast<qulonglong>(count)) : QString();
}

}  // namespace sorvane
