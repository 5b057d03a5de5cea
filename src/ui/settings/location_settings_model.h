// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The LOCATION card of the settings panel: the switch for changing layouts by place, the location
// permission's badge and button, the saved places with their layout menus, saving the current
// place and importing Home and Work from the contact card.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/layouts/layout_store.h"
#include "ui/layouts/location_layout_controller.h"
#include "ui/store/route_store.h"

namespace sorvane {

class LocationSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    // "allow" (ask for the permission), "settings" (open the desktop's location settings) or "".
    Q_PROPERTY(QString permissionAction READ permissionAction NOTIFY changed)
    Q_PROPERTY(bool isCapturingLocation READ isCapturingLocation NOTIFY changed)
    Q_PROPERTY(QString lastImportError READ lastImportError NOTIFY changed)
    // One entry per saved place: {id, name, menuLabel, hasLink, items: [{layoutID, title, checked}]}.
    Q_PROPERTY(QVariantList places READ places NOTIFY changed)

public:
    static constexpr double captureTimeoutSeconds = 20.0;

    struct Permission {
        QString icon;
        QString label;
        QColor color;
        QString action;
    };
    // `settingsAvailable`: the desktop has a location settings page to send the user to.
    static Permission permissionFor(LocationLayoutController::AuthorizationState state, bool settingsAvailable);

    explicit LocationSettingsModel(QObject* parent = nullptr);
    ~LocationSettingsModel() override;

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    QString statusIcon() const { return permission().icon; }
    QString statusLabel() const { return permission().label; }
    QColor statusColor() const { return permission().color; }
    QString permissionAction() const { return permission().action; }
    bool isCapturingLocation() const;
    QString lastImportError() const;
    QVariantList places() const;

    Q_INVOKABLE void requestAuthorization();
    Q_INVOKABLE void openLocationSettings();
    // A name is savable once trimmed of white space it is not empty.
    Q_INVOKABLE static bool canSavePlaceName(const QString& name);
    // Saves the current position under the trimmed name; a blank name saves nothing.
    Q_INVOKABLE void saveCurrentPlace(const QString& name);
    Q_INVOKABLE void importContactPlaces();
    // An empty layout id links the automatic default.
    Q_INVOKABLE void linkLayout(const QString& placeID, const QString& layoutID);
    Q_INVOKABLE void removePlace(const QString& placeID);

signals:
    void storeChanged();
    void changed();

private:
    LocationLayoutController* controller() const;
    Permission permission() const;
    void forgetLayoutObserver();

    QPointer<RouteStore> store_;
    QList<QMetaObject::Connection> connections_;
    std::optional<LayoutStore::ObserverId> layoutObserver_;
};

}  // namespace sorvane
