// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the interface whether a newer build exists: its own check of the JSON update feed, or an
// update handed over through `present`. On Linux this is how new versions are announced; the
// package manager installs them.
#include <QObject>
#include <QString>

#include <optional>

#include "core/support/user_defaults.h"
#include "core/updates/app_update.h"
#include "core/updates/bundle_info.h"
#include "ui/system/http_exchange.h"

namespace sorvane {

class UpdateChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasAvailableUpdate READ hasAvailableUpdate NOTIFY availableUpdateChanged)
    Q_PROPERTY(QString currentShortVersion READ currentShortVersion CONSTANT)
public:
    enum class Status {
        idle,
        checking,
        upToDate,
        updateAvailable,
        failed
    };
    Q_ENUM(Status)

    static constexpr int feedTimeoutMs = 10000;

    // `policy` is https only in the application; a feed address it refuses counts as no address.
    UpdateChecker(QNetworkAccessManager& network, support::UserDefaults& defaults, BundleInfo bundle,
                  NetworkAddressPolicy policy, QObject* parent = nullptr);

    // The automatic check, once per process.
    void checkOnLaunch();
    // A check the user asked for: shows progress and failures.
    void checkNow();
    // An update found elsewhere; ignored when it is the skipped version.
    void present(const AppUpdate& update);
    void skip(const AppUpdate& update);
    void acknowledgeOpened();

    Status status() const { return status_; }
    const std::optional<AppUpdate>& availableUpdate() const { return availableUpdate_; }
    bool hasAvailableUpdate() const { return availableUpdate_.has_value(); }
    // The running short version, "0" when the build has none.
    QString currentShortVersion() const;
    void setFeedTimeoutForTests(int milliseconds) { timeoutMs_ = milliseconds; }

signals:
    void statusChanged();
    void availableUpdateChanged();

private:
    void check(bool userInitiated);
    void apply(bool userInitiated, const HttpOutcome& outcome);
    void fail(bool userInitiated);
    void offerNothing(bool userInitiated);
    void setStatus(Status status);
    void setAvailableUpdate(std::optional<AppUpdate> update);

    HttpExchange exchange_;
    support::UserDefaults& defaults_;
    BundleInfo bundle_;
    Status status_ = Status::idle;
    std::optional<AppUpdate> availableUpdate_;
    bool hasCheckedThisLaunch_ = false;
    // Every check takes the next number; only the latest check's answer is applied.
    quint64 latestCheck_ = 0;
    bool latestCheckUserInitiated_ = false;
    bool checkPending_ = false;
    int timeoutMs_ = feedTimeoutMs;
};

}  // namespace sorvane
