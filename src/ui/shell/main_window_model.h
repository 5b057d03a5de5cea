// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the main window: what its columns, banners, sheets and cards show, the theme and the
// motion environment it hands its views, the engagement destinations it routes, and the minimum
// size, frame growth and visibility reporting of the window that hosts it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "core/engagement/retention_enumerations.h"
#include "core/support/settings_registry.h"
#include "core/support/user_defaults.h"
#include "ui/analysis/optimization_engine_model.h"
#include "ui/kit/view_environment_values.h"
#include "ui/store/route_store.h"
#include "ui/system/settings_watch.h"
#include "ui/system/x11_window_occlusion.h"

namespace sorvane {

class MainWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    // The song-memory optimizer the route list shows; made with the store's settings.
    Q_PROPERTY(sorvane::OptimizationEngineModel* optimizer READ optimizer NOTIFY storeChanged)
    // What the desktop reports; the window's readers set them.
    Q_PROPERTY(bool systemReduceMotion READ systemReduceMotion WRITE setSystemReduceMotion NOTIFY changed)
    Q_PROPERTY(
        bool systemReduceTransparency READ systemReduceTransparency WRITE setSystemReduceTransparency NOTIFY changed)
    Q_PROPERTY(bool dimFlashingLights READ dimFlashingLights WRITE setDimFlashingLights NOTIFY changed)
    Q_PROPERTY(bool systemLowPower READ systemLowPower WRITE setSystemLowPower NOTIFY changed)
    // Stored settings and what follows from them.
    Q_PROPERTY(bool lyricsPanelOpen READ lyricsPanelOpen WRITE setLyricsPanelOpen NOTIFY changed)
    Q_PROPERTY(bool lyricsPanelVisible READ lyricsPanelVisible NOTIFY changed)
    Q_PROPERTY(QString selectedTheme READ selectedTheme NOTIFY changed)
    Q_PROPERTY(QString activeTheme READ activeTheme NOTIFY changed)
    Q_PROPERTY(bool minimalMotion READ minimalMotion NOTIFY changed)
    // The five values every view below the window root reads.
    Q_PROPERTY(bool environmentMinimalMotion READ environmentMinimalMotion NOTIFY changed)
    Q_PROPERTY(bool environmentReduceTransparency READ environmentReduceTransparency NOTIFY changed)
    Q_PROPERTY(bool environmentLowPower READ environmentLowPower NOTIFY changed)
    Q_PROPERTY(bool environmentUIVisible READ environmentUIVisible NOTIFY changed)
    Q_PROPERTY(bool environmentReduceDecorativeMotion READ environmentReduceDecorativeMotion NOTIFY changed)
    Q_PROPERTY(QList<QObject*> liveMeters READ liveMeters NOTIFY changed)
    // Content.
    Q_PROPERTY(bool showsCommunity READ showsCommunity NOTIFY changed)
    Q_PROPERTY(QString editorRouteID READ editorRouteID NOTIFY changed)
    Q_PROPERTY(double minimumWidth READ minimumWidth NOTIFY changed)
    Q_PROPERTY(double minimumHeight READ minimumHeight NOTIFY changed)
    // Presentations.
    Q_PROPERTY(bool isPresentingOnboarding READ isPresentingOnboarding NOTIFY changed)
    Q_PROPERTY(bool isPresentingSettings READ isPresentingSettings NOTIFY changed)
    Q_PROPERTY(bool isPresentingFeedback READ isPresentingFeedback NOTIFY changed)
    // The one process picker, opened at the add-route button pressed last.
    Q_PROPERTY(bool isPresentingProcessPicker READ isPresentingProcessPicker NOTIFY changed)
    Q_PROPERTY(bool isPresentingLyricsAttestation READ isPresentingLyricsAttestation NOTIFY changed)
    Q_PROPERTY(bool showsAnalyticsConsent READ showsAnalyticsConsent NOTIFY changed)
    Q_PROPERTY(QString nudgeCard READ nudgeCard NOTIFY changed)
    Q_PROPERTY(bool showsActivationChecklist READ showsActivationChecklist NOTIFY changed)
    Q_PROPERTY(QString feedbackDiagnosticSummary READ feedbackDiagnosticSummary NOTIFY changed)
    Q_PROPERTY(bool showsSoftwareUpdate READ showsSoftwareUpdate NOTIFY changed)

public:
    // Switches the login item on; true when it is on afterwards.
    using LaunchAtLoginEnabler = std::function<bool()>;

    explicit MainWindowModel(QObject* parent = nullptr);
    ~MainWindowModel() override;

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QWindow* window() const { return window_; }
    OptimizationEngineModel* optimizer() const { return optimizer_.get(); }
    void setWindow(QWindow* window);
    void setLaunchAtLoginEnabler(LaunchAtLoginEnabler enabler) { enableLaunchAtLogin_ = std::move(enabler); }
    // Whether the window may place itself; sizes are applied either way.
    void setPlatformAllowsPlacement(bool allowed) { platformAllowsPlacement_ = allowed; }

    bool systemReduceMotion() const { return systemReduceMotion_; }
    void setSystemReduceMotion(bool value);
    bool systemReduceTransparency() const { return systemReduceTransparency_; }
    void setSystemReduceTransparency(bool value);
    bool dimFlashingLights() const { return dimFlashingLights_; }
    void setDimFlashingLights(bool value);
    bool systemLowPower() const { return systemLowPower_; }
    // Hands the flag to the store, which chooses its meter interval from it.
    void setSystemLowPower(bool value);

    bool lyricsPanelOpen() const;
    void setLyricsPanelOpen(bool open);
    bool onboardingCompleted() const;
    bool lyricsPanelVisible() const;
    QString selectedTheme() const;
    QString activeTheme() const;
    bool minimalMotion() const;
    bool environmentMinimalMotion() const { return environmentValues().minimalMotion; }
    bool environmentReduceTransparency() const { return environmentValues().reduceTransparency; }
    bool environmentLowPower() const { return environmentValues().lowPower; }
    bool environmentUIVisible() const { return environmentValues().uiVisible; }
    bool environmentReduceDecorativeMotion() const { return environmentValues().reduceDecorativeMotion; }
    QList<QObject*> liveMeters() const;

    bool showsCommunity() const;
    // The selected route while the store still holds it; empty shows the landing.
    QString editorRouteID() const;
    // Whether the lyrics column fits the width offered to the content.
    Q_INVOKABLE bool lyricsPanelFits(double offeredContentWidth) const;
    double minimumWidth() const { return minimumSize().width(); }
    double minimumHeight() const { return minimumSize().height(); }

    bool isPresentingOnboarding() const { return isPresentingOnboarding_; }
    bool isPresentingSettings() const { return isPresentingSettings_; }
    bool isPresentingFeedback() const { return isPresentingFeedback_; }
    bool isPresentingProcessPicker() const { return isPresentingProcessPicker_; }
    bool isPresentingLyricsAttestation() const { return isPresentingLyricsAttestation_; }
    bool showsAnalyticsConsent() const;
    // The raw name of the nudge the card shows; empty when none is shown.
    QString nudgeCard() const;
    bool showsActivationChecklist() const;
    // Empty when there is nothing to report.
    QString feedbackDiagnosticSummary() const;
    bool showsSoftwareUpdate() const;

    // The window came on screen.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void finishOnboarding(const QString& destination);
    void handleRetentionDestination(RetentionDestination destination);
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void closeSettings();
    Q_INVOKABLE void replayTourFromSettings();
    Q_INVOKABLE void sendFeedbackFromSettings();
    Q_INVOKABLE void openFeedback();
    Q_INVOKABLE void closeFeedback();
    // An add-route button was pressed: the picker opens, or closes when it was open.
    Q_INVOKABLE void toggleProcessPicker();
    Q_INVOKABLE void openProcessPicker();
    // The picker closed (a pick, Escape, a click outside).
    Q_INVOKABLE void closeProcessPicker();
    Q_INVOKABLE void chooseFeedbackCategory(const QString& category);
    // A lyrics look-up would go online but the user was never asked.
    Q_INVOKABLE void noteFirstRemoteLyricsSync();
    Q_INVOKABLE void answerLyricsAttestation(bool ownsMusic);
    Q_INVOKABLE void closeLyricsPanel();
    Q_INVOKABLE void openNudge();
    Q_INVOKABLE void postponeNudge();
    Q_INVOKABLE void refuseNudge();
    Q_INVOKABLE void continueActivationChecklist();
    Q_INVOKABLE void dismissActivationChecklist();

    // Sets the window's minimum size and grows its frame now and once more on the next turn of the
    // main loop.
    void enforceWindowMinSize();
    // Grows a window made smaller than its minimum other than by the user's drag.
    void growWindowToMinimum();

signals:
    void storeChanged();
    void windowChanged();
    void changed();

private:
    ViewEnvironmentValues environmentValues() const;
    QSizeF minimumSize() const;
    std::optional<QRectF> visibleScreenFrame() const;
    void clampWindowFrameUp(const QSizeF& needed);
    void connectStore();
    void refresh();
    // The retention state changes with every second listened; the window refreshes only when a part
    // of it that the window shows has changed.
    void refreshOnShownRetentionChange();
    void routeRequestedDestination();
    void handleNudge(RetentionNudge nudge);
    void setPresenting(bool& flag, bool value);
    // The window counts as seen while it is shown, not minimised, exposed and not wholly covered: an
    // unmapped window (another virtual desktop, a window manager that unmaps what it covers) and one
    // buried under others are seen by nobody.
    void updateUIVisible();
    bool eventFilter(QObject* watched, QEvent* event) override;
    support::UserDefaults* defaults() const { return store_ ? &store_->defaults() : nullptr; }

    QPointer<RouteStore> store_;
    QPointer<QWindow> window_;
    std::unique_ptr<X11WindowOcclusion> occlusion_;
    std::unique_ptr<OptimizationEngineModel> optimizer_;
    QList<QMetaObject::Connection> storeConnections_;
    QList<QMetaObject::Connection> windowConnections_;
    SettingsWatch<settings::lyricsPanelOpen, settings::onboardingCompleted, settings::alwaysMinimalMotion,
                  settings::reduceTransparency, settings::themesEnabled, settings::themeSelection>
        settings_;
    LaunchAtLoginEnabler enableLaunchAtLogin_;
    bool platformAllowsPlacement_;
    bool systemReduceMotion_ = false;
    bool systemReduceTransparency_ = false;
    bool dimFlashingLights_ = false;
    bool systemLowPower_ = false;
    bool uiVisible_ = true;
    bool isPresentingOnboarding_ = false;
    bool isPresentingSettings_ = false;
    bool isPresentingFeedback_ = false;
    bool isPresentingProcessPicker_ = false;
    bool isPresentingLyricsAttestation_ = false;
    bool lastLyricsPanelVisible_ = false;
    // What the window shows of the retention state: the checklist and the failures in the feedback.
    std::tuple<bool, bool, std::int64_t> shownRetention_{};
};

}  // namespace sorvane
