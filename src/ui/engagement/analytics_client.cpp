// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/analytics_client.h"

#include <QTimer>

#include <algorithm>

#include "core/engagement/analytics_queue.h"
#include "core/support/atomic_file.h"
#include "core/support/log.h"
#include "core/support/settings_registry.h"
#include "ui/engagement/analytics_base_url.h"

namespace sorvane {
namespace {

// Queues analytics events in a file or in memory and uploads them in batches, one flush at a time.
// enqueue saves first and may then flush; a flush obtains credentials, registering if none are
// stored, and sends batches until the queue is empty. A failed flush arms the retry timer, and the
// waiting callbacks run together once a flush ends. deleteHistory raises a generation number,
// which the callbacks of a running flush compare with their own before going on. Saves build on a
// fresh loadQueue, which also decides whether the file may be replaced.
std::optional<AnalyticsCredentials> legacyCredentials(const support::UserDefaults& defaults) {
    if (auto bytes = settings::analyticsLegacyCredentials.read(defaults)) {
        return AnalyticsCredentials::decode(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
    if (auto text = defaults.get<std::string>(settings::analyticsLegacyCredentials.key)) {
        return AnalyticsCredentials::decode(*text);
    }
    return std::nullopt;
}

constexpr std::string_view logCategory = "analytics";

}  // namespace

AnalyticsClient::AnalyticsClient(QUrl baseURL, Services services, bool automaticallyFlush, QObject* parent)
    : QObject(parent),
      baseURL_(std::move(baseURL)),
      exchange_(services.network, services.policy),
      defaults_(services.defaults),
      credentials_(services.credentials),
      retryTimer_(services.retryTimer),
      queueFile_(std::move(services.queueFile)),
      automaticallyFlush_(automaticallyFlush) {
    if (!queueFile_.empty()) support::AtomicFile::removeLeftoverTemporaries(queueFile_);
}

void AnalyticsClient::enqueue(std::vector<RetentionEvent> events, support::Date now, std::function<void()> done) {
    if (events.empty()) {
        // The zero timer runs the callback from the event loop, so it does not run inside enqueue
        // itself.
        QTimer::singleShot(0, this, done);
        return;
    }
    saveQueue(AnalyticsQueue::appending(loadQueue(), events, now));
    if (automaticallyFlush_) {
        flush(std::move(done));
    } else {
        QTimer::singleShot(0, this, done);
    }
}

void AnalyticsClient::flush(std::function<void()> done) {
    // The callback joins the waiters even when a flush is already running, and runs when that
    // flush, with its extra rounds, ends. The retry timer passes nullptr because nobody waits for
    // it.
    if (done) flushWaiters_.push_back(std::move(done));
    if (flushing_) {
        flushAgain_ = true;
        return;
    }
    runFlush();
}

void AnalyticsClient::runFlush() {
    flushing_ = true;
    flushAgain_ = false;
    if (!uploadsAllowed_ || loadQueue().empty()) {
        QTimer::singleShot(0, this, [this] {
            // There is nothing to send, so requests that arrived before the timer fired are
            // dropped; otherwise finishFlush would start another round, again and again while
            // uploads are off.
            flushAgain_ = false;
            finishFlush(true);
        });
        return;
    }
    const std::uint64_t generation = generation_;
    loadOrRegister(generation, [this, generation](std::optional<AnalyticsCredentials> credentials) {
        // A deletion has overtaken this flush. Ending it as a success keeps the retry timer from
        // being armed for work that was abandoned.
        if (generation != generation_) return finishFlush(true);
        if (!credentials) return finishFlush(false);
        uploadNextBatch(*credentials, generation);
    });
}

// Sends the front of the queue and calls itself after each success. With batches of 50, 120 queued
// events go out as 50, 50 and 20, and the next call finds the queue empty and finishes.
void AnalyticsClient::uploadNextBatch(AnalyticsCredentials credentials, std::uint64_t generation) {
    std::vector<RetentionEvent> queue = loadQueue();
    if (queue.empty() || !uploadsAllowed_) return finishFlush(true);
    std::vector<RetentionEvent> batch(
        queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(std::min(queue.size(), AnalyticsQueue::batchSize)));
    OutgoingHttpRequest outgoing = request("POST", AnalyticsWireProtocol::eventsPath);
    outgoing.addHeader("Content-Type", "application/json");
    outgoing.addHeader("Authorization", QByteArray::fromStdString(AnalyticsWireProtocol::bearer(credentials)));
    outgoing.body = QByteArray::fromStdString(AnalyticsWireProtocol::batchBody(credentials.installationID, batch));
    exchange_.send(outgoing, [this, credentials, generation, batch](const HttpOutcome& outcome) {
        if (generation != generation_) return finishFlush(true);
        if (!outcome.succeeded()) return finishFlush(false);
        // The queue is loaded again because events may have been added while the request was under
        // way; only the ones sent are removed.
        saveQueue(AnalyticsQueue::removing(loadQueue(), batch));
        uploadNextBatch(credentials, generation);
    });
}

void AnalyticsClient::finishFlush(bool succeeded) {
    if (succeeded) {
        // A flush can succeed with events left, for example when uploads are off; the retry count
        // and timer are then left alone.
        if (loadQueue().empty()) {
            retryAttempt_ = 0;
            retryTimer_.stop();
        }
    } else {
        // The count is raised before the delay is looked up, so the first failure waits the delay
        // for attempt 1, and it stops growing at the maximum.
        retryAttempt_ = std::min(retryAttempt_ + 1, AnalyticsQueue::maximumRetryAttempt);
        retryTimer_.start(AnalyticsQueue::retryDelaySeconds(retryAttempt_), [this] { flush(nullptr); });
    }
    // flushing_ stays true across the extra round, so requests made meanwhile still join it. After
    // a failure the extra round is skipped and left to the retry timer.
    if (succeeded && flushAgain_) return runFlush();
    flushing_ = false;
    flushAgain_ = false;
    // The waiters move to a local list and flushing_ is already false, so a waiter may call flush
    // again without changing the list being walked.
    std::vector<std::function<void()>> waiters = std::move(flushWaiters_);
    flushWaiters_.clear();
    for (auto& waiter : waiters) waiter();
}

void AnalyticsClient::loadCredentials(Credentials done) {
    credentials_.load([this, done](std::optional<AnalyticsCredentials> stored) {
        if (stored) return done(stored);
        std::optional<AnalyticsCredentials> legacy = legacyCredentials(defaults_);
        if (!legacy) return done(std::nullopt);
        // The plain-text copy goes only once the Secret Service holds the credentials.
        credentials_.save(*legacy, [this, legacy, done](bool saved) {
            if (saved) settings::analyticsLegacyCredentials.remove(defaults_);
            // The old credentials are used even if saving failed; their copy then stays in the
            // settings and the next load tries the move again.
            done(legacy);
        });
    });
}

void AnalyticsClient::loadOrRegister(std::uint64_t generation, Credentials done) {
    loadCredentials([this, generation, done](std::optional<AnalyticsCredentials> stored) {
        // A deletion during the load must not lead to a new registration, so the result goes
        // straight back to the caller.
        if (stored || generation != generation_) return done(stored);
        registerInstallation(generation, done);
    });
}

void AnalyticsClient::registerInstallation(std::uint64_t generation, Credentials done) {
    OutgoingHttpRequest outgoing = request("POST", AnalyticsWireProtocol::registerPath);
    outgoing.addHeader("Content-Type", "application/json");
    outgoing.body = QByteArray(AnalyticsWireProtocol::registerBody.data(), AnalyticsWireProtocol::registerBody.size());
    exchange_.send(outgoing, [this, generation, done](const HttpOutcome& outcome) {
        // Only status 201 counts as a registration; another success status yields no credentials,
        // and the flush fails and is retried.
        if (generation != generation_ || outcome.kind != HttpOutcome::Kind::answered || outcome.status != 201) {
            return done(std::nullopt);
        }
        std::optional<AnalyticsCredentials> issued =
            AnalyticsCredentials::decode(std::string_view(outcome.body.constData(), outcome.body.size()));
        if (!issued) return done(std::nullopt);
        // Credentials that cannot be kept are not used: events uploaded under them could never
        // be deleted again.
        credentials_.save(*issued, [issued, done](bool saved) { done(saved ? issued : std::nullopt); });
    });
}

void AnalyticsClient::deleteHistory(std::function<void()> done) {
    // Raised before anything asynchronous starts, so replies still on their way see a different
    // number and leave the queue alone.
    ++generation_;
    retryTimer_.stop();
    // The credentials are read before they are cleared because the DELETE request needs them.
    // Without any there is nothing to authorise a request with, and only local data is removed.
    loadCredentials([this, done](std::optional<AnalyticsCredentials> stored) {
        std::error_code ignored;
        std::filesystem::remove(queueFile_, ignored);
        heldQueue_.reset();
        settings::analyticsLegacyCredentials.remove(defaults_);
        credentials_.clear([this, stored, done] {
            if (!stored) return done();
            OutgoingHttpRequest outgoing = request("DELETE", AnalyticsWireProtocol::historyPath);
            outgoing.addHeader("Authorization", QByteArray::fromStdString(AnalyticsWireProtocol::bearer(*stored)));
            // The callback runs whatever the outcome of the request.
            exchange_.send(outgoing, [done](const HttpOutcome&) { done(); });
        });
    });
}

std::vector<RetentionEvent> AnalyticsClient::loadQueue() const {
    if (queueFile_.empty()) return heldQueue_.value_or(std::vector<RetentionEvent>{});
    using Status = support::AtomicFile::ReadResult::Status;
    support::AtomicFile::ReadResult file = support::AtomicFile::load(queueFile_);
    // Judged anew on each load, so a file that becomes readable again can be written again.
    writeRefusal_.reset();
    if (file.status == Status::unreadable) {
        // Never replaced: it may hold events that could not be read this time.
        writeRefusal_ = file.error.message();
        if (!heldQueue_) {
            support::log::warning(logCategory, "cannot read " + queueFile_.string() + ": " + file.error.message() +
                                                   "; new events are kept in memory only");
            // An empty held queue also marks the warning as given, so repeated loads do not log it
            // again.
            heldQueue_.emplace();
        }
        return *heldQueue_;
    }
    std::vector<RetentionEvent> stored;
    if (file.status == Status::read) {
        AnalyticsQueue::Decoded decoded = AnalyticsQueue::decode(file.contents);
        if (decoded.damaged) keepDamagedQueue(file.contents);
        stored = std::move(decoded.events);
    }
    return heldQueue_ ? withHeldEvents(std::move(stored)) : stored;
}

std::vector<RetentionEvent> AnalyticsClient::withHeldEvents(std::vector<RetentionEvent> stored) const {
    // After a failed write the held queue is a whole copy that overlaps the file, so events are
    // matched by id to avoid listing them twice.
    for (const RetentionEvent& held : *heldQueue_) {
        const bool known =
            std::any_of(stored.begin(), stored.end(), [&](const RetentionEvent& event) { return event.id == held.id; });
        if (!known) stored.push_back(held);
    }
    return stored;
}

void AnalyticsClient::keepDamagedQueue(const std::string& bytes) const {
    // Loads happen often, even just to count events; without this check each would make another
    // copy of the same damaged bytes.
    if (keptDamagedQueue_ == bytes) return;
    std::error_code error;
    if (auto copy = support::AtomicFile::keepDamagedCopy(queueFile_, bytes, error)) {
        keptDamagedQueue_ = bytes;
        damagedCopy_ = std::move(copy);
    } else {
        writeRefusal_ = error.message();
        support::log::warning(logCategory, "cannot keep a copy of the damaged " + queueFile_.string() + ": " +
                                               error.message() + "; new events are kept in memory only");
    }
}

// Relies on the writeRefusal_ left by the latest loadQueue, so call it with a queue built from a
// fresh load.
void AnalyticsClient::saveQueue(const std::vector<RetentionEvent>& queue) {
    // Without a file the queue lives in memory. A file that could not be read, or a damaged one whose
    // copy could not be made, is left as it is; the queue is held in memory until it can be written.
    if (queueFile_.empty() || writeRefusal_) {
        heldQueue_ = queue;
        return;
    }
    std::error_code error;
    if (queue.empty()) {
        // Removing a file that does not exist sets no error, so saving an empty queue twice is
        // fine.
        std::filesystem::remove(queueFile_, error);
    } else {
        support::AtomicFile::createFolders(queueFile_.parent_path());
        error = support::AtomicFile::write(queueFile_, AnalyticsQueue::encode(queue));
    }
    if (error) {
        heldQueue_ = queue;
        lastSaveError_ = error.message();
        return;
    }
    lastSaveError_.reset();
    keptDamagedQueue_.reset();
    // The file now holds the complete queue; keeping the memory copy would bring events back after
    // they are uploaded.
    heldQueue_.reset();
}

support::StoredFileState AnalyticsClient::queueFileState() const {
    if (queueFile_.empty()) return {};
    return {queueFile_, writeRefusal_, lastSaveError_, damagedCopy_};
}

QUrl AnalyticsClient::endpoint(std::string_view path) const {
    // The size is passed explicitly because a string_view need not end in a null character.
    return appendingPath(baseURL_, QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())));
}

OutgoingHttpRequest AnalyticsClient::request(QByteArray method, std::string_view path) const {
    OutgoingHttpRequest outgoing;
    outgoing.method = std::move(method);
    outgoing.url = endpoint(path);
    outgoing.timeoutMs = timeoutMs_;
    outgoing.maximumReplyBytes = maximumReplyBytes;
    return outgoing;
}

}  // namespace sorvane
