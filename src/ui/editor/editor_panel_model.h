// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The EQ editor panel of one route: the header card (identity, status accent, output target,
// multichannel switch), the player deck's place, the genre suggestion and the hand-over of the
// store's request to open the correction-profile picker.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/models/app_route.h"
#include "core/support/settings_registry.h"
#include "ui/kit/interface_accent.h"
#include "ui/store/route_meter_model.h"
#include "ui/store/route_store.h"
#include "ui/store/shown_route.h"
#include "ui/system/settings_watch.h"

namespace sorvane {

class EditorPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeID READ routeID WRITE setRouteID NOTIFY routeIDChanged)
    // The window's theme accent, which the header card's rim takes while the route shows no status.
    Q_PROPERTY(QColor themeAccent READ themeAccent WRITE setThemeAccent NOTIFY changed)
    // The header card's rim: the route's status colour, or the theme accent.
    Q_PROPERTY(QColor headerAccent READ headerAccent NOTIFY changed)
    Q_PROPERTY(bool hasRoute READ hasRoute NOTIFY changed)
    Q_PROPERTY(bool isPlayerRoute READ isPlayerRoute NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed)
    // An InterfaceAccent value.
    Q_PROPERTY(int accent READ accentValue NOTIFY changed)
    Q_PROPERTY(QString outputName READ outputName NOTIFY changed)
    Q_PROPERTY(bool multichannelSupported READ multichannelSupported NOTIFY changed)
    Q_PROPERTY(bool multichannelEnabled READ multichannelEnabled NOTIFY changed)
    Q_PROPERTY(QString multichannelLabel READ multichannelLabel NOTIFY changed)
    Q_PROPERTY(QString multichannelTooltip READ multichannelTooltip NOTIFY changed)
    Q_PROPERTY(bool showsSuggestion READ showsSuggestion NOTIFY changed)
    Q_PROPERTY(QString suggestedPresetName READ suggestedPresetName NOTIFY changed)
    Q_PROPERTY(QString suggestionSource READ suggestionSource NOTIFY changed)
    Q_PROPERTY(QColor suggestionColor READ suggestionColor NOTIFY changed)
    // The route's meter model, or the store's shared silent one.
    Q_PROPERTY(sorvane::RouteMeterModel* meter READ meter NOTIFY changed)

public:
    explicit EditorPanelModel(QObject* parent = nullptr);

    // The multichannel switch; a value the store already holds changes nothing.
    Q_INVOKABLE void setMultichannel(bool enabled);
    Q_INVOKABLE void applySuggestion();
    Q_INVOKABLE void dismissSuggestion();
    // Takes a pending request to open the correction-profile picker: true when the panel should open
    // it now. A request stays pending while the panel cannot present the picker (no route, no lane).
    Q_INVOKABLE bool takeCorrectionPickerRequest(bool canPresentPicker);
    // Starts the player route; a running one is not restarted.
    Q_INVOKABLE void armPlayer();

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QString routeID() const { return shown_.routeID(); }
    void setRouteID(const QString& routeID);
    QColor themeAccent() const { return themeAccent_; }
    void setThemeAccent(const QColor& accent);
    QColor headerAccent() const;
    bool hasRoute() const { return route_.has_value(); }
    bool isPlayerRoute() const { return route_ && route_->kind == RouteKind::localPlayer; }
    bool isLive() const { return route_ && shown_.isLive(); }
    QString displayName() const;
    QString subtitle() const;
    QString glyph() const;
    InterfaceAccent accent() const;
    int accentValue() const { return static_cast<int>(accent()); }
    QString outputName() const;
    bool multichannelSupported() const;
    bool multichannelEnabled() const;
    QString multichannelLabel() const;
    QString multichannelTooltip() const;
    bool showsSuggestion() const;
    QString suggestedPresetName() const;
    QString suggestionSource() const;
    QColor suggestionColor() const;
    RouteMeterModel* meter() const;

signals:
    void storeChanged();
    void routeIDChanged();
    void changed();

private:
    void refresh();

    QPointer<RouteStore> store_;
    ShownRoute shown_;
    // The shown route's record, as the store last announced it.
    const std::optional<AppRoute>& route_ = shown_.record();
    QColor themeAccent_ = Qt::white;
    bool chainReadPending_ = false;
    QList<QMetaObject::Connection> connections_;
    SettingsWatch<settings::multichannelOutput> settings_;
};

}  // namespace sorvane
