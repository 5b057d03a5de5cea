// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/retention_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "core/engagement/listening_activity_accumulator.h"
#include "core/engagement/nudge_rules.h"
#include "core/engagement/weekly_recap.h"
#include "core/support/json_error.h"
#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

// Keeps one engagement record in memory, changes it as setup, route, listening, nudge and consent
// calls arrive, and writes it to the defaults when its encoding differs from the last one. Most
// entry points change the state, announce it, record an event and then persist, in that order,
// because recording can itself add to the state. The consent answer decides whether an event is
// queued for analytics, kept in the state or dropped. Analytics work starts from zero-delay
// timers, one unit at a time, and notification callbacks check a guarded pointer before they touch
// the controller.
support::UserDefaults::Bytes toBytes(const std::string& text) {
    return support::UserDefaults::Bytes(text.begin(), text.end());
}

// An empty optional becomes an empty string, which QML sees as no value. The size is passed along
// because the view need not be null-terminated.
template <class E>
QString nameOf(const std::optional<E>& value) {
    if (!value) return {};
    std::string_view raw = rawValue(*value);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

// Any status other than granted or denied counts as cancelled.
RetentionOutcome outcomeOf(AudioCapturePermission::Status status) {
    switch (status) {
        case AudioCapturePermission::Status::granted:
            return RetentionOutcome::success;
        case AudioCapturePermission::Status::denied:
            return RetentionOutcome::permissionDenied;
        default:
            return RetentionOutcome::cancelled;
    }
}

}  // namespace

RetentionController::RetentionController(Services services, support::Date now, QObject* parent)
    : QObject(parent),
      defaults_(services.defaults),
      channel_(services.channel),
      bundle_(std::move(services.bundle)),
      analytics_(services.analytics),
      notifications_(services.notifications),
      clock_(std::move(services.clock)),
      calendar_(std::move(services.calendar)),
      isLaunchAtLoginEnabled_(std::move(services.isLaunchAtLoginEnabled)) {
    // The state comes first: the upload gate on the next line is set from the consent stored in
    // it.
    loadState(now);
    analytics_.setUploadsAllowed(analyticsEnabled());
    QPointer<RetentionController> self(this);
    // The notifier is only referenced here and can keep this handler after the controller is gone,
    // hence the guarded pointer instead of this.
    notifications_.onOpen = [self](RetentionDestination destination) {
        if (!self) return;
        self->setRequestedDestination(destination);
        RetentionEvent::Details details;
        details.destination = destination;
        self->record(RetentionEventKind::notificationOpened, details);
    };
    // Still empty when nothing was stored or when the stored record could not be decoded, so both
    // cases count as a first launch and save the fresh state at once.
    if (!lastPersistedData_) {
        record(RetentionEventKind::firstLaunch);
        persist();
    }
    refreshWeeklySummary(now);
    // The authorization is asked for once the event loop runs, so the answer arrives after
    // construction, when listeners have had a chance to connect.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->notifications_.authorizationState([self](NotificationAuthorizationState state) {
            if (self) self->setNotificationAuthorization(state);
        });
    });
}

// Ends with the stored record, the stored record minus its damaged elements, or a fresh one. Only
// the first two set lastPersistedData_, which the constructor reads to tell a first launch.
void RetentionController::loadState(support::Date now) {
    std::optional<support::UserDefaults::Bytes> stored = settings::retentionState.read(defaults_);
    std::optional<std::string> bytes;
    if (stored) bytes = std::string(stored->begin(), stored->end());
    RetentionStateV1Decoded decoded;
    if (bytes) decoded = RetentionStateV1::decode(*bytes);
    if (bytes && (!decoded.state || decoded.droppedElements)) {
        // Kept before the record is rewritten, so the damaged original can still be examined; an
        // earlier copy is never replaced.
        defaults_.set(defaults_.freeUnreadableCopyKey(settings::retentionState.key), *stored);
    }
    if (decoded.state) {
        state_ = std::move(*decoded.state);
        lastPersistedData_ = bytes;
        // The stored bytes were noted just above, so persist compares the repaired state with them
        // and writes it back.
        if (decoded.droppedElements) persist();
        return;
    }
    state_ = RetentionStateV1::fresh(now, support::Uuid::random());
    // A consent answer that can still be read survives the loss of the rest of the record,
    // together with its prompt setting, so a user who has answered keeps that answer.
    if (decoded.readableConsent) {
        state_.analyticsConsent = *decoded.readableConsent;
        state_.consentPromptSuppressed = decoded.readableConsentPromptSuppressed;
    }
}

// A stored campaign that differs from the current one brings the setup back even for users who
// completed it. Once the two match, either a completed setup or a migrated onboarding hides it.
bool RetentionController::shouldShowGuidedSetup() const {
    if (settings::onboardingCampaign.read(defaults_) != settings::currentOnboardingCampaign) return true;
    return !state_.guidedSetupCompleted && !state_.legacyOnboardingMigrated;
}

// Safe to call after any change, as an unchanged encoding costs no write. When encoding fails, the
// last saved record stays in place and lastPersistedData_ is left alone, so the next call tries
// again.
void RetentionController::persist() {
    std::string bytes;
    try {
        bytes = state_.encode();
    } catch (const support::JsonError&) {
        return;
    }
    if (lastPersistedData_ == bytes) return;
    settings::retentionState.write(defaults_, toBytes(bytes));
    lastPersistedData_ = std::move(bytes);
}

// Stamps the event with the clock at the moment of the call, not with the time a caller was given,
// and changes no state.
RetentionEvent RetentionController::makeEvent(RetentionEventKind kind, const RetentionEvent::Details& details) const {
    return RetentionEvent::make(kind, channel_, state_.experimentVariant, details, clock_(), bundle_, calendar_);
}

// Does not save. An event kept in the state reaches the defaults with the next persist, which is
// why callers that save do so after recording.
void RetentionController::record(RetentionEventKind kind, const RetentionEvent::Details& details) {
    RetentionEvent event = makeEvent(kind, details);
    switch (state_.analyticsConsent) {
        case AnalyticsConsent::enabled:
            enqueueAnalytics({event});
            return;
        case AnalyticsConsent::disabled:
            return;
        case AnalyticsConsent::undecided:
            // Held in the record until the question is answered: acceptAnalytics queues these
            // events, while a refusal clears them.
            state_.appendPreConsentEvent(event, clock_());
            changed();
            return;
    }
}

void RetentionController::enqueueAnalytics(std::vector<RetentionEvent> events) {
    // The events are moved out when the unit runs, so a unit can run only once. The clock is also
    // read then, not when the unit is queued.
    startAnalyticsUnit([this, events = std::move(events)](std::function<void()> done) mutable {
        analytics_.enqueue(std::move(events), clock_(), std::move(done));
    });
}

void RetentionController::deleteAnalyticsHistoryInOrder() {
    startAnalyticsUnit([this](std::function<void()> done) { analytics_.deleteHistory(std::move(done)); });
}

// The flag is raised here and not in the timer, so an enqueue and a deletion started in the same
// turn of the event loop share one loop and keep their order. A unit has to call its completion,
// or every unit behind it waits forever.
void RetentionController::startAnalyticsUnit(std::function<void(std::function<void()>)> unit) {
    analyticsUnits_.push_back(std::move(unit));
    if (analyticsUnitRunning_) return;
    analyticsUnitRunning_ = true;
    QTimer::singleShot(0, this, [this] { runNextAnalyticsUnit(); });
}

// Each unit's completion schedules the next through a guarded pointer: nothing refers to itself, so
// the loop leaves nothing behind when the queue runs dry.
void RetentionController::runNextAnalyticsUnit() {
    if (analyticsUnits_.empty()) {
        analyticsUnitRunning_ = false;
        return;
    }
    // Taken off the queue before it runs, so units added meanwhile line up behind the ones still
    // waiting.
    auto next = std::move(analyticsUnits_.front());
    analyticsUnits_.pop_front();
    QPointer<RetentionController> self(this);
    next([self] {
        // A unit may complete before it returns. Going through the event loop keeps a run of such
        // units from nesting one call inside the other.
        QTimer::singleShot(0, self, [self] {
            if (self) self->runNextAnalyticsUnit();
        });
    });
}

void RetentionController::refreshWeeklySummary(support::Date now) {
    WeeklyRecap recap = WeeklyRecap::of(state_, now, calendar_);
    // Each arg call fills the lowest marker left, so their order has to match the numbers: 3 days,
    // 42 minutes, 2 routes and 5 features fill %1 to %4 in turn. A translation may move the
    // markers within its text.
    QString summary = QCoreApplication::translate(
                          "RetentionController",
                          "%1 listening days \u00b7 %2 tuned minutes \u00b7 %3 restored routes \u00b7 %4 features used")
                          .arg(recap.listeningDays)
                          .arg(recap.tunedMinutes)
                          .arg(recap.restoredRoutes)
                          .arg(recap.featuresUsed);
    // The finished text is compared, not the counts, so the signal is sent only when the user
    // would see a difference.
    if (summary == weeklySummary_) return;
    weeklySummary_ = summary;
    emit weeklySummaryChanged();
}

// Acts until it has found something to migrate: with both arguments false the flag stays false and
// a later call can still succeed. Saved routes win over a completed onboarding, so true and true
// finishes the setup without raising the checklist, while true and false raises it.
void RetentionController::migrateLegacyOnboarding(bool completed, bool hasSavedRoutes) {
    if (state_.legacyOnboardingMigrated) return;
    state_.legacyOnboardingMigrated = completed || hasSavedRoutes;
    if (hasSavedRoutes) {
        state_.guidedSetupCompleted = true;
    } else if (completed) {
        state_.guidedSetupCompleted = true;
        state_.activationChecklistVisible = true;
    }
    changed();
    persist();
}

// Opening the checklist also uses it up: the card is hidden for good in the saved record, and the
// setup destination waits for consumeRequestedDestination.
void RetentionController::openActivationChecklist() {
    state_.activationChecklistVisible = false;
    changed();
    setRequestedDestination(RetentionDestination::setup);
    persist();
}

void RetentionController::dismissActivationChecklist() {
    state_.activationChecklistVisible = false;
    changed();
    persist();
}

// Hands a request out once. The copy is taken before clearing, and a second call returns nothing
// and sends no signal.
std::optional<RetentionDestination> RetentionController::consumeRequestedDestination() {
    std::optional<RetentionDestination> destination = requestedDestination_;
    setRequestedDestination(std::nullopt);
    return destination;
}

void RetentionController::recordPermission(AudioCapturePermission::Status status) {
    RetentionEvent::Details details;
    details.outcome = outcomeOf(status);
    record(RetentionEventKind::audioPermission, details);
}

// The destination is only reported in the event. Unlike the openers, this does not request
// navigation.
void RetentionController::completeGuidedSetup(RetentionDestination destination) {
    state_.guidedSetupCompleted = true;
    state_.activationChecklistVisible = false;
    changed();
    settings::onboardingCampaign.write(defaults_, std::string(settings::currentOnboardingCampaign));
    RetentionEvent::Details details;
    details.destination = destination;
    // Recorded before the save, so an event kept for an undecided user is part of the same write.
    record(RetentionEventKind::onboardingPath, details);
    persist();
}

void RetentionController::recordRouteCreated(RetentionRouteKind kind) {
    RetentionEvent::Details details;
    details.routeKind = kind;
    record(RetentionEventKind::routeCreated, details);
}

// Replaces the previous count instead of adding to it, and a negative count is stored as 0. The
// weekly text is built from the state, so it is refreshed after the change.
void RetentionController::recordRestoredRoutes(std::int64_t count) {
    state_.lastRestoredRouteCount = std::max<std::int64_t>(count, 0);
    changed();
    refreshWeeklySummary(clock_());
    persist();
}

// Counts starts without success in a row. Cancelled and denied starts count as well: a denial, a
// cancellation and then a success give 1, 2 and 0.
void RetentionController::recordRouteStart(RetentionRouteKind kind, RetentionOutcome outcome) {
    if (outcome == RetentionOutcome::success) {
        state_.routeStartFailureCount = 0;
    } else {
        state_.routeStartFailureCount += 1;
    }
    changed();
    RetentionEvent::Details details;
    details.routeKind = kind;
    details.outcome = outcome;
    record(RetentionEventKind::routeStart, details);
    persist();
}

// The feature joins the used ones in the state, while the event is recorded on every use.
void RetentionController::recordFeature(RetentionFeature feature) {
    state_.configurationChanged = true;
    state_.featuresUsed.insert(feature);
    changed();
    RetentionEvent::Details details;
    details.feature = feature;
    record(RetentionEventKind::featureUsed, details);
    persist();
}

// Opening feedback withdraws the mark that dismissing another nudge for good leaves behind.
void RetentionController::recordFeedbackOpened() {
    state_.feedbackEligibleAfterNudgeDismissal = false;
    changed();
    record(RetentionEventKind::feedbackOpened);
    persist();
}

// Uses the same event kind as opening feedback, told apart by the category, and leaves the
// feedback mark as it is.
void RetentionController::recordFeedbackCategory(RetentionFeedbackCategory category) {
    RetentionEvent::Details details;
    details.feedbackCategory = category;
    record(RetentionEventKind::feedbackOpened, details);
}

// One tick runs in a fixed order: the accumulator updates the state, milestones are recorded, the
// consent question may be raised, a nudge may be chosen, and the save comes last so that it covers
// all of it.
void RetentionController::observeListening(support::Date now, double elapsed, bool appRouteSignal, bool playerSignal,
                                           const std::vector<AppRoute>& routes, bool headphoneOutputPresent,
                                           bool hasBlockingError, bool onboardingVisible) {
    ListeningActivityUpdate update =
        ListeningActivityAccumulator::consume(state_, now, elapsed, appRouteSignal, playerSignal, calendar_);
    changed();
    RetentionEvent::Details source;
    // One source is worked out for the whole tick and shared by every milestone event it produces.
    source.routeKind = ListeningActivityAccumulator::tickSource(appRouteSignal, playerSignal);
    if (update.firstSignal) record(RetentionEventKind::firstSignal, source);
    // Remembered across ticks because the question has to wait until nothing is playing.
    if (update.consentEligible) consentBecameEligible_ = true;
    if (update.activated) {
        state_.activationChecklistVisible = false;
        record(RetentionEventKind::activationCompleted, source);
    }
    if (update.completedValueDay) {
        record(RetentionEventKind::dailyValueCompleted, source);
        // Each completed value day asks for a reminder one week after this tick, leading to the
        // player deck if the player was the source and to the route list otherwise.
        if (state_.remindersEnabled) {
            RetentionDestination destination = source.routeKind == RetentionRouteKind::player
                                                   ? RetentionDestination::playerDeck
                                                   : RetentionDestination::routeList;
            support::Date due = now.adding(reminderDelaySeconds);
            // The notifier is called after the tick has finished. With this as the timer's
            // context, the call is dropped if the controller is destroyed first.
            QTimer::singleShot(0, this,
                               [this, due, destination] { notifications_.scheduleReminder(due, destination, [] {}); });
        }
        refreshWeeklySummary(now);
    }
    const bool activelyPlaying = appRouteSignal || playerSignal;
    // The question is raised only on a silent tick, and only while it is unanswered and not
    // suppressed.
    if (consentBecameEligible_ && !activelyPlaying && state_.analyticsConsent == AnalyticsConsent::undecided &&
        !state_.consentPromptSuppressed) {
        setShouldPresentAnalyticsConsent(true);
        consentBecameEligible_ = false;
    }
    const std::optional<RetentionNudge> nudgeBefore = currentNudge_;
    // Runs after the consent step because a pending question blocks nudges, so the question wins
    // when both become possible on the same tick.
    evaluateNudge(now, routes, headphoneOutputPresent, hasBlockingError, onboardingVisible, activelyPlaying);
    // The first tick is always due. After a save at second 100.0, a tick at 104.9 waits and one at
    // 105.0 saves.
    const bool timedPersistDue =
        !lastListeningPersist_ ||
        now.secondsSince2001() - lastListeningPersist_->secondsSince2001() >= listeningPersistSeconds;
    // Consent eligibility holds on every tick until the question is answered and is not stored, so it
    // waits for the timed save like the counters do.
    const bool milestoneReached = update.firstSignal || update.activated || update.completedValueDay;
    // A changed nudge has to be saved here because showNudge leaves saving to its caller. Any save
    // made here, including one for a milestone, restarts the timed interval.
    if (milestoneReached || currentNudge_ != nudgeBefore || timedPersistDue) {
        persist();
        lastListeningPersist_ = now;
    }
}

// Leaves a card that is already up alone. Otherwise it shows at most one, and only when nothing
// plays, nothing blocks, and neither onboarding nor the consent question is in the way.
void RetentionController::evaluateNudge(support::Date now, const std::vector<AppRoute>& routes,
                                        bool headphoneOutputPresent, bool hasBlockingError, bool onboardingVisible,
                                        bool activelyPlaying) {
    if (currentNudge_) return;
    if (cardShownThisSession_ || hasBlockingError || onboardingVisible || activelyPlaying) return;
    if (shouldPresentAnalyticsConsent_) return;
    // Old impressions are removed before counting, so only those that remain count towards the
    // limit.
    NudgeRules::pruneImpressions(state_, now);
    changed();
    if (state_.nudgeImpressions.size() >= NudgeRules::impressionLimit) return;
    // An unset launch-at-login function counts as not enabled.
    std::optional<RetentionNudge> candidate = NudgeRules::candidate(
        state_, routes, headphoneOutputPresent, isLaunchAtLoginEnabled_ && isLaunchAtLoginEnabled_());
    // A candidate that was dismissed for good ends the attempt; no second one is looked for here.
    if (!candidate || state_.dismissedNudges.contains(*candidate)) return;
    showNudge(*candidate, now);
}

// Marks the card as this session's and adds an impression, which later counts against the limits.
// It does not save, so each caller must.
void RetentionController::showNudge(RetentionNudge nudge, support::Date now) {
    setCurrentNudge(nudge);
    cardShownThisSession_ = true;
    // Showing the card uses up what made it eligible: the feedback mark is withdrawn, and the
    // success card is noted as shown so that playbackBecameIdle does not offer it again.
    if (nudge == RetentionNudge::feedback) state_.feedbackEligibleAfterNudgeDismissal = false;
    if (nudge == RetentionNudge::activationSuccess) state_.activationSuccessShown = true;
    state_.nudgeImpressions.push_back(now);
    changed();
    RetentionEvent::Details details;
    details.nudge = nudge;
    details.outcome = RetentionOutcome::success;
    record(RetentionEventKind::nudgeAction, details);
}

// Saves first, because ticks since the last timed save exist only in memory. A waiting consent
// question then takes the moment, and the success card is considered only without one.
void RetentionController::playbackBecameIdle() {
    persist();
    if (consentBecameEligible_ && state_.analyticsConsent == AnalyticsConsent::undecided &&
        !state_.consentPromptSuppressed) {
        consentBecameEligible_ = false;
        setShouldPresentAnalyticsConsent(true);
        return;
    }
    support::Date now = clock_();
    NudgeRules::pruneImpressions(state_, now);
    changed();
    // Needs an activation whose success card has not been shown, and tolerates one remaining
    // impression: with 0 or 1 the card can appear, with 2 it cannot.
    if (!state_.activatedAt || state_.activationSuccessShown || currentNudge_ || cardShownThisSession_ ||
        state_.nudgeImpressions.size() > 1 || state_.dismissedNudges.contains(RetentionNudge::activationSuccess)) {
        return;
    }
    showNudge(RetentionNudge::activationSuccess, now);
    persist();
}

void RetentionController::dismissNudge(bool permanently) {
    if (!currentNudge_) return;
    // Copied because the current nudge is cleared further down while its value is still needed.
    RetentionNudge nudge = *currentNudge_;
    RetentionEvent::Details details;
    details.nudge = nudge;
    // Closing for good is reported as cancelled, a plain close as success. After a plain close the
    // same nudge stays possible for a later session.
    details.outcome = permanently ? RetentionOutcome::cancelled : RetentionOutcome::success;
    record(RetentionEventKind::nudgeAction, details);
    if (permanently) {
        state_.dismissedNudges.insert(nudge);
        // Dismissing the feedback card itself must not set the mark, or it would make the same
        // card eligible again.
        if (nudge != RetentionNudge::feedback) state_.feedbackEligibleAfterNudgeDismissal = true;
        changed();
    }
    setCurrentNudge(std::nullopt);
    persist();
}

// Requests the nudge's destination and clears the card. The destination in the event sets it apart
// from the events for showing and dismissing a card.
void RetentionController::openCurrentNudge() {
    if (!currentNudge_) return;
    RetentionNudge nudge = *currentNudge_;
    RetentionDestination destination = nudgeDestination(nudge);
    setRequestedDestination(destination);
    RetentionEvent::Details details;
    details.nudge = nudge;
    details.outcome = RetentionOutcome::success;
    details.destination = destination;
    record(RetentionEventKind::nudgeAction, details);
    setCurrentNudge(std::nullopt);
    persist();
}

// Keeps the answer and the upload gate in step. Saving is left to the callers, which have more of
// the record to change first.
void RetentionController::setConsent(AnalyticsConsent consent) {
    state_.analyticsConsent = consent;
    analytics_.setUploadsAllowed(consent == AnalyticsConsent::enabled);
    changed();
}

void RetentionController::acceptAnalytics() {
    setShouldPresentAnalyticsConsent(false);
    setConsent(AnalyticsConsent::enabled);
    std::vector<RetentionEvent> backlog = std::move(state_.preConsentEvents);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    state_.preConsentEvents.clear();
    RetentionEvent::Details details;
    details.consent = AnalyticsConsent::enabled;
    // Built directly instead of through record, so the consent event and the backlog travel as one
    // batch with the consent event in front.
    std::vector<RetentionEvent> events{makeEvent(RetentionEventKind::analyticsConsent, details)};
    events.insert(events.end(), backlog.begin(), backlog.end());
    // Saved without the backlog before it is queued, so a restart does not find the same events in
    // the record and queue them again.
    persist();
    enqueueAnalytics(std::move(events));
}

void RetentionController::keepAnalyticsLocal() {
    setShouldPresentAnalyticsConsent(false);
    setConsent(AnalyticsConsent::disabled);
    state_.consentPromptSuppressed = true;
    state_.preConsentEvents.clear();
    persist();
    // Waits behind enqueues started earlier, so none of them can add its events after the
    // deletion.
    deleteAnalyticsHistoryInOrder();
}

void RetentionController::setAnalyticsEnabled(bool enabled) {
    setConsent(enabled ? AnalyticsConsent::enabled : AnalyticsConsent::disabled);
    // Using the switch is an answer in itself, so the question is not raised afterwards.
    state_.consentPromptSuppressed = true;
    if (!enabled) {
        state_.preConsentEvents.clear();
        persist();
        deleteAnalyticsHistoryInOrder();
        return;
    }
    RetentionEvent::Details details;
    details.consent = AnalyticsConsent::enabled;
    RetentionEvent consentEvent = makeEvent(RetentionEventKind::analyticsConsent, details);
    persist();
    enqueueAnalytics({consentEvent});
}

// Removes what was collected but leaves the consent answer alone, so later events are still
// recorded under it.
void RetentionController::deleteAnalyticsHistory() {
    state_.preConsentEvents.clear();
    changed();
    persist();
    deleteAnalyticsHistoryInOrder();
}

// Switching off changes the state at once, while switching on waits for the system's answer. A
// call that has been overtaken applies nothing more but still runs done.
void RetentionController::setRemindersEnabled(bool enabled, std::function<void()> done) {
    const quint64 request = ++latestRemindersRequest_;
    QPointer<RetentionController> self(this);
    auto finish = [done] {
        if (done) done();
    };
    // False once the controller is gone or a newer call was made. If on takes number 1 and off
    // takes number 2, the late answer to 1 finds 2 and changes nothing. It is checked again after
    // each asynchronous step.
    auto current = [self, request] { return self && self->latestRemindersRequest_ == request; };
    if (!enabled) {
        state_.remindersEnabled = false;
        changed();
        notifications_.cancelReminder([self, current, finish] {
            if (!current()) return finish();
            self->notifications_.authorizationState([self, current, finish](NotificationAuthorizationState state) {
                if (!current()) return finish();
                self->setNotificationAuthorization(state);
                RetentionEvent::Details details;
                details.enabled = false;
                self->record(RetentionEventKind::notificationConsent, details);
                self->persist();
                finish();
            });
        });
        return;
    }
    notifications_.requestAuthorization([self, current, finish](bool granted) {
        if (!current()) return finish();
        self->notifications_.authorizationState([self, current, finish, granted](NotificationAuthorizationState state) {
            if (!current()) return finish();
            self->setNotificationAuthorization(state);
            // The switch follows the system's answer, so a refusal leaves reminders off.
            self->state_.remindersEnabled = granted;
            self->changed();
            RetentionEvent::Details details;
            details.enabled = granted;
            self->record(RetentionEventKind::notificationConsent, details);
            // The week is counted from the last value, not from now. Without one there is nothing
            // to count from, and the first reminder comes with the next completed value day.
            if (granted && self->state_.lastValueAt) {
                self->notifications_.scheduleReminder(self->state_.lastValueAt->adding(reminderDelaySeconds),
                                                      RetentionDestination::routeList, [self, finish] {
                                                          // The save waits for scheduling to finish. The
                                                          // controller may be gone by then, in which case only
                                                          // done runs.
                                                          if (self) self->persist();
                                                          finish();
                                                      });
                return;
            }
            self->persist();
            finish();
        });
    });
}

void RetentionController::setShouldPresentAnalyticsConsent(bool value) {
    if (shouldPresentAnalyticsConsent_ == value) return;
    shouldPresentAnalyticsConsent_ = value;
    emit shouldPresentAnalyticsConsentChanged();
}

void RetentionController::setNotificationAuthorization(NotificationAuthorizationState value) {
    if (notificationAuthorization_ == value) return;
    notificationAuthorization_ = value;
    emit notificationAuthorizationChanged();
}

void RetentionController::setCurrentNudge(std::optional<RetentionNudge> value) {
    if (currentNudge_ == value) return;
    currentNudge_ = value;
    emit currentNudgeChanged();
}

// Asking again for a destination that has not been consumed sends no signal.
void RetentionController::setRequestedDestination(std::optional<RetentionDestination> value) {
    if (requestedDestination_ == value) return;
    requestedDestination_ = value;
    emit requestedDestinationChanged();
}

QString RetentionController::notificationAuthorizationName() const {
    // The authorization always has a value and is wrapped only to fit nameOf.
    return nameOf(std::optional(notificationAuthorization_));
}

// The raw name is the form NudgeCardModel takes for its nudge, and it is empty while no card is
// up.
QString RetentionController::currentNudgeName() const {
    return nameOf(currentNudge_);
}

QString RetentionController::requestedDestinationName() const {
    return nameOf(requestedDestination_);
}

}  // namespace sorvane
