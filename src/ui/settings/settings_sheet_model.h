// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings panel's frame: which cards it shows, in which order, and the three comfort switches
// of its ACCESSIBILITY card, stored in the settings that the main window and the kit read.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "core/support/settings_registry.h"
#include "core/support/user_defaults.h"
#include "ui/store/route_store.h"
#include "ui/system/settings_watch.h"

namespace sorvane {

class SettingsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The desktop's own reduce-motion and reduce-transparency settings; they only change the details.
    Q_PROPERTY(bool systemReduceMotion READ systemReduceMotion WRITE setSystemReduceMotion NOTIFY changed)
    Q_PROPERTY(
        bool systemReduceTransparency READ systemReduceTransparency WRITE setSystemReduceTransparency NOTIFY changed)
    Q_PROPERTY(bool showsSoftwareUpdate READ showsSoftwareUpdate WRITE setShowsSoftwareUpdate NOTIFY changed)
    Q_PROPERTY(bool alwaysMinimalMotion READ alwaysMinimalMotion WRITE setAlwaysMinimalMotion NOTIFY changed)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY changed)
    Q_PROPERTY(bool genreThemesEnabled READ genreThemesEnabled WRITE setGenreThemesEnabled NOTIFY changed)
    Q_PROPERTY(QString motionDetail READ motionDetail NOTIFY changed)
    Q_PROPERTY(QString backdropDetail READ backdropDetail NOTIFY changed)
    // Card names, top to bottom: "accessibility", "permissions", "language", "location", "privacy",
    // "help", "softwareUpdate".
    Q_PROPERTY(QStringList cards READ cards NOTIFY changed)

public:
    explicit SettingsSheetModel(QObject* parent = nullptr);
    ~SettingsSheetModel() override = default;

    // The cards of the panel: LOCATION only on the direct channel, SOFTWARE UPDATE only when asked
    // for, and HELP always before SOFTWARE UPDATE.
    static QStringList cardOrder(bool directChannel, bool showsSoftwareUpdate);
    static QString motionDetailFor(bool systemReduceMotion);
    static QString backdropDetailFor(bool systemReduceTransparency);

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    bool systemReduceMotion() const { return systemReduceMotion_; }
    void setSystemReduceMotion(bool value);
    bool systemReduceTransparency() const { return systemReduceTransparency_; }
    void setSystemReduceTransparency(bool value);
    bool showsSoftwareUpdate() const { return showsSoftwareUpdate_; }
    void setShowsSoftwareUpdate(bool value);

    bool alwaysMinimalMotion() const { return settings_.read<settings::alwaysMinimalMotion>(); }
    void setAlwaysMinimalMotion(bool value) { storeBool(settings::alwaysMinimalMotion, value); }
    bool reduceTransparency() const { return settings_.read<settings::reduceTransparency>(); }
    void setReduceTransparency(bool value) { storeBool(settings::reduceTransparency, value); }
    bool genreThemesEnabled() const { return settings_.read<settings::themesEnabled>(); }
    void setGenreThemesEnabled(bool value) { storeBool(settings::themesEnabled, value); }
    QString motionDetail() const { return motionDetailFor(systemReduceMotion_); }
    QString backdropDetail() const { return backdropDetailFor(systemReduceTransparency_); }
    QStringList cards() const;

signals:
    void storeChanged();
    void changed();

private:
    support::UserDefaults* defaults() const;
    // Stores the setting's value; does nothing while no store is set.
    void storeBool(const support::Setting<bool>& setting, bool value);

    QPointer<RouteStore> store_;
    bool systemReduceMotion_ = false;
    bool systemReduceTransparency_ = false;
    bool showsSoftwareUpdate_ = false;
    SettingsWatch<settings::alwaysMinimalMotion, settings::reduceTransparency, settings::themesEnabled> settings_;
};

}  // namespace sorvane
