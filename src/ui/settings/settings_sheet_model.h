#pragma once
// The settings panel's frame: which cards it shows, in which order, and the three comfort switches
// of its ACCESSIBILITY card, stored in the settings that the main window and the kit read.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/support/user_defaults.h"
#include "ui/store/route_store.h"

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
    static constexpr const char* alwaysMinimalMotionKey = "Zephra.a11y.alwaysMinimalMotion.v1";
    static constexpr const char* reduceTransparencyKey = "Zephra.a11y.reduceTransparency.v1";
    static constexpr const char* themesEnabledKey = "Zephra.themes.enabled.v1";

    explicit SettingsSheetModel(QObject* parent = nullptr);
    ~SettingsSheetModel() override;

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

    bool alwaysMinimalMotion() const { return storedBool(alwaysMinimalMotionKey, false); }
    void setAlwaysMinimalMotion(bool value) { storeBool(alwaysMinimalMotionKey, value); }
    bool reduceTransparency() const { return storedBool(reduceTransparencyKey, true); }
    void setReduceTransparency(bool value) { storeBool(reduceTransparencyKey, value); }
    bool genreThemesEnabled() const { return storedBool(themesEnabledKey, true); }
    void setGenreThemesEnabled(bool value) { storeBool(themesEnabledKey, value); }
    QString motionDetail() const { return motionDetailFor(systemReduceMotion_); }
    QString backdropDetail() const { return backdropDetailFor(systemReduceTransparency_); }
    QStringList cards() const;

signals:
    void storeChanged();
    void changed();

private:
    support::UserDefaults* defaults() const;
    bool storedBool(const char* key, bool fallback) const;
    void storeBool(const char* key, bool value);
    void observeDefaults();
    void forgetDefaultsObservers();

    QPointer<RouteStore> store_;
    bool systemReduceMotion_ = false;
    bool systemReduceTransparency_ = false;
    bool showsSoftwareUpdate_ = false;
    std::vector<support::UserDefaults::ObserverId> observers_;
};

}  // namespace sorvane
