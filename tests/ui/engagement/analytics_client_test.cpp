// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/analytics_client.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <sys/stat.h>

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "core/engagement/analytics_queue.h"
#include "core/support/atomic_file.h"
#include "core/support/settings_registry.h"
#include "engagement/engagement_fakes.h"
#include "support/file_size_limit.h"
#include "support/loopback_http_server.h"
#include "support/private_session_bus.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using testing::LoopbackHttpRequest;
using testing::LoopbackHttpResponse;

// Runs an AnalyticsClient against a loopback HTTP server and checks what it sends, what it keeps
// queued and how long it waits between attempts. The fixture answers requests from fields that a
// test sets before it acts, and fakes replace the credential store and the retry timer, so no test
// has to wait out a real backoff. Operations are asynchronous: a helper starts one and turns the
// event loop until its callback comes, and only then are the server's request log, the queue and
// the timer inspected. A derived fixture switches uploads off to study how the queue file is read,
// copied and replaced.
const QByteArray kInstallation = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// Each event gets an id of its own, which the tests rely on to tell a lost event from a repeated
// one. The current date is used because the tests enqueue with the current date too.
RetentionEvent freshEvent() {
    return RetentionEvent::make(RetentionEventKind::featureUsed, DistributionChannel::direct,
                                RetentionExperimentVariant::guidedActivationA, {}, support::Date::now(), BundleInfo{},
                                LocalCalendar("UTC"));
}

std::vector<RetentionEvent> events(int count) {
    std::vector<RetentionEvent> made;
    for (int i = 0; i < count; ++i) made.push_back(freshEvent());
    return made;
}

class AnalyticsClientTest : public ::testing::Test {
protected:
    // The handler is set in the constructor body, when all members exist, so it may read the reply
    // fields declared after the client.
    AnalyticsClientTest() {
        server.setHandler([this](const LoopbackHttpRequest& request) { return answer(request); });
        client.setUploadsAllowed(true);
    }

    // The fields are read when a request arrives, not when the test starts, so a test can change
    // the service's behaviour between two operations. Any path not named here gets a 404.
    LoopbackHttpResponse answer(const LoopbackHttpRequest& request) {
        if (request.path() == "/api/analytics/v1/register") {
            // The delay goes on a copy, so a test can replace the registration reply and the delay
            // independently.
            LoopbackHttpResponse response = registration;
            response.delayMs = registerDelayMs;
            return response;
        }
        if (request.path() == "/api/analytics/v1/events") {
            // Counting before comparing makes failUploadNumber start at one: 3 fails the third
            // upload. Its default of 0 never matches, because the count is at least 1 by then.
            ++uploads;
            if (failUploadNumber == uploads) return LoopbackHttpResponse::json("{}", failStatus);
            return LoopbackHttpResponse::json("", uploadStatus);
        }
        if (request.path() == "/api/analytics/v1/history") return LoopbackHttpResponse::json("", 204);
        return LoopbackHttpResponse::json("", 404);
    }

    // Turns a callback operation into a blocking step. Expectations that follow it may assume that
    // the operation has reported its end, but not that work started elsewhere has.
    void run(const std::function<void(std::function<void()>)>& operation) {
        bool done = false;
        operation([&done] { done = true; });
        ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return done; }));
    }
    void enqueue(std::vector<RetentionEvent> batch) {
        run([&](std::function<void()> done) { client.enqueue(std::move(batch), support::Date::now(), done); });
    }
    QList<LoopbackHttpRequest> requestsTo(const QByteArray& path) const {
        QList<LoopbackHttpRequest> matching;
        for (const auto& request : server.requests()) {
            if (request.path() == path) matching.append(request);
        }
        return matching;
    }
    // Collects ids from every upload request, including those answered with an error, so an event
    // that is sent again after a failure appears here more than once.
    std::vector<std::string> uploadedIds() const {
        std::vector<std::string> ids;
        for (const auto& request : requestsTo("/api/analytics/v1/events")) {
            for (const auto& event : QJsonDocument::fromJson(request.body).object().value("events").toArray()) {
                ids.push_back(event.toObject().value("id").toString().toStdString());
            }
        }
        return ids;
    }

    // Declaration order matters from here on: the client is built from the server's address, the
    // network manager, the settings, the fakes and the queue path, so these come before it and are
    // destroyed after it.
    testing::LoopbackHttpServer server;
    QNetworkAccessManager network;
    support::UserDefaults defaults;
    testing::TemporaryFolder folder;
    testing::FakeCredentialStore store;
    testing::ManualRetryTimer timer;
    // The fixture does not make the inner folder itself, so a test that writes the queue file by
    // hand has to create it first.
    std::filesystem::path queueFile = folder.path() / "Zephra" / AnalyticsClient::queueFileName;
    AnalyticsClient client{
        server.baseUrl(),
        {network, NetworkAddressPolicy::allowingLoopbackHttpForTests(), defaults, store, timer, queueFile},
        true};
    LoopbackHttpResponse registration =
        LoopbackHttpResponse::json("{\"installationID\":\"" + kInstallation + "\",\"token\":\"t-1\"}", 201);
    // A delay above zero holds the client in registration, which gives a test time to start a
    // second operation meanwhile.
    int registerDelayMs = 0;
    int uploads = 0;
    int uploadStatus = 200;
    int failUploadNumber = 0;
    int failStatus = 500;
};

TEST_F(AnalyticsClientTest, RegistersOnceAndUploadsInBatchesOfFifty) {
    enqueue(events(120));
    ASSERT_EQ(requestsTo("/api/analytics/v1/register").size(), 1);
    EXPECT_EQ(requestsTo("/api/analytics/v1/register")[0].body, "{}");
    // No token has been issued at this point, so the registration request must go out without one.
    EXPECT_TRUE(requestsTo("/api/analytics/v1/register")[0].header("authorization").isEmpty());
    QList<LoopbackHttpRequest> batches = requestsTo("/api/analytics/v1/events");
    ASSERT_EQ(batches.size(), 3);
    std::vector<int> sizes;
    for (const auto& batch : batches) {
        EXPECT_EQ(batch.header("authorization"), "Bearer t-1");
        EXPECT_EQ(batch.header("content-type"), "application/json");
        QJsonObject body = QJsonDocument::fromJson(batch.body).object();
        // The id is compared as text, so the client must send it back in the upper case in which
        // it was issued.
        EXPECT_EQ(body.value("installationID").toString().toUtf8(), kInstallation);
        sizes.push_back(static_cast<int>(body.value("events").toArray().size()));
    }
    // 120 events make two full batches of 50 and a last one with the remaining 20.
    EXPECT_EQ(sizes, (std::vector<int>{50, 50, 20}));
    // An emptied queue leaves no file at all, not a file with an empty list.
    EXPECT_FALSE(std::filesystem::exists(queueFile));
    EXPECT_EQ(client.retryAttempt(), 0);
    ASSERT_TRUE(store.stored);
    EXPECT_EQ(store.stored->token, "t-1");
    EXPECT_FALSE(defaults.contains(settings::analyticsLegacyCredentials.key));
}

TEST_F(AnalyticsClientTest, FailedUploadsKeepTheRestQueuedAndBackOffWithOneTimer) {
    // The third batch is the one with the last 20 events; the first 100 are accepted and must
    // leave the queue.
    failUploadNumber = 3;
    enqueue(events(120));
    EXPECT_EQ(client.queuedEventCount(), 20u);
    EXPECT_EQ(client.retryAttempt(), 1);
    // These statuses mean different things in HTTP, but each must keep the events and lengthen the
    // wait in the same way.
    for (int status : {429, 401, 503}) {
        failStatus = status;
        // The upload count runs on through the whole test, so one more than its present value
        // picks the next upload.
        failUploadNumber = uploads + 1;
        run([&](std::function<void()> done) { client.flush(done); });
    }
    // The first wait comes from the enqueue and the other three from the failed flushes. Each is
    // two to the power of the attempt number.
    EXPECT_EQ(timer.delays, (std::vector<double>{2, 4, 8, 16}));
    EXPECT_EQ(client.queuedEventCount(), 20u);

    // The number to fail now lies behind the upload count, so this retry gets the normal status of
    // 200.
    timer.fire();
    // A retry started by the timer has no callback to wait for, so the test watches the queue
    // become empty.
    ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return client.queuedEventCount() == 0; }));
    EXPECT_EQ(client.retryAttempt(), 0);
    EXPECT_FALSE(timer.isActive());
    std::vector<std::string> ids = uploadedIds();
    // The last 20 events were sent more than once, so the distinct ids are counted, not the
    // entries.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 120u);
}

// Every retry that fails again doubles the wait up to the eighth attempt, then keeps it there.
TEST_F(AnalyticsClientTest, RetriesBackOffUpToTheEighthAttemptAndStayThere) {
    uploadStatus = 503;
    enqueue(events(1));
    for (std::size_t retries = 1; retries <= 9; ++retries) {
        timer.fire();
        // The enqueue has already recorded one delay, so after retry number n there must be n + 1
        // of them. Waiting for that keeps the next fire from coming before the timer is armed
        // again.
        ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return timer.delays.size() > retries; }));
    }
    // Ten waits: one from the enqueue and nine from the retries. The eighth is 2^8 = 256 seconds,
    // and the last two repeat it.
    EXPECT_EQ(timer.delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 128, 256, 256, 256}));
    EXPECT_EQ(client.retryAttempt(), 8);
    EXPECT_EQ(client.queuedEventCount(), 1u);
}

TEST_F(AnalyticsClientTest, AnUnreachableServiceNeverGrowsTheQueueOrTheRetriesWithoutBound) {
    // Each request ends by its timeout here; in the other tests only a hang reaches the client's own.
    client.setRequestTimeoutForTests(400);
    // This replaces the fixture's handler for every path, so the client does not even get past
    // registration.
    server.setHandler([](const LoopbackHttpRequest&) {
        LoopbackHttpResponse silent;
        silent.neverAnswer = true;
        return silent;
    });
    // 750 events are offered in all, and the queue must stop exactly at its capacity.
    for (int i = 0; i < 3; ++i) enqueue(events(250));
    EXPECT_EQ(client.queuedEventCount(), AnalyticsQueue::capacity);
    EXPECT_TRUE(timer.isActive());
    // The fake timer is never fired here, so each wait belongs to one enqueue: three failed
    // attempts, three waits.
    EXPECT_EQ(timer.delays, (std::vector<double>{2, 4, 8}));
}

TEST_F(AnalyticsClientTest, RegistrationThatDoesNotYieldKeptCredentialsUploadsNothing) {
    // The cases are a wrong success status, a missing token, a body that is not JSON, a redirect
    // and a failed save. The array copies the registration field before the loop overwrites it, so
    // the last case still holds the valid 201 reply.
    const std::pair<LoopbackHttpResponse, bool> cases[] = {
        {LoopbackHttpResponse::json("{\"installationID\":\"" + kInstallation + "\",\"token\":\"t\"}", 200), true},
        {LoopbackHttpResponse::json("{\"installationID\":\"" + kInstallation + "\"}", 201), true},
        {LoopbackHttpResponse::json("not json", 201), true},
        {LoopbackHttpResponse::redirect("http://analytics.example/api/analytics/v1/register", 301), true},
        {registration, false},  // issued, but the Secret Service refuses to keep it
    };
    for (const auto& [reply, savesSucceed] : cases) {
        registration = reply;
        store.savesSucceed = savesSucceed;
        enqueue(events(1));
    }
    // Nothing was kept from the case before, so each of the five enqueues has to register again,
    // and each leaves its one event in the queue.
    EXPECT_EQ(requestsTo("/api/analytics/v1/register").size(), 5);
    EXPECT_TRUE(requestsTo("/api/analytics/v1/events").isEmpty());
    EXPECT_EQ(client.queuedEventCount(), 5u);
    EXPECT_FALSE(store.stored);
}

TEST_F(AnalyticsClientTest, NothingIsSentWhileUploadsAreNotAllowed) {
    client.setUploadsAllowed(false);
    enqueue(events(3));
    // The fake timer runs a pending retry if there is one and otherwise does nothing, so this also
    // covers a retry that had been armed.
    timer.fire();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(client.queuedEventCount(), 3u);
}

TEST_F(AnalyticsClientTest, WithoutAQueueFileTheQueueStaysInMemoryAndWritesNothing) {
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    // A file written under a relative path would land in the working folder. Making that the empty
    // temporary folder lets the check below notice it.
    std::filesystem::current_path(folder.path());
    AnalyticsClient memoryOnly{
        server.baseUrl(),
        {network, NetworkAddressPolicy::allowingLoopbackHttpForTests(), defaults, store, timer, {}},
        true};
    memoryOnly.setUploadsAllowed(false);
    run([&](std::function<void()> done) { memoryOnly.enqueue(events(3), support::Date::now(), done); });
    EXPECT_EQ(memoryOnly.queuedEventCount(), 3u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(workingFolder);

    memoryOnly.setUploadsAllowed(true);
    run([&](std::function<void()> done) { memoryOnly.flush(done); });
    EXPECT_EQ(uploadedIds().size(), 3u);
    EXPECT_EQ(memoryOnly.queuedEventCount(), 0u);
}

TEST_F(AnalyticsClientTest, DeletingTheHistoryAlsoWipesAQueueKeptOnlyInMemory) {
    AnalyticsClient memoryOnly{
        server.baseUrl(),
        {network, NetworkAddressPolicy::allowingLoopbackHttpForTests(), defaults, store, timer, {}},
        false};
    run([&](std::function<void()> done) { memoryOnly.enqueue(events(3), support::Date::now(), done); });
    ASSERT_EQ(memoryOnly.queuedEventCount(), 3u);
    // There is no file whose removal could empty this queue, so the events in memory have to be
    // dropped as well.
    run([&](std::function<void()> done) { memoryOnly.deleteHistory(done); });
    EXPECT_EQ(memoryOnly.queuedEventCount(), 0u);
}

TEST_F(AnalyticsClientTest, OverlappingFlushesNeitherLoseNorRepeatEvents) {
    registerDelayMs = 200;
    std::vector<RetentionEvent> first = events(30), second = events(40);
    int finished = 0;
    // The client is called directly because the fixture's helper would wait for the first flush to
    // end. Both calls are made while registration is still delayed.
    client.enqueue(first, support::Date::now(), [&] { ++finished; });
    client.enqueue(second, support::Date::now(), [&] { ++finished; });
    ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return finished == 2; }));
    std::vector<std::string> ids = uploadedIds();
    // 30 and 40 events make 70 entries. Had both flushes sent the first 30, there would be 100.
    EXPECT_EQ(ids.size(), 70u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 70u);
    EXPECT_EQ(client.queuedEventCount(), 0u);
}

TEST_F(AnalyticsClientTest, DeletingTheHistoryStopsAnUploadUnderWayAndWipesEverything) {
    registerDelayMs = 200;
    bool enqueued = false;
    client.enqueue(events(10), support::Date::now(), [&] { enqueued = true; });
    run([&](std::function<void()> done) { client.deleteHistory(done); });
    // The interrupted enqueue must still call back, or whoever waits for it would wait forever.
    ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return enqueued; }));
    EXPECT_TRUE(requestsTo("/api/analytics/v1/events").isEmpty());
    EXPECT_TRUE(requestsTo("/api/analytics/v1/history").isEmpty());  // no credentials were kept yet
    EXPECT_FALSE(std::filesystem::exists(queueFile));
    // The registration that was under way must not leave its token behind once the history is
    // deleted.
    EXPECT_FALSE(store.stored);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(AnalyticsClientTest, DeletingTheHistoryUsesStoredOrLegacyCredentials) {
    store.stored = AnalyticsCredentials{*support::Uuid::parse(kInstallation.toStdString()), "kept"};
    run([&](std::function<void()> done) { client.deleteHistory(done); });
    ASSERT_EQ(requestsTo("/api/analytics/v1/history").size(), 1);
    EXPECT_EQ(requestsTo("/api/analytics/v1/history")[0].method, "DELETE");
    EXPECT_EQ(requestsTo("/api/analytics/v1/history")[0].header("authorization"), "Bearer kept");
    EXPECT_FALSE(store.stored);

    // With the store now empty, the only credentials are the JSON bytes under the legacy settings
    // key.
    std::string legacy = "{\"installationID\":\"" + kInstallation.toStdString() + "\",\"token\":\"legacy\"}";
    defaults.set(settings::analyticsLegacyCredentials.key, support::UserDefaults::Bytes(legacy.begin(), legacy.end()));
    run([&](std::function<void()> done) { client.deleteHistory(done); });
    ASSERT_EQ(requestsTo("/api/analytics/v1/history").size(), 2);
    EXPECT_EQ(requestsTo("/api/analytics/v1/history")[1].header("authorization"), "Bearer legacy");
    EXPECT_FALSE(defaults.contains(settings::analyticsLegacyCredentials.key));
    EXPECT_FALSE(store.stored);

    // Both sources are empty by now, so this deletion finishes without a request and the count
    // stays at two.
    run([&](std::function<void()> done) { client.deleteHistory(done); });
    EXPECT_EQ(requestsTo("/api/analytics/v1/history").size(), 2);
}

TEST_F(AnalyticsClientTest, LegacyCredentialsMoveToTheStoreAndStayUntilItKeepsThem) {
    std::string legacy = "{\"installationID\":\"" + kInstallation.toStdString() + "\",\"token\":\"legacy\"}";
    defaults.set(settings::analyticsLegacyCredentials.key, support::UserDefaults::Bytes(legacy.begin(), legacy.end()));
    // While the store refuses to save, the legacy setting is the only lasting copy, so it must
    // stay. Its token is used for the upload all the same.
    store.savesSucceed = false;
    enqueue(events(1));
    EXPECT_TRUE(defaults.contains(settings::analyticsLegacyCredentials.key));
    EXPECT_EQ(requestsTo("/api/analytics/v1/events").at(0).header("authorization"), "Bearer legacy");
    store.savesSucceed = true;
    // The move is tried again with the next enqueue, and the setting goes only after the store has
    // kept the credentials.
    enqueue(events(1));
    EXPECT_FALSE(defaults.contains(settings::analyticsLegacyCredentials.key));
    EXPECT_EQ(store.stored->token, "legacy");
    EXPECT_TRUE(requestsTo("/api/analytics/v1/register").isEmpty());
}

// Uploads are off here so that events stay queued, and the counts show what was read from the file
// and what is held in memory.
class AnalyticsClientDamagedQueueTest : public AnalyticsClientTest {
protected:
    AnalyticsClientDamagedQueueTest() { client.setUploadsAllowed(false); }

    void writeQueueFile(const std::string& bytes) {
        support::AtomicFile::createFolders(queueFile.parent_path());
        ASSERT_FALSE(support::AtomicFile::write(queueFile, bytes));
    }
    std::vector<std::filesystem::path> damagedCopies() const {
        const std::string prefix = queueFile.filename().string() + ".damaged-";
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(queueFile.parent_path())) {
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test.
            if (entry.path().filename().string().rfind(prefix, 0) == 0) copies.push_back(entry.path());
        }
        return copies;
    }
};

TEST_F(AnalyticsClientDamagedQueueTest, ADamagedQueueFileIsCopiedOnceAndThenReplaced) {
    const std::string damaged = "[{\"id\": broken";
    writeQueueFile(damaged);
    EXPECT_EQ(client.queuedEventCount(), 0u);
    EXPECT_EQ(client.queuedEventCount(), 0u);  // the same damaged file is not copied again
    enqueue(events(1));
    enqueue(events(1));
    EXPECT_EQ(client.queuedEventCount(), 2u);
    const auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy must hold the damaged bytes unchanged, since the queue file itself has been
    // replaced by now.
    EXPECT_EQ(support::AtomicFile::read(copies[0]), damaged);
}

TEST_F(AnalyticsClientDamagedQueueTest, AQueueFileWhoseCopyFailsIsNotOverwritten) {
    // One readable event and a damaged one, too large to be copied under the limit below; the
    // queue with one more event would still fit.
    std::string damaged = AnalyticsQueue::encode(events(1));
    // Dropping the closing bracket lets a second element be appended. The text remains valid JSON,
    // but that element is not a readable event.
    damaged.pop_back();
    damaged += ",{\"junk\":\"" + std::string(8192, 'x') + "\"}]";
    writeQueueFile(damaged);
    {
        // The damaged file holds more than 8192 bytes, so a copy cannot fit under 4096. The limit
        // ends with this block.
        testing::FileSizeLimit full(4096);
        enqueue(events(1));
    }
    EXPECT_EQ(support::AtomicFile::read(queueFile), damaged);
    EXPECT_TRUE(damagedCopies().empty());

    EXPECT_EQ(client.queuedEventCount(), 2u);  // the event that could not be written is held

    // With the limit gone, the copy succeeds first and the file may then be replaced. It ends with
    // three events: the readable one, the held one and this one.
    enqueue(events(1));
    EXPECT_EQ(client.queuedEventCount(), 3u);
    const auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(support::AtomicFile::read(copies[0]), damaged);
    EXPECT_EQ(AnalyticsQueue::decode(*support::AtomicFile::read(queueFile)).events.size(), 3u);
}

TEST_F(AnalyticsClientDamagedQueueTest, TemporariesOfInterruptedWritesAreRemovedAtStart) {
    writeQueueFile(AnalyticsQueue::encode(events(1)));
    const std::string name = queueFile.filename().string();
    const auto leftover = queueFile.parent_path() / ("." + name + ".partial-Ab3xZ9");
    // This name shares the dot and the queue's name with the leftover but lacks the partial
    // marker, so the cleanup must spare it.
    const auto usersCopy = queueFile.parent_path() / ("." + name + ".backup");
    std::ofstream(leftover) << "[";
    std::ofstream(usersCopy) << "[";
    AnalyticsClient restarted{
        server.baseUrl(),
        {network, NetworkAddressPolicy::allowingLoopbackHttpForTests(), defaults, store, timer, queueFile},
        false};
    // Nothing has been asked of the new client yet, so the cleanup has to happen while it is
    // constructed.
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(usersCopy));
    EXPECT_EQ(restarted.queuedEventCount(), 1u);
}

// The data folder cannot be made (a file stands where it should be): the queue's file is still the
// one named to the user, its events are held until the folder can be made, and none is lost.
TEST_F(AnalyticsClientTest, AQueueWhoseFolderCannotBeMadeIsNamedAndItsEventsAreHeld) {
    const std::filesystem::path blocker = folder.path() / "data";
    std::ofstream(blocker) << "not a folder";
    const std::filesystem::path blockedFile = blocker / "Zephra" / AnalyticsClient::queueFileName;
    AnalyticsClient blocked{
        server.baseUrl(),
        {network, NetworkAddressPolicy::allowingLoopbackHttpForTests(), defaults, store, timer, blockedFile},
        false};
    run([&](std::function<void()> done) { blocked.enqueue(events(2), support::Date::now(), done); });
    EXPECT_EQ(blocked.queuedEventCount(), 2u);
    const support::StoredFileState state = blocked.queueFileState();
    EXPECT_EQ(state.file, blockedFile);
    EXPECT_TRUE(state.writeRefusal || state.lastSaveError) << "the banner says the data will be lost";

    // Once the path is free, the next enqueue must create the folders and write the two held
    // events along with the new one.
    std::filesystem::remove(blocker);
    run([&](std::function<void()> done) { blocked.enqueue(events(1), support::Date::now(), done); });
    EXPECT_EQ(AnalyticsQueue::decode(*support::AtomicFile::read(blockedFile)).events.size(), 3u);
    // After a successful write the state names the file and nothing else; the earlier error must
    // not linger.
    EXPECT_EQ(blocked.queueFileState(), (support::StoredFileState{blockedFile, {}, {}, {}}));
}

// A queue file that exists but cannot be read is never replaced, and new events are held until it
// can be written again.
TEST_F(AnalyticsClientDamagedQueueTest, AnUnreadableQueueFileStaysAndNewEventsAreHeld) {
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"a folder", [&] { std::filesystem::create_directories(queueFile / "inside"); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(queueFile.c_str(), 0600), 0); }},
        {"larger than the read limit",
         [&] {
             writeQueueFile(AnalyticsQueue::encode(events(1)));
             // One byte above the limit is enough to make the file unreadable for the client,
             // although it starts with a valid queue.
             std::filesystem::resize_file(queueFile, support::AtomicFile::defaultReadLimit + 1);
         }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(queueFile.parent_path());
        std::filesystem::create_directories(queueFile.parent_path());
        make();
        // The status is taken without following links, so the later comparison sees the entry
        // itself.
        const auto before = std::filesystem::symlink_status(queueFile);
        enqueue(events(2));
        enqueue(events(1));
        EXPECT_EQ(client.queuedEventCount(), 3u);
        EXPECT_EQ(std::filesystem::symlink_status(queueFile).type(), before.type());
        EXPECT_TRUE(damagedCopies().empty());

        // With the obstacle gone, one more enqueue writes the three held events and its own, four
        // in all.
        std::filesystem::remove_all(queueFile);
        enqueue(events(1));
        EXPECT_EQ(AnalyticsQueue::decode(*support::AtomicFile::read(queueFile)).events.size(), 4u);
        // The same client serves every kind, so its queue is emptied here and the next kind counts
        // from zero again.
        run([&](std::function<void()> done) { client.deleteHistory(done); });
    }
}

}  // namespace
}  // namespace sorvane
