// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analytics credentials as one item of the desktop's Secret Service (through QtKeychain), with
// no plain-text fallback: without a Secret Service nothing is stored.
#include <QString>

#include "ui/engagement/analytics_credential_store.h"

namespace sorvane {

class KeychainCredentialStore final : public AnalyticsCredentialStore {
public:
    static constexpr const char* account = "analytics-credentials";
    static constexpr const char* developmentIdentifier = "com.sorvane.Zephra.development";

    // The item's service is `<bundleIdentifier>.analytics`.
    explicit KeychainCredentialStore(const QString& bundleIdentifier);

    void load(std::function<void(std::optional<AnalyticsCredentials>)> done) override;
    void save(const AnalyticsCredentials& credentials, std::function<void(bool saved)> done) override;
    void clear(std::function<void()> done) override;

    const QString& service() const { return service_; }

private:
    QString service_;
};

}  // namespace sorvane
