// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles for the engagement tests: an in-memory credential store, a retry timer fired by
// hand, analytics delivery that records calls and completes them on request, and a notification
// coordinator with a scripted authorization.
#include <QCoreApplication>
#include <QTimer>

#include <deque>
#include <optional>

#include "ui/engagement/analytics_credential_store.h"
#include "ui/engagement/analytics_delivery.h"
#include "ui/engagement/notification_coordinating.h"
#include "ui/engagement/retry_timer.h"

namespace sorvane::testing {

// Runs `work` on the next pass of the event loop unless `owner` (the fake that deferred it) is gone
// by then: a fake destroyed at the end of its test never answers into the next one.
inline void later(const QObject& owner, std::function<void()> work) {
    QTimer::singleShot(0, &owner, std::move(work));
}

class FakeCredentialStore final : public AnalyticsCredentialStore {
public:
    void load(std::function<void(std::optional<AnalyticsCredentials>)> done) override {
        later(lifetime_, [this, done] { done(stored); });
    }
    void save(const AnalyticsCredentials& credentials, std::function<void(bool)> done) override {
        if (savesSucceed) stored = credentials;
        later(lifetime_, [this, done] { done(savesSucceed); });
    }
    void clear(std::function<void()> done) override {
        stored.reset();
        later(lifetime_, done);
    }

    std::optional<AnalyticsCredentials> stored;
    bool savesSucceed = true;

private:
    QObject lifetime_;
};

class ManualRetryTimer final : public RetryTimer {
public:
    void start(double seconds, std::function<void()> fire) override {
        delays.push_back(seconds);
        pending = std::move(fire);
    }
    void stop() override { pending = nullptr; }
    bool isActive() const override { return static_cast<bool>(pending); }
    void fire() {
        auto run = std::move(pending);
        pending = nullptr;
        if (run) run();
    }

    std::vector<double> delays;
    std::function<void()> pending;
};

class RecordingAnalyticsDelivery final : public AnalyticsDelivery {
public:
    struct Call {
        bool isDelete = false;
        std::vector<RetentionEvent> events;
        std::function<void()> done;
    };

    void enqueue(std::vector<RetentionEvent> events, support::Date, std::function<void()> done) override {
        calls.push_back({false, std::move(events), std::move(done)});
    }
    void deleteHistory(std::function<void()> done) override { calls.push_back({true, {}, std::move(done)}); }
    void setUploadsAllowed(bool allowed) override { uploadsAllowed = allowed; }

    // Completes every call received so far, in order.
    void completeAll() {
        for (Call& call : calls) {
            if (call.done) std::exchange(call.done, nullptr)();
        }
    }

    std::vector<Call> calls;
    bool uploadsAllowed = false;
};

class ScriptedNotificationCoordinator final : public NotificationCoordinating {
public:
    struct Scheduled {
        support::Date date;
        RetentionDestination destination;
    };

    void authorizationState(std::function<void(NotificationAuthorizationState)> done) override {
        later(lifetime_, [this, done] { done(state); });
    }
    void requestAuthorization(std::function<void(bool)> done) override {
        later(lifetime_, [this, done] { done(state == NotificationAuthorizationState::authorized); });
    }
    void scheduleReminder(support::Date date, RetentionDestination destination, std::function<void()> done) override {
        if (state == NotificationAuthorizationState::authorized) scheduled.push_back({date, destination});
        later(lifetime_, done);
    }
    void cancelReminder(std::function<void()> done) override {
        ++cancellations;
        later(lifetime_, done);
    }

    NotificationAuthorizationState state = NotificationAuthorizationState::authorized;
    std::vector<Scheduled> scheduled;
    int cancellations = 0;

private:
    QObject lifetime_;
};

}  // namespace sorvane::testing
