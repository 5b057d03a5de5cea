// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/analytics_base_url.h"

namespace sorvane {

// Picks the base address for analytics requests, using the default when the configured one is
// absent or refused, and joins endpoint paths onto a base.
QUrl analyticsBaseURL(const BundleInfo& bundle, const NetworkAddressPolicy& policy) {
    if (bundle.analyticsBaseURL) {
        QUrl configured(QString::fromStdString(*bundle.analyticsBaseURL), QUrl::StrictMode);
        if (policy.allows(configured)) return configured;
    }
    return QUrl(QString::fromLatin1(defaultAnalyticsBaseURL));
}

QUrl appendingPath(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString basePath = url.path();
    // A base path of /v1 becomes /v1/, so adding events gives /v1/events.
    if (!basePath.endsWith(QLatin1Char('/'))) basePath += QLatin1Char('/');
    url.setPath(basePath + path);
    return url;
}

}  // namespace sorvane
