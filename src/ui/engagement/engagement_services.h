// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the route store builds once for engagement and telemetry in the application: the
// engagement controller with its analytics client (Secret Service credentials, a queue file in
// the data folder, boot-clock back-off) and its desktop-notification coordinator.
#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/support/user_defaults.h"
#include "core/updates/bundle_info.h"
#include "core/updates/distribution_channel.h"
#include "ui/engagement/analytics_client.h"
#include "ui/engagement/boot_clock_retry_timer.h"
#include "ui/engagement/freedesktop_notification_coordinator.h"
#include "ui/engagement/keychain_credential_store.h"
#include "ui/engagement/retention_controller.h"

namespace sorvane {

class EngagementServices : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        support::UserDefaults& defaults;
        DistributionChannel channel;
        BundleInfo bundle;
        QNetworkAccessManager& network;
        QDBusConnection sessionBus;
        std::filesystem::path dataFolder;  // $XDG_DATA_HOME/Zephra
        // Whether the login item is on; read by the launch-at-login nudge.
        std::function<bool()> isLaunchAtLoginEnabled;
    };

    EngagementServices(Inputs inputs, support::Date now, QObject* parent = nullptr);

    RetentionController& retention() { return *retention_; }
    AnalyticsClient& analytics() { return *analytics_; }

private:
    KeychainCredentialStore credentials_;
    BootClockRetryTimer retryTimer_;
    std::unique_ptr<AnalyticsClient> analytics_;
    std::unique_ptr<FreedesktopNotificationCoordinator> notifications_;
    std::unique_ptr<RetentionController> retention_;
};

}  // namespace sorvane
