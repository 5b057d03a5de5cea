// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's reduce-motion and reduce-transparency wishes, read from the settings portal
// (org.freedesktop.portal.Settings) and followed while the application runs. Reduce motion is
// GNOME's enable-animations turned off, asked of the portal and, when the portal does not answer,
// of GSettings; reduce transparency is the portal's high-contrast preference. Both read false while
// nothing answers.
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

#include <optional>

namespace sorvane {

class DesktopMotionSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)

public:
    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* portalInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* interfaceNamespace = "org.gnome.desktop.interface";
    static constexpr const char* animationsKey = "enable-animations";
    static constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
    static constexpr const char* contrastKey = "contrast";

    // `askGSettings` false leaves out the GSettings fallback (tests on a private bus).
    explicit DesktopMotionSettings(QDBusConnection bus = QDBusConnection::sessionBus(), bool askGSettings = true,
                                   QObject* parent = nullptr);

    bool reduceMotion() const { return reduceMotion_; }
    bool reduceTransparency() const { return reduceTransparency_; }

    // A portal value, unwrapped from the variants around it; none when it is not what the key holds.
    static std::optional<bool> enableAnimationsFrom(const QVariant& value);
    static std::optional<bool> highContrastFrom(const QVariant& value);
    // The output of `gsettings get` for a boolean key ("true\n"); none for anything else.
    static std::optional<bool> gsettingsBoolean(const QByteArray& output);

signals:
    void reduceMotionChanged();
    void reduceTransparencyChanged();

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void readFromPortal(const char* nameSpace, const char* key);
    void readAnimationsFromGSettings();
    void applySetting(const QString& nameSpace, const QString& key, const QVariant& value);
    void setReduceMotion(bool value);
    void setReduceTransparency(bool value);

    QDBusConnection bus_;
    bool askGSettings_;
    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
};

}  // namespace sorvane
