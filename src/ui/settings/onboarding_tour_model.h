// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guided setup's state and rules: its three stages, the chosen path, the supported players it
// lists and connects, the player deck, the wait for the first live signal, the one-press tunings of
// the new route, and what it records when it is skipped or finished.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "core/audio/process_discovery_service.h"
#include "core/engagement/retention_enumerations.h"
#include "core/support/uuid.h"
#include "ui/store/route_store.h"

namespace sorvane {

class OnboardingTourModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    // "app", "player" or empty before a path card was chosen.
    Q_PROPERTY(QString selectedPath READ selectedPathName NOTIFY selectedPathChanged)
    Q_PROPERTY(bool showsPlayerDeckContent READ showsPlayerDeckContent NOTIFY selectedPathChanged)
    Q_PROPERTY(QString selectedRouteID READ selectedRouteIDForView NOTIFY selectedRouteIDChanged)
    // Each step: {number, label, isReached, isCurrent}.
    Q_PROPERTY(QVariantList progressSteps READ progressSteps NOTIFY stageChanged)
    // Each entry: {objectID, bundleID, displayName, isRunningOutput, statusLabel}.
    Q_PROPERTY(QVariantList supportedProcesses READ supportedProcessesForView NOTIFY processesChanged)
    Q_PROPERTY(bool isSupportedAppPlaying READ isSupportedAppPlaying NOTIFY processesChanged)
    Q_PROPERTY(QString appCardDetail READ appCardDetail NOTIFY processesChanged)
    // Each player: {name, icon, toolTip}.
    Q_PROPERTY(QVariantList launchableApps READ launchableApps CONSTANT)
    Q_PROPERTY(bool hasFirstSignal READ hasFirstSignal NOTIFY firstSignalChanged)
    Q_PROPERTY(QString listenKicker READ listenKicker NOTIFY firstSignalChanged)
    Q_PROPERTY(QString listenTitle READ listenTitle NOTIFY firstSignalChanged)
    Q_PROPERTY(QString listenDetail READ listenDetail NOTIFY firstSignalChanged)
    Q_PROPERTY(bool showsWaitingRow READ showsWaitingRow NOTIFY personalizeChanged)
    Q_PROPERTY(bool showsTroubleshooting READ showsTroubleshooting NOTIFY personalizeChanged)
    Q_PROPERTY(bool didPersonalize READ didPersonalize NOTIFY personalizeChanged)
    Q_PROPERTY(QString personalizeNote READ personalizeNote NOTIFY personalizeChanged)
    Q_PROPERTY(QString closingPanelTitle READ closingPanelTitle NOTIFY personalizeChanged)
    Q_PROPERTY(QString closingPanelIcon READ closingPanelIcon NOTIFY personalizeChanged)
    // How long the personalize stage waits for a signal before it offers help.
    Q_PROPERTY(int troubleshootingDelayMs READ troubleshootingDelayMs WRITE setTroubleshootingDelayMs NOTIFY
                   troubleshootingDelayMsChanged)

public:
    enum Stage {
        Choose = 0,
        Connect = 1,
        Personalize = 2
    };
    Q_ENUM(Stage)

    static constexpr int defaultTroubleshootingDelayMs = 10000;
    // The band the Pop starting point lifts (2000 Hz) and by how much, as an absolute gain.
    static constexpr std::int64_t presenceBandID = 6;
    static constexpr double presenceLiftDb = 2.0;

    explicit OnboardingTourModel(QObject* parent = nullptr);

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    Stage stage() const { return stage_; }
    std::optional<RetentionRouteKind> selectedPath() const { return selectedPath_; }
    QString selectedPathName() const;
    bool showsPlayerDeckContent() const { return selectedPath_ == RetentionRouteKind::player; }
    const std::optional<support::Uuid>& selectedRouteID() const { return selectedRouteID_; }
    QString selectedRouteIDForView() const;
    QVariantList progressSteps() const;
    QVariantList supportedProcessesForView() const;
    bool isSupportedAppPlaying() const;
    QString appCardDetail() const;
    QVariantList launchableApps() const;
    bool hasFirstSignal() const;
    QString listenKicker() const;
    QString listenTitle() const;
    QString listenDetail() const;
    bool isWaitingForSignal() const { return waitingForSignal_; }
    bool showsWaitingRow() const { return waitingForSignal_ && !hasFirstSignal(); }
    bool showsTroubleshooting() const { return showTroubleshooting_ && !hasFirstSignal(); }
    bool didPersonalize() const { return didPersonalize_; }
    QString personalizeNote() const { return personalizeNote_; }
    QString closingPanelTitle() const;
    QString closingPanelIcon() const;
    int troubleshootingDelayMs() const { return troubleshootingDelayMs_; }
    void setTroubleshootingDelayMs(int delayMs);

    // The running applications the tour offers: known players and web apps only, those producing
    // audio first, then by name ignoring case; ties keep the discovery order.
    static std::vector<ProcessDiscoveryService::Entry>
    supportedProcesses(const std::vector<ProcessDiscoveryService::Entry>& available);

    Q_INVOKABLE void chooseApp();
    Q_INVOKABLE void choosePlayerDeck();
    // Adds (or selects) the application's route, asks for the capture permission, starts the route
    // when it is granted and moves on; stays when the store selected no route.
    Q_INVOKABLE void connectProcess(qint64 objectID);
    void connect(const ProcessDiscoveryService::Entry& entry);
    Q_INVOKABLE void addPlayerDeck();
    Q_INVOKABLE void usePlayerDeckInstead();
    Q_INVOKABLE void back();
    Q_INVOKABLE void skip();
    Q_INVOKABLE void finish();
    // Opens an installed player of the prompt; nothing when it is no longer installed.
    Q_INVOKABLE void launchPlayer(const QString& name);
    // The embedded permission row's answer, recorded with the engagement controller.
    Q_INVOKABLE void recordPermission(const QString& status);
    // The personalize stage came on screen: wait for a signal, and offer help when none comes.
    Q_INVOKABLE void personalizeAppeared();
    Q_INVOKABLE void applyPopStartingPoint();
    Q_INVOKABLE void applyAITune();
    Q_INVOKABLE void compareBypass();

signals:
    void storeChanged();
    void stageChanged();
    void selectedPathChanged();
    void selectedRouteIDChanged();
    void processesChanged();
    void firstSignalChanged();
    void personalizeChanged();
    void troubleshootingDelayMsChanged();
    // The tour ended; the window opens `destination` (a RetentionDestination raw value).
    void finished(const QString& destination);

private:
    void setStage(Stage stage);
    void setSelectedPath(RetentionRouteKind path);
    void setSelectedRouteID(std::optional<support::Uuid> id);
    void end(RetentionDestination destination);
    void retentionStateChanged();
    void troubleshootingDelayElapsed();
    // The tour's route, else the store's selection, while the store still has it.
    std::optional<support::Uuid> targetRouteID() const;
    void showNote(const QString& note);

    QPointer<RouteStore> store_;
    QList<QMetaObject::Connection> storeConnections_;
    Stage stage_ = Choose;
    std::optional<RetentionRouteKind> selectedPath_;
    std::optional<support::Uuid> selectedRouteID_;
    bool waitingForSignal_ = false;
    bool showTroubleshooting_ = false;
    bool didPersonalize_ = false;
    QString personalizeNote_;
    bool lastHasFirstSignal_ = false;
    bool hasEnded_ = false;
    int troubleshootingDelayMs_ = defaultTroubleshootingDelayMs;
    QTimer troubleshootingTimer_;
};

}  // namespace sorvane
