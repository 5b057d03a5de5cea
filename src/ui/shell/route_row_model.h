// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one route row shows, worked out from the route's record and its live state: the state
// accent, the chips, the subtitle, the state rail and the Off / Auto / On control.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

#include "core/models/route_activation_mode.h"
#include "core/models/route_capture_mode.h"
#include "core/models/route_health.h"
#include "ui/kit/interface_accent.h"

namespace sorvane {

class RouteRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs, as the route list model and the store give them (raw values of the enumerations).
    Q_PROPERTY(QString bundleID MEMBER bundleID_ NOTIFY inputsChanged)
    Q_PROPERTY(QString displayName MEMBER displayName_ NOTIFY inputsChanged)
    Q_PROPERTY(QString health READ healthRaw WRITE setHealthRaw NOTIFY inputsChanged)
    Q_PROPERTY(QString captureMode READ captureModeRaw WRITE setCaptureModeRaw NOTIFY inputsChanged)
    Q_PROPERTY(QString activationMode READ activationModeRaw WRITE setActivationModeRaw NOTIFY inputsChanged)
    Q_PROPERTY(int channelCount MEMBER channelCount_ NOTIFY inputsChanged)
    Q_PROPERTY(bool isRunning MEMBER isRunning_ NOTIFY inputsChanged)
    Q_PROPERTY(bool isSelected MEMBER isSelected_ NOTIFY inputsChanged)
    Q_PROPERTY(bool isCeilingActive MEMBER isCeilingActive_ NOTIFY inputsChanged)
    // Empty when the route has no start error.
    Q_PROPERTY(QString errorMessage MEMBER errorMessage_ NOTIFY inputsChanged)
    // What the row draws.
    // An InterfaceAccent value.
    Q_PROPERTY(int stateAccent READ stateAccentValue NOTIFY inputsChanged)
    Q_PROPERTY(QString stateChipText READ stateChipText NOTIFY inputsChanged)
    Q_PROPERTY(bool stateChipEmphasized READ stateChipEmphasized NOTIFY inputsChanged)
    Q_PROPERTY(bool showsFallbackChip READ showsFallbackChip NOTIFY inputsChanged)
    // The words of the fallback and ceiling chips, as shown and as read.
    Q_PROPERTY(QString fallbackChipText READ fallbackChipText CONSTANT)
    Q_PROPERTY(QString ceilingChipText READ ceilingChipText CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY inputsChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY inputsChanged)
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY inputsChanged)
    // What a screen reader reads after the row's name: the app, its state, the chips it shows and
    // its error, in plain words.
    Q_PROPERTY(QString accessibleDescription READ accessibleDescription NOTIFY inputsChanged)
    Q_PROPERTY(double railHeight READ railHeight NOTIFY inputsChanged)
    Q_PROPERTY(double railOpacity READ railOpacity NOTIFY inputsChanged)
    Q_PROPERTY(int activationIndex READ activationIndex NOTIFY inputsChanged)
    Q_PROPERTY(QString activationAccessibleValue READ activationAccessibleValue NOTIFY inputsChanged)
    Q_PROPERTY(QString playStopIcon READ playStopIcon NOTIFY inputsChanged)
    Q_PROPERTY(QString playStopTooltip READ playStopTooltip NOTIFY inputsChanged)

public:
    struct Facts {
        RouteHealth health = RouteHealth::idle;
        RouteCaptureMode captureMode = RouteCaptureMode::stereoFallback;
        std::int64_t channelCount = 2;
        bool isRunning = false;
        bool isCeilingActive = false;
        bool hasError = false;
    };

    // Width of one segment of the activation control; the three segments lie side by side.
    static constexpr double activationSegmentWidth = 30;

    explicit RouteRowModel(QObject* parent = nullptr);

    static InterfaceAccent stateAccent(const Facts& facts);
    static QString healthLabel(RouteHealth health);
    static int activationIndex(RouteActivationMode mode);
    // The mode a release at `releaseX` (in the control's coordinates) picks, or none when it is the
    // mode already shown.
    static std::optional<RouteActivationMode> activationPick(RouteActivationMode shown, double releaseX);
    // The mode a written value picks (Off 0, Auto 1, On 2, the nearest within them), or none when it
    // is the mode already shown or the number is not finite.
    static std::optional<RouteActivationMode> activationPickByIndex(RouteActivationMode shown, double index);
    static double railHeight(bool isRunning, bool isSelected);
    static double railOpacity(bool isRunning, bool isSelected);
    static QString subtitle(const std::string& bundleID);

    // The raw value of the mode a release at `releaseX` picks, or an empty text when nothing changes.
    Q_INVOKABLE QString pickedActivationMode(double releaseX) const;
    // The raw value of the mode an assistive technology's written value picks, or an empty text.
    Q_INVOKABLE QString activationModeForValue(double index) const;

    QString healthRaw() const;
    void setHealthRaw(const QString& raw);
    QString captureModeRaw() const;
    void setCaptureModeRaw(const QString& raw);
    QString activationModeRaw() const;
    void setActivationModeRaw(const QString& raw);

    InterfaceAccent stateAccent() const;
    int stateAccentValue() const;
    QString stateChipText() const;
    bool stateChipEmphasized() const;
    bool showsFallbackChip() const;
    static QString fallbackChipText();
    static QString ceilingChipText();
    QString subtitle() const;
    QString badgeText() const;
    QString errorLine() const;
    QString accessibleDescription() const;
    double railHeight() const;
    double railOpacity() const;
    int activationIndex() const;
    QString activationAccessibleValue() const;
    QString playStopIcon() const;
    QString playStopTooltip() const;

signals:
    void inputsChanged();

private:
    Facts facts() const;
    // The state chip's word: live while running, else the health.
    QString stateLabel() const;

    QString bundleID_;
    QString displayName_;
    RouteHealth health_ = RouteHealth::idle;
    RouteCaptureMode captureMode_ = RouteCaptureMode::stereoFallback;
    RouteActivationMode activationMode_ = RouteActivationMode::off;
    int channelCount_ = 2;
    bool isRunning_ = false;
    bool isSelected_ = false;
    bool isCeilingActive_ = false;
    QString errorMessage_;
};

}  // namespace sorvane
