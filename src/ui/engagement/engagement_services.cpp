// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/engagement_services.h"

#include "ui/engagement/analytics_base_url.h"

namespace sorvane {

// Builds the engagement objects in dependency order: the analytics client from the credential
// store and retry timer, then the notification coordinator, then the retention controller that
// receives both. The two value members are declared before the pointers, so they are destroyed
// after the objects using them.
EngagementServices::EngagementServices(Inputs inputs, support::Date now, QObject* parent)
    : QObject(parent), credentials_(QString::fromStdString(inputs.bundle.bundleIdentifier.value_or(""))) {
    const NetworkAddressPolicy policy = NetworkAddressPolicy::httpsOnly();
    // An empty data folder is passed on as an empty path; appending the file name would give a
    // path relative to the working directory.
    analytics_ = std::make_unique<AnalyticsClient>(
        analyticsBaseURL(inputs.bundle, policy),
        AnalyticsClient::Services{inputs.network, policy, inputs.defaults, credentials_, retryTimer_,
                                  inputs.dataFolder.empty() ? std::filesystem::path()
                                                            : inputs.dataFolder / AnalyticsClient::queueFileName},
        true);
    notifications_ = std::make_unique<FreedesktopNotificationCoordinator>(inputs.sessionBus, inputs.defaults,
                                                                          [] { return support::Date::now(); });
    // The login-item callback is moved out of inputs here, after its other fields have served the
    // earlier steps.
    retention_ = std::make_unique<RetentionController>(
        RetentionController::Services{inputs.defaults, inputs.channel, inputs.bundle, *analytics_, *notifications_,
                                      [] { return support::Date::now(); }, LocalCalendar(),
                                      std::move(inputs.isLaunchAtLoginEnabled)},
        now);
}

}  // namespace sorvane
