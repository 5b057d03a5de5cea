// SPDX-License-Identifier: GPL-3.0-or-later
// Presets on routes: applying a saved preset, keeping a route's tuning as one, and importing a
// parametric-EQ text file as a new preset.
#include <QCoreApplication>
#include <QPointer>

#include <system_error>

#include "core/io/auto_eq_parse_error.h"
#include "core/models/app_route_operations.h"
#include "core/profiles/bundled_profile_catalog.h"
#include "core/profiles/route_correction_profile.h"
#include "core/store/eq_file_import.h"
#include "core/store/preset_tuning.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"
#include "ui/store/uuid_text.h"
#include "ui/system/background_work.h"

namespace sorvane {

// Per-channel deltas, mute, route gain, EQ bypass and activation stay as they are.
void RouteStore::applyPreset(const EQPreset& preset, const support::Uuid& routeID) {
    if (!route(routeID)) return;
    const auto chain = ensureDSPChain(routeID, std::nullopt);
    if (!chain) return;
    aiTune_.disableAITune(routeID);
    mutateRoute(routeID, [&](AppRoute& record) { record.selectedGenre = preset.selectedGenre; });
    applyPresetCorrection(preset, routeID, *chain);
    setTrimAtOnce(preset.outputTrimDb, routeID);
    const auto bands = route(routeID)->customEQBands;
    for (std::size_t i = 0; i < preset.bandGains.size() && i < bands.size(); ++i)
        requestBandGain(preset.bandGains[i], bands[i].id, routeID, true);
    applyPresetParametricEQ(preset, routeID, *chain);
    recomputeEffectiveQs(routeID);
    retention_.recordFeature(RetentionFeature::preset);
}

// A correction the bundled catalog does not know is removed rather than kept.
void RouteStore::applyPresetCorrection(const EQPreset& preset, const support::Uuid& routeID, RouteDSPChain& chain) {
    const auto profile =
        preset.correctionProfileID ? BundledProfileCatalog::bundled(*preset.correctionProfileID) : std::nullopt;
    mutateRoute(routeID, [&](AppRoute& record) {
        setCorrectionProfile(record, profile);
        record.correctionBypassed = false;
    });
    if (profile) {
        chain.correctionEQ().loadProfile(*profile);
        chain.correctionEQ().setBypassed(false);
    } else {
        chain.correctionEQ().removeProfile();
    }
}

void RouteStore::applyPresetParametricEQ(const EQPreset& preset, const support::Uuid& routeID, RouteDSPChain& chain) {
    if (!preset.hasParametricFilters()) {
        chain.userParametricEQ().removeProfile();
        mutateRoute(routeID, [](AppRoute& record) {
            record.importedProfileName.reset();
            record.importedParametricFilters.clear();
            record.importedParametricPreampDb = 0;
        });
        return;
    }
    chain.userParametricEQ().loadProfile(PresetTuning::parametricProfile(preset));
    chain.userParametricEQ().setBypassed(false);
    mutateRoute(routeID, [&](AppRoute& record) {
        record.importedProfileName = preset.name;
        record.importedParametricFilters = preset.parametricFilters;
        record.importedParametricPreampDb = preset.parametricPreampDb;
    });
}

void RouteStore::saveCurrentAsPreset(const std::string& name, const support::Uuid& routeID) {
    const auto record = route(routeID);
    if (!record) return;
    const auto profile = correctionProfile(*record);
    try {
        presetLibrary_->save(PresetTuning::fromRoute(*record, name, env_.now(),
                                                     profile ? std::optional<std::string>(profile->id) : std::nullopt));
    } catch (const std::invalid_argument&) {
        return;  // a number of the route that cannot be stored; the edit setters keep this from happening
    }
    retention_.recordFeature(RetentionFeature::preset);
}

namespace {

// The preset the file holds, or the reason it holds none. Runs on any thread: it reads the file and
// touches nothing of the store's.
RouteStore::EQFileImportResult readEQFile(const std::filesystem::path& file, support::Date createdAt) {
    try {
        return {EQFileImport::importEQFile(file, createdAt), {}};
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::file_too_large)
            return {std::nullopt, RouteStore::tr("The file is too large for an EQ file.")};
        if (error.code() == std::errc::illegal_byte_sequence)
            return {std::nullopt, RouteStore::tr("The file is not UTF-8 text.")};
        return {std::nullopt, RouteStore::tr("The file could not be read.")};
    } catch (const AutoEqParser::ParseError&) {
        return {std::nullopt, RouteStore::tr("No parametric EQ filters were found in the file.")};
    }
}

}  // namespace

RouteStore::EQFileImportResult RouteStore::importEQFile(const std::filesystem::path& file) {
    EQFileImportResult result = readEQFile(file, env_.now());
    if (result.preset) presetLibrary_->save(*result.preset);
    return result;
}

// --- View entry points ---------------------------------------------------------------------------

void RouteStore::applyPreset(const QString& presetID, const QString& routeID) {
    const auto id = uuidFromText(routeID);
    const auto preset = uuidFromText(presetID);
    if (!id || !preset) return;
    if (const EQPreset* saved = presetLibrary_->preset(*preset)) applyPreset(EQPreset(*saved), *id);
}

void RouteStore::saveCurrentAsPreset(const QString& name, const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) saveCurrentAsPreset(name.toStdString(), *id);
}

void RouteStore::importEQFileInBackground(const QUrl& file, QObject* receiver,
                                          std::function<void(const QVariantMap&)> done) {
    const QPointer<QObject> guard(receiver);
    auto finish = [this, guard, done = std::move(done)](EQFileImportResult result) {
        if (result.preset) presetLibrary_->save(*result.preset);
        if (!guard) return;
        if (!result.preset) return done({{QStringLiteral("error"), result.error}});
        done({{QStringLiteral("presetID"), QString::fromStdString(result.preset->id.toString())},
              {QStringLiteral("name"), QString::fromStdString(result.preset->name)}});
    };
    if (!file.isLocalFile()) {
        // Answered as a read would be: after this call, on the main thread.
        QMetaObject::invokeMethod(
            this,
            [finish] {
                finish({std::nullopt, tr("The file could not be read.")});
            },
            Qt::QueuedConnection);
        return;
    }
    const std::filesystem::path path(file.toLocalFile().toStdString());
    const support::Date createdAt = env_.now();
    const QPointer<RouteStore> store(this);
    background_work::start([store, path, createdAt, finish = std::move(finish)]() mutable {
        EQFileImportResult result = readEQFile(path, createdAt);
        // Back on the main thread, where the store is looked at: dropped if it is gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [store, finish = std::move(finish), result = std::move(result)]() mutable {
                if (store) finish(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace sorvane
