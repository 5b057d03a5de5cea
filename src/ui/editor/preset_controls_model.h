// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tone desk's preset controls: the saved presets as the SAVED menu lists them, the name a new
// preset is offered, and saving, loading, deleting and importing presets for one route.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/models/app_route.h"
#include "ui/store/route_store.h"
#include "ui/store/shown_route.h"

namespace sorvane {

class PresetControlsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeID READ routeID WRITE setRouteID NOTIFY routeIDChanged)
    // One map per saved preset, newest first: id, name, hasParametricFilters.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY presetsChanged)
    // The number of saved presets, or an empty text when there is none.
    Q_PROPERTY(QString badge READ badge NOTIFY presetsChanged)

public:
    explicit PresetControlsModel(QObject* parent = nullptr);

    // The genre's display name, then " · " and the correction profile's model name when the route
    // has one; "Preset" without a route.
    static QString suggestedName(const std::optional<AppRoute>& route);
    // The name offered for the route shown, read when the name sheet opens.
    Q_INVOKABLE QString suggestedName() const;

    // Keeps the route's current tuning as a preset under `name`.
    Q_INVOKABLE void save(const QString& name);
    Q_INVOKABLE void load(const QString& presetID);
    // Deletes the saved preset; no route changes.
    Q_INVOKABLE void remove(const QString& presetID);
    // Imports the file as a new preset and applies it to the route, reading it off the main thread;
    // importRefused when the file was refused, in which case nothing is stored or applied.
    Q_INVOKABLE void importFile(const QUrl& file);

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QString routeID() const { return shown_.routeID(); }
    void setRouteID(const QString& routeID);
    QVariantList presets() const;
    QString badge() const;

signals:
    void storeChanged();
    void routeIDChanged();
    void presetsChanged();
    void importRefused();

private:
    QPointer<RouteStore> store_;
    ShownRoute shown_;
    QMetaObject::Connection presetsConnection_;
};

}  // namespace sorvane
