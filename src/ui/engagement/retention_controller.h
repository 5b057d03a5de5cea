// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub of engagement and telemetry: owns the persisted engagement record, builds every usage
// event and routes it by the user's usage-data answer, folds listening into milestones, picks
// nudge cards, keeps analytics work in order and drives the return reminder.
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/audio_capture_permission.h"
#include "core/engagement/local_calendar.h"
#include "core/engagement/retention_state_v1.h"
#include "core/models/app_route.h"
#include "core/support/user_defaults.h"
#include "core/updates/bundle_info.h"
#include "core/updates/distribution_channel.h"
#include "ui/engagement/analytics_delivery.h"
#include "ui/engagement/notification_coordinating.h"

namespace sorvane {

// Shows engagement to QML as read-only properties with invokable actions, while C++ callers feed
// it recorders, meter ticks and idle notices. Properties computed from the persisted record share
// stateChanged; those held outside it, such as the current nudge and the consent question, have
// signals of their own that are sent only on a real change. Members are not locked, so calls
// belong on the object's own thread, and that thread needs a running event loop for the deferred
// work to happen.
class RetentionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shouldPresentAnalyticsConsent READ shouldPresentAnalyticsConsent NOTIFY
                   shouldPresentAnalyticsConsentChanged)
    Q_PROPERTY(
        QString notificationAuthorization READ notificationAuthorizationName NOTIFY notificationAuthorizationChanged)
    Q_PROPERTY(QString currentNudge READ currentNudgeName NOTIFY currentNudgeChanged)
    Q_PROPERTY(QString requestedDestination READ requestedDestinationName NOTIFY requestedDestinationChanged)
    Q_PROPERTY(QString weeklySummary READ weeklySummary NOTIFY weeklySummaryChanged)
    Q_PROPERTY(bool hasActivated READ hasActivated NOTIFY stateChanged)
    Q_PROPERTY(bool hasFirstSignal READ hasFirstSignal NOTIFY stateChanged)
    Q_PROPERTY(int valueDayCount READ valueDayCount NOTIFY stateChanged)
    Q_PROPERTY(bool analyticsEnabled READ analyticsEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool remindersEnabled READ remindersEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool activationChecklistVisible READ activationChecklistVisible NOTIFY stateChanged)
    Q_PROPERTY(bool shouldShowGuidedSetup READ shouldShowGuidedSetup NOTIFY stateChanged)
public:
    // Seven days: 7 x 24 x 3600 seconds.
    static constexpr double reminderDelaySeconds = 604800.0;
    // The gap between routine saves while listening, so that ticks do not each write the record;
    // milestones and a changed nudge save sooner.
    static constexpr double listeningPersistSeconds = 5.0;

    // The three references are kept, not copied, so the objects behind them have to outlive the
    // controller.
    struct Services {
        support::UserDefaults& defaults;
        DistributionChannel channel;
        BundleInfo bundle;
        AnalyticsDelivery& analytics;
        NotificationCoordinating& notifications;
        // Called without a check whenever an event is built, so it has to be set.
        std::function<support::Date()> clock;
        LocalCalendar calendar;
        // May be left empty, which is treated as launch at login being off.
        std::function<bool()> isLaunchAtLoginEnabled;
    };

    // The given time dates a fresh record and the first weekly summary, while events take theirs
    // from the clock.
    RetentionController(Services services, support::Date now, QObject* parent = nullptr);

    const RetentionStateV1& state() const { return state_; }
    bool shouldPresentAnalyticsConsent() const { return shouldPresentAnalyticsConsent_; }
    NotificationAuthorizationState notificationAuthorization() const { return notificationAuthorization_; }
    std::optional<RetentionNudge> currentNudge() const { return currentNudge_; }
    // Only looks at the request; consumeRequestedDestination is the call that clears it.
    std::optional<RetentionDestination> requestedDestination() const { return requestedDestination_; }
    QString weeklySummary() const { return weeklySummary_; }
    bool hasActivated() const { return state_.activatedAt.has_value(); }
    bool hasFirstSignal() const { return state_.firstSignalAt.has_value(); }
    int valueDayCount() const { return static_cast<int>(state_.valueDays.size()); }
    bool analyticsEnabled() const { return state_.analyticsConsent == AnalyticsConsent::enabled; }
    bool remindersEnabled() const { return state_.remindersEnabled; }
    // Activation hides the checklist even while the stored flag is still set, so no other code has
    // to clear the flag for the card to disappear.
    bool activationChecklistVisible() const { return state_.activationChecklistVisible && !hasActivated(); }
    bool shouldShowGuidedSetup() const;
    // What became of the analytics queue's file, for the window.
    support::StoredFileState analyticsQueueFileState() const { return analytics_.queueFileState(); }

    // Onboarding and the activation checklist card.
    void migrateLegacyOnboarding(bool completed, bool hasSavedRoutes);
    Q_INVOKABLE void openActivationChecklist();
    Q_INVOKABLE void dismissActivationChecklist();
    // Meant for whoever performs the navigation: the request is cleared as it is returned, so it
    // is followed once.
    std::optional<RetentionDestination> consumeRequestedDestination();

    // Recorders.
    void recordPermission(AudioCapturePermission::Status status);
    void completeGuidedSetup(RetentionDestination destination);
    void recordRouteCreated(RetentionRouteKind kind);
    void recordRestoredRoutes(std::int64_t count);
    void recordRouteStart(RetentionRouteKind kind, RetentionOutcome outcome);
    void recordFeature(RetentionFeature feature);
    Q_INVOKABLE void recordFeedbackOpened();
    void recordFeedbackCategory(RetentionFeedbackCategory category);

    // One meter tick while a route is live.
    void observeListening(support::Date now, double elapsed, bool appRouteSignal, bool playerSignal,
                          const std::vector<AppRoute>& routes, bool headphoneOutputPresent, bool hasBlockingError,
                          bool onboardingVisible);

    // Nudge cards.
    void playbackBecameIdle();
    // With false the card is closed for now; with true the nudge is also added to the dismissed
    // ones in the saved record.
    Q_INVOKABLE void dismissNudge(bool permanently);
    Q_INVOKABLE void openCurrentNudge();

    // Usage-data answer.
    Q_INVOKABLE void acceptAnalytics();
    // Refuses usage data, which also suppresses the question, drops the events held back for it
    // and queues a deletion of the history.
    Q_INVOKABLE void keepAnalyticsLocal();
    Q_INVOKABLE void setAnalyticsEnabled(bool enabled);
    Q_INVOKABLE void deleteAnalyticsHistory();

    // The reminders switch; `done` runs when the switch's work is over.
    void setRemindersEnabled(bool enabled, std::function<void()> done = nullptr);

signals:
    // Covers all properties read from the record, so one signal makes QML reread each of them even
    // if just one has changed.
    void stateChanged();
    void shouldPresentAnalyticsConsentChanged();
    void notificationAuthorizationChanged();
    void currentNudgeChanged();
    void requestedDestinationChanged();
    void weeklySummaryChanged();

private:
    void loadState(support::Date now);
    void persist();
    // Details left out mean an event with its kind alone, as for the first launch.
    void record(RetentionEventKind kind, const RetentionEvent::Details& details = {});
    RetentionEvent makeEvent(RetentionEventKind kind, const RetentionEvent::Details& details) const;
    void enqueueAnalytics(std::vector<RetentionEvent> events);
    void deleteAnalyticsHistoryInOrder();
    // The unit is given a completion function and has to call it once its work is over, as the
    // next unit starts from there.
    void startAnalyticsUnit(std::function<void(std::function<void()>)> unit);
    void runNextAnalyticsUnit();
    void refreshWeeklySummary(support::Date now);
    void evaluateNudge(support::Date now, const std::vector<AppRoute>& routes, bool headphoneOutputPresent,
                       bool hasBlockingError, bool onboardingVisible, bool activelyPlaying);
    void showNudge(RetentionNudge nudge, support::Date now);
    void setConsent(AnalyticsConsent consent);
    // Has to follow a direct change of state_, which sends no signal by itself.
    void changed() { emit stateChanged(); }
    void setShouldPresentAnalyticsConsent(bool value);
    void setNotificationAuthorization(NotificationAuthorizationState value);
    void setCurrentNudge(std::optional<RetentionNudge> value);
    void setRequestedDestination(std::optional<RetentionDestination> value);
    QString notificationAuthorizationName() const;
    QString currentNudgeName() const;
    QString requestedDestinationName() const;

    support::UserDefaults& defaults_;
    DistributionChannel channel_;
    BundleInfo bundle_;
    AnalyticsDelivery& analytics_;
    NotificationCoordinating& notifications_;
    std::function<support::Date()> clock_;
    LocalCalendar calendar_;
    std::function<bool()> isLaunchAtLoginEnabled_;

    // The persisted record. Changes live only in memory until persist writes them.
    RetentionStateV1 state_;
    bool shouldPresentAnalyticsConsent_ = false;
    // Stands until the query started by the constructor, or a use of the reminders switch, brings
    // the real answer.
    NotificationAuthorizationState notificationAuthorization_ = NotificationAuthorizationState::notDetermined;
    std::optional<RetentionNudge> currentNudge_;
    std::optional<RetentionDestination> requestedDestination_;
    QString weeklySummary_;
    // Eligibility seen on a tick and kept until the question can be raised in silence. It is not
    // stored, so after a restart it has to be earned again by a tick.
    bool consentBecameEligible_ = false;
    // Nothing sets it back, so a session lasts as long as this object and shows at most one card.
    bool cardShownThisSession_ = false;
    // The exact text last read from or written to the defaults. Empty means no readable record was
    // found and none has been written yet.
    std::optional<std::string> lastPersistedData_;
    // Set only by saves made from observeListening; a persist from elsewhere does not delay the
    // next timed one.
    std::optional<support::Date> lastListeningPersist_;
    // Units of analytics work run one at a time, in the order they were started.
    std::deque<std::function<void(std::function<void()>)>> analyticsUnits_;
    // True from the first queued unit until the queue is found empty, including the time spent
    // waiting for a completion, so only one loop exists.
    bool analyticsUnitRunning_ = false;
    // Each use of the reminders switch takes the next number; only the latest one applies its result.
    quint64 latestRemindersRequest_ = 0;
};

}  // namespace sorvane
