// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The only component that talks to the analytics service: a durable queue of shareable events
// (a file in the application's data folder), registration, uploads in batches of 50 with
// exponential back-off, and deletion of the installation's history.
#include <QObject>
#include <QUrl>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/engagement/analytics_wire_protocol.h"
#include "core/support/user_defaults.h"
#include "ui/engagement/analytics_credential_store.h"
#include "ui/engagement/analytics_delivery.h"
#include "ui/engagement/retry_timer.h"
#include "ui/system/http_exchange.h"

namespace sorvane {

class AnalyticsClient final : public QObject, public AnalyticsDelivery {
    Q_OBJECT
public:
    static constexpr const char* queueFileName = "Zephra.retention.analyticsQueue.v1.json";
    static constexpr int requestTimeoutMs = 60000;
    static constexpr qint64 maximumReplyBytes = 64 * 1024;

    struct Services {
        QNetworkAccessManager& network;
        NetworkAddressPolicy policy;
        support::UserDefaults& defaults;  // legacy credentials only
        AnalyticsCredentialStore& credentials;
        RetryTimer& retryTimer;
        std::filesystem::path queueFile;  // empty: the queue lives in memory only
    };

    AnalyticsClient(QUrl baseURL, Services services, bool automaticallyFlush, QObject* parent = nullptr);

    void enqueue(std::vector<RetentionEvent> events, support::Date now, std::function<void()> done) override;
    void deleteHistory(std::function<void()> done) override;
    void setUploadsAllowed(bool allowed) override { uploadsAllowed_ = allowed; }
    support::StoredFileState queueFileState() const override;
    // Uploads the stored queue; while a flush runs, another request only asks it to go round again.
    void flush(std::function<void()> done);

    std::size_t queuedEventCount() const { return loadQueue().size(); }
    int retryAttempt() const { return retryAttempt_; }
    void setRequestTimeoutForTests(int milliseconds) { timeoutMs_ = milliseconds; }

private:
    using Credentials = std::function<void(std::optional<AnalyticsCredentials>)>;

    void runFlush();
    void uploadNextBatch(AnalyticsCredentials credentials, std::uint64_t generation);
    void finishFlush(bool succeeded);
    void loadCredentials(Credentials done);
    void loadOrRegister(std::uint64_t generation, Credentials done);
    void registerInstallation(std::uint64_t generation, Credentials done);
    // The stored queue with the events held in memory; a damaged file is first copied aside (once for
    // the same damaged bytes), and a file that cannot be read is never replaced.
    std::vector<RetentionEvent> loadQueue() const;
    std::vector<RetentionEvent> withHeldEvents(std::vector<RetentionEvent> stored) const;
    void keepDamagedQueue(const std::string& bytes) const;
    void saveQueue(const std::vector<RetentionEvent>& queue);
    QUrl endpoint(std::string_view path) const;
    OutgoingHttpRequest request(QByteArray method, std::string_view path) const;

    QUrl baseURL_;
    HttpExchange exchange_;
    support::UserDefaults& defaults_;
    AnalyticsCredentialStore& credentials_;
    RetryTimer& retryTimer_;
    std::filesystem::path queueFile_;
    bool automaticallyFlush_;
    bool uploadsAllowed_ = false;
    int retryAttempt_ = 0;
    int timeoutMs_ = requestTimeoutMs;
    bool flushing_ = false;
    bool flushAgain_ = false;
    std::vector<std::function<void()>> flushWaiters_;
    // Bumped by every history deletion: work begun before it stops without writing anything.
    std::uint64_t generation_ = 0;
    // What the last load found: the damaged bytes already copied aside and where, and why the file
    // must not be replaced (it could not be read, or its damaged copy not be made).
    mutable std::optional<std::string> keptDamagedQueue_;
    mutable std::optional<std::filesystem::path> damagedCopy_;
    mutable std::optional<std::string> writeRefusal_;
    // Why the last write of the queue failed; cleared by the next one that succeeds.
    std::optional<std::string> lastSaveError_;
    // The queue as it should be stored, while the file cannot be written (always, without a file).
    mutable std::optional<std::vector<RetentionEvent>> heldQueue_;
};

}  // namespace sorvane
