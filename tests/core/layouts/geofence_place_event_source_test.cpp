// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/geofence_place_event_source.h"

#include <gtest/gtest.h>

#include "core/support/atomic_file.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Feeds started by the source; the test says when a set-up finishes and which fixes arrive.
class ScriptedPositions final : public PositionSource {
public:
    // Announces itself as the current feed when it is built, which gives the test a way to call
    // the handlers the source passed in.
    struct Feed final : PositionFeed {
        explicit Feed(ScriptedPositions& owner, Handlers handlers) : owner(owner), handlers(std::move(handlers)) {
            owner.live = this;
        }
        ~Feed() override {
            // Clears the pointer only if it still refers to this feed. When a successor is built
            // before this one is destroyed, an unconditional reset would cut the test off from the
            // new feed.
            if (owner.live == this) owner.live = nullptr;
        }
        ScriptedPositions& owner;
        Handlers handlers;
    };

    std::unique_ptr<PositionFeed> start(Handlers handlers) override {
        ++starts;
        return std::make_unique<Feed>(*this, std::move(handlers));
    }
    // Handlers are called through copies, as the source may destroy the feed from inside them.
    void finishSetUp() { std::function<void()>(live->handlers.onStarted)(); }
    void end() { std::function<void()>(live->handlers.onEnded)(); }
    void deliver(double latitude, double longitude) {
        std::function<void(const PositionFix&)>(live->handlers.onFix)({latitude, longitude, 5.0});
    }

    // Null while no feed exists. The three calls above use it without a check, so monitoring must
    // have been started first.
    Feed* live = nullptr;
    int starts = 0;
};

SavedPlace placeAt(double latitude, double longitude) {
    SavedPlace place;
    place.id = support::Uuid::random();
    place.latitude = latitude;
    place.longitude = longitude;
    return place;
}

struct GeofencePlaceEventSourceTest : ::testing::Test {
    testing::TemporaryFolder temporary;
    fs::path folder = temporary.path() / "Zephra";
    ScriptedPositions positions;
    std::vector<std::pair<char, support::Uuid>> events;
    // The two places are 0.1 degrees of latitude apart, about 11 km, so a fix at one counts as
    // outside the other.
    const SavedPlace home = placeAt(48.0, 11.0);
    const SavedPlace work = placeAt(48.1, 11.0);

    // Every source gets its own recovery object over the same folder. A new source therefore finds
    // the files left there, just as the next run of the program would. Arrivals are recorded as A
    // and departures as L, in the order they are reported.
    std::unique_ptr<GeofencePlaceEventSource> makeSource() {
        auto source =
            std::make_unique<GeofencePlaceEventSource>(positions, std::make_unique<MonitorCrashRecovery>(folder));
        source->onArrive = [this](const support::Uuid& id) { events.emplace_back('A', id); };
        source->onLeave = [this](const support::Uuid& id) { events.emplace_back('L', id); };
        return source;
    }
    // Puts the folder in the state of a run that ended in the middle of a set-up: the marker is
    // written but was never removed.
    void leaveMarker() {
        support::AtomicFile::createFolders(folder);
        support::AtomicFile::write(folder / MonitorCrashRecovery::markerFileName, "1");
    }
    void writeFailureCount(int count) {
        support::AtomicFile::createFolders(folder);
        // Generation and failure count get the same number, which is why the monitor names
        // expected later follow the count.
        support::AtomicFile::write(folder / MonitorCrashRecovery::stateFileName,
                                   nlohmann::json{{"generation", count}, {"failureCount", count}}.dump());
    }
};

TEST_F(GeofencePlaceEventSourceTest, ReportsArrivalsAndDeparturesOfTheWatchedPlaces) {
    auto source = makeSource();
    source->startMonitoring({home, work});
    positions.deliver(48.0, 11.0);  // during the set-up: held until it is done
    EXPECT_TRUE(events.empty());
    positions.finishSetUp();
    EXPECT_FALSE(fs::exists(folder / MonitorCrashRecovery::markerFileName));
    positions.deliver(48.1, 11.0);
    using Event = std::pair<char, support::Uuid>;
    // The first fix settles every watched place, so work is reported as left although it was never
    // entered. After that only changes are reported, in the order in which the places were given.
    EXPECT_EQ(events, (std::vector<Event>{{'A', home.id}, {'L', work.id}, {'L', home.id}, {'A', work.id}}));

    events.clear();
    source->stopMonitoring();
    // Stopping destroys the feed, and its destructor clears the pointer.
    EXPECT_EQ(positions.live, nullptr);
    source->startMonitoring({home});
    positions.finishSetUp();
    positions.deliver(48.1, 11.0);
    EXPECT_EQ(events, (std::vector<Event>{{'L', home.id}}));  // the old circle of work is gone
}

TEST_F(GeofencePlaceEventSourceTest, ARequestDuringARunningSetUpWaitsAndIsNotCountedAsACrash) {
    auto source = makeSource();
    source->startMonitoring({home});
    source->startMonitoring({home, work});
    source->startMonitoring({work});
    // Only the first request starts a feed while its set-up runs. Of the two that follow, the
    // later replaces the earlier, so home is no longer watched in the end.
    EXPECT_EQ(positions.starts, 1);
    EXPECT_EQ(source->recovery().failureCount(), 0);

    positions.finishSetUp();
    // Completing the first set-up starts the waiting request at once. The marker of the first must
    // not count as a failure here, or the monitor name would gain a suffix.
    EXPECT_EQ(positions.starts, 2);
    EXPECT_EQ(source->recovery().failureCount(), 0);
    EXPECT_EQ(source->monitorName(), "ZephraPlaces");
    positions.finishSetUp();
    positions.deliver(48.1, 11.0);
    EXPECT_EQ(events, (std::vector<std::pair<char, support::Uuid>>{{'A', work.id}}));

    source->startMonitoring({home});
    source->stopMonitoring();
    // Stopping in the middle of a set-up leaves the feed alive until it reports, otherwise this
    // call would go through a null pointer. Finishing afterwards must not bring monitoring back.
    positions.finishSetUp();
    EXPECT_FALSE(source->isMonitoring());
}

TEST_F(GeofencePlaceEventSourceTest, AMarkerFromThePreviousRunCountsAFailureAtTheFirstSetUp) {
    // The marker adds one to the stored count before the source decides. From 0 and 1 the count
    // becomes 1 and 2, and each start uses a new monitor name; from 2 it becomes 3 and nothing is
    // started.
    const struct {
        int storedCount;
        bool starts;
        std::string monitor;
    } cases[] = {{0, true, "ZephraPlaces.g1"}, {1, true, "ZephraPlaces.g2"}, {2, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored failure count " + std::to_string(c.storedCount));
        writeFailureCount(c.storedCount);
        leaveMarker();
        // The positions object is shared by the cases, so its counter has to be reset for each
        // one.
        positions.starts = 0;
        auto source = makeSource();
        source->startMonitoring({home});
        EXPECT_EQ(source->recovery().failureCount(), c.storedCount + 1);
        EXPECT_EQ(positions.starts, c.starts ? 1 : 0);
        EXPECT_EQ(source->monitorName(), c.monitor);
        if (c.starts) positions.finishSetUp();
    }
}

TEST_F(GeofencePlaceEventSourceTest, AnEmptyListStopsWithoutConsultingTheRecovery) {
    leaveMarker();
    auto source = makeSource();
    source->startMonitoring({});
    // Consulting the recovery would have counted the marker as a failure and written a state file.
    // The marker still in place and the absent state file show that it was left alone.
    EXPECT_TRUE(fs::exists(folder / MonitorCrashRecovery::markerFileName));
    EXPECT_FALSE(fs::exists(folder / MonitorCrashRecovery::stateFileName));
    EXPECT_EQ(positions.starts, 0);
}

TEST_F(GeofencePlaceEventSourceTest, AFeedThatEndsDuringItsSetUpStillCompletesIt) {
    auto source = makeSource();
    source->startMonitoring({home});
    // The feed ends without ever having reported that it started. The marker must still go, or the
    // next run would count this set-up as a crash.
    positions.end();
    EXPECT_FALSE(source->isSettingUp());
    EXPECT_FALSE(fs::exists(folder / MonitorCrashRecovery::markerFileName));
}

}  // namespace
}  // namespace sorvane
