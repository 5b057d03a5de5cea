// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/location_layout_controller.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/layouts/geofence_place_event_source.h"
#include "core/support/atomic_file.h"
#include "core/support/settings_registry.h"
#include "support/fake_address_geocoder.h"
#include "support/fake_contact_card_source.h"
#include "support/fake_location_permission.h"
#include "support/fake_place_event_source.h"
#include "support/fake_position_source.h"
#include "support/private_session_bus.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;
using Bytes = support::UserDefaults::Bytes;
using Status = LocationPermission::Status;
using State = LocationLayoutController::AuthorizationState;

// Drives the controller that applies a layout when the user arrives at a saved place, using fakes
// for positions, contacts, geocoding and permission. The fixture holds the settings and the fakes,
// makeController passes them on, and the ids of applied layouts are collected for comparison.
// Tests also read the stored JSON and the list of monitoring starts. Controllers made in one test
// share the settings, so a later one begins with what an earlier one saved. Permission answers and
// contact imports finish on the event loop, so settle() must run before their results are checked.
void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// Returns a null Json when the key is absent, and its size() is 0, so a size check fails cleanly
// instead of throwing. Bytes that are not valid JSON make parse throw and fail the test.
Json storedPlaces(const support::UserDefaults& defaults) {
    const auto stored = defaults.get<Bytes>(settings::savedPlaces.key);
    return stored ? Json::parse(stored->begin(), stored->end()) : Json();
}

struct LocationLayoutControllerTest : ::testing::Test {
    support::UserDefaults defaults;
    // Points into the source owned by the controller made last; each makeController call redirects
    // it, so read an earlier controller's requests before making another.
    testing::FakePlaceEventSource* events = nullptr;
    std::shared_ptr<testing::FakePositionSource> positions = std::make_shared<testing::FakePositionSource>();
    std::shared_ptr<testing::FakeContactCardSource> contacts = std::make_shared<testing::FakeContactCardSource>();
    std::shared_ptr<testing::FakeAddressGeocoder> geocoder = std::make_shared<testing::FakeAddressGeocoder>();
    // Read at the moment the permission object is made, so a change after that has no effect on
    // it.
    Status permissionStatus = Status::notDetermined;
    // Stays null until a controller first asks for a permission object, which that controller then
    // owns. Do not use it after the controller is gone.
    testing::FakeLocationPermission* permission = nullptr;
    // Lets tests show that the permission object is made late, once, or not at all.
    int permissionsMade = 0;
    // Collects from every controller made through makeController in the test, so a loop that makes
    // several has to clear it.
    std::vector<support::Uuid> applied;
    std::vector<std::string> log;

    LocationServices services() {
        LocationServices services;
        services.positions = positions;
        services.contacts = contacts;
        services.geocoder = geocoder;
        // Captures the fixture by pointer, which holds because the controllers are locals of the
        // test body and die before the fixture does.
        services.makePermission = [this] {
            ++permissionsMade;
            auto made = std::make_unique<testing::FakeLocationPermission>(permissionStatus);
            permission = made.get();
            return made;
        };
        return services;
    }

    std::unique_ptr<LocationLayoutController> makeController(bool managesAuthorization = true) {
        auto source = std::make_unique<testing::FakePlaceEventSource>();
        // Taken before the move, which leaves the local pointer empty.
        events = source.get();
        auto controller =
            std::make_unique<LocationLayoutController>(defaults, std::move(source), managesAuthorization, services());
        controller->onApplyLayout = [this](const support::Uuid& id) { applied.push_back(id); };
        return controller;
    }

    // A controller with switching on and the places "A" and "B".
    std::unique_ptr<LocationLayoutController> enabledWithTwoPlaces() {
        auto controller = makeController();
        controller->setEnabled(true);
        controller->addPlace("A", 48.0, 11.0);
        controller->addPlace("B", 48.1, 11.0);
        return controller;
    }
};

TEST_F(LocationLayoutControllerTest, ArrivalAppliesTheLinkedElseDefaultLayoutOnceUntilLeave) {
    auto controller = enabledWithTwoPlaces();
    const support::Uuid a = controller->places()[0].id;
    const support::Uuid b = controller->places()[1].id;
    const support::Uuid linked = support::Uuid::random();
    const support::Uuid fallback = support::Uuid::random();
    // Place a gets both a link and a default, and b shares a's link. This one setup shows that a
    // link wins over a default and that an unchanged layout is not applied twice.
    controller->linkLayout(linked, a);
    controller->setAutoDefault(fallback, a);
    controller->linkLayout(linked, b);

    // The first arrival applies the linked layout. The second repeats it and the third finds the
    // same layout already applied, so the list keeps one entry although b becomes the current
    // place.
    controller->handleArrival(a);
    controller->handleArrival(a);
    controller->handleArrival(b);  // same layout, no leave in between
    EXPECT_EQ(applied, (std::vector<support::Uuid>{linked}));
    EXPECT_EQ(controller->currentPlaceID(), b);

    controller->handleLeave(a);  // not the current place
    EXPECT_EQ(controller->currentPlaceID(), b);
    controller->handleLeave(b);
    // With the link gone, a falls back to its default. The leave from b just before cleared the
    // current place, so this arrival counts as a new one.
    controller->linkLayout(std::nullopt, a);
    controller->handleArrival(a);
    EXPECT_EQ(applied, (std::vector<support::Uuid>{linked, fallback}));

    controller->handleLeave(a);
    controller->handleArrival(support::Uuid::random());  // not a saved place
    EXPECT_FALSE(controller->currentPlaceID());
    controller->setAutoDefault(std::nullopt, a);
    controller->handleArrival(a);  // nothing linked: the place is current, nothing applies
    EXPECT_EQ(controller->currentPlaceID(), a);
    EXPECT_EQ(applied.size(), 2u);
}

// A leave of the current place forgets the layout its arrival applied, so coming back applies it
// again; a leave of another place forgets nothing, so the next arrival applies nothing new.
TEST_F(LocationLayoutControllerTest, LeavingTheCurrentPlaceLetsItsLayoutApplyAgainOnReturn) {
    struct Row {
        const char* label;
        bool leaveCurrent;
        // How often the layout is applied over two arrivals at the same place.
        std::size_t applications;
    };
    const Row rows[] = {{"left the current place", true, 2}, {"left another place", false, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The rows run inside one test and share the fixture, so the first row's entries would
        // otherwise count towards the second.
        applied.clear();
        // In the second row the settings already hold A and B. Adding a place under an existing
        // name moves it, so no duplicates appear and indexes 0 and 1 still mean A and B.
        auto controller = enabledWithTwoPlaces();
        const support::Uuid a = controller->places()[0].id;
        const support::Uuid b = controller->places()[1].id;
        const support::Uuid layout = support::Uuid::random();
        controller->linkLayout(layout, a);

        controller->handleArrival(a);
        ASSERT_EQ(controller->lastAutoAppliedLayoutID(), layout);
        controller->handleLeave(row.leaveCurrent ? a : b);
        EXPECT_EQ(controller->lastAutoAppliedLayoutID(),
                  row.leaveCurrent ? std::nullopt : std::optional<support::Uuid>(layout));
        controller->handleArrival(a);
        // Builds the expected list as that many copies of the same id, so a wrong layout fails as
        // well as a wrong count.
        EXPECT_EQ(applied, std::vector<support::Uuid>(row.applications, layout));
    }
}

TEST_F(LocationLayoutControllerTest, WhileSwitchedOffArrivalsChangeNothingButLeavesStillCount) {
    auto controller = enabledWithTwoPlaces();
    const support::Uuid a = controller->places()[0].id;
    controller->linkLayout(support::Uuid::random(), a);
    controller->handleArrival(a);
    controller->setEnabled(false);
    // If leaves were ignored while off, the place would still count as current after the user had
    // gone.
    controller->handleLeave(a);
    EXPECT_FALSE(controller->currentPlaceID());
    controller->handleArrival(a);
    EXPECT_FALSE(controller->currentPlaceID());
    // The one entry comes from the arrival before switching off; the arrival afterwards neither
    // applies a layout nor sets the place.
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(LocationLayoutControllerTest, RemovingTheCurrentPlaceForgetsItsAppliedLayout) {
    auto controller = enabledWithTwoPlaces();
    const SavedPlace a = controller->places()[0];
    const support::Uuid b = controller->places()[1].id;
    // Both places share one layout on purpose: if removing a kept the memory of its applied
    // layout, the later arrival at b would be taken for a repeat and apply nothing.
    const support::Uuid shared = support::Uuid::random();
    controller->linkLayout(shared, a.id);
    controller->linkLayout(shared, b);
    controller->handleArrival(a.id);

    // Counted after the links are set, because linking restarts monitoring too and would spoil the
    // + 1 below.
    const std::size_t startsBefore = events->startRequests.size();
    std::optional<SavedPlace> removed;
    controller->onPlaceRemoved = [&](const SavedPlace& place) {
        removed = place;
        EXPECT_EQ(storedPlaces(defaults).size(), 1u);  // persisted and restarted before the callback
        EXPECT_EQ(events->startRequests.size(), startsBefore + 1);
    };
    controller->removePlace(a.id);
    // Also proves that the callback ran; without this, the expectations inside it could be skipped
    // unnoticed.
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->id, a.id);
    // The callback receives the place as it was at removal, with its link still set, so its
    // receiver can tell which layout was linked.
    EXPECT_EQ(removed->linkedLayoutID, shared);
    EXPECT_FALSE(controller->currentPlaceID());

    controller->handleArrival(b);
    EXPECT_EQ(applied, (std::vector<support::Uuid>{shared, shared}));
}

TEST_F(LocationLayoutControllerTest, PlacesAreAddedTrimmedAndMovedByExactName) {
    auto controller = enabledWithTwoPlaces();
    const SavedPlace a = controller->places()[0];
    controller->linkLayout(support::Uuid::random(), a.id);
    const SavedPlace linkedA = controller->places()[0];

    // Trimmed to "A", this matches the existing place and moves it. The blank name is ignored, and
    // "a" is a new place because names are compared with their case.
    controller->addPlace("  A \n", 10.0, 20.0);
    controller->addPlace(" \t\n", 1.0, 1.0);
    controller->addPlace("a", 3.0, 4.0);
    // Neither a NaN latitude nor 91, one degree past the pole, may create a place.
    controller->upsertPlace("C", std::nan(""), 4.0);
    controller->upsertPlace("C", 91.0, 4.0);
    // Two places at the start, one moved, one blank ignored, "a" added and "C" refused twice: 2 +
    // 1 = 3.
    ASSERT_EQ(controller->places().size(), 3u);
    const SavedPlace moved = controller->places()[0];
    // Moving changes the coordinates alone; id, link and radius stay, so references to the place
    // by id keep working.
    EXPECT_EQ(moved.id, a.id);
    EXPECT_EQ(moved.linkedLayoutID, linkedA.linkedLayoutID);
    EXPECT_EQ(moved.radiusMeters, SavedPlace::defaultRadiusMeters);
    EXPECT_EQ(moved.latitude, 10.0);
    EXPECT_EQ(moved.longitude, 20.0);
    EXPECT_EQ(controller->places()[2].name, "a");

    // This also redirects events to the new controller's source, so the check below sees the
    // monitoring begun by the reload.
    auto reloaded = makeController();
    EXPECT_EQ(reloaded->places(), controller->places());
    EXPECT_EQ(events->startRequests.back(), controller->places());  // enabled at start: monitoring runs
}

TEST_F(LocationLayoutControllerTest, LinksRestartMonitoringButAutoDefaultsAndNoOpClearsDoNot) {
    auto controller = enabledWithTwoPlaces();
    const support::Uuid a = controller->places()[0].id;
    const support::Uuid layout = support::Uuid::random();
    std::size_t starts = events->startRequests.size();

    controller->setAutoDefault(layout, a);
    // Setting the same default again is covered too; neither call may restart monitoring.
    controller->setAutoDefault(layout, a);
    EXPECT_EQ(events->startRequests.size(), starts);

    // With the key removed, any save would bring it back. Its absence after clearing an unknown
    // layout therefore proves that nothing was written.
    defaults.remove(settings::savedPlaces.key);
    controller->clearLinks(support::Uuid::random());
    EXPECT_FALSE(defaults.contains(settings::savedPlaces.key));
    EXPECT_EQ(events->startRequests.size(), starts);

    controller->linkLayout(layout, a);
    // The expected count is raised inside the comparison, so each of the two changes must cause
    // exactly one restart.
    EXPECT_EQ(events->startRequests.size(), ++starts);
    // The layout is both the link and the default of a; clearing removes both, yet restarts
    // monitoring once.
    controller->clearLinks(layout);
    EXPECT_EQ(events->startRequests.size(), ++starts);
    EXPECT_FALSE(controller->places()[0].linkedLayoutID);
    EXPECT_FALSE(controller->places()[0].autoDefaultLayoutID);
    // The controller kept both places in memory, so saving after the key was removed writes the
    // whole list again.
    EXPECT_EQ(storedPlaces(defaults).size(), 2u);
}

TEST_F(LocationLayoutControllerTest, StoredPlacesAreReadOneByOneAndTheDamagedValueIsKeptAside) {
    const Json good = {{"id", support::Uuid::random().toString()},
                       {"name", "Home"},
                       {"latitude", 1.5},
                       {"longitude", 2.5},
                       {"radiusMeters", 150}};
    Json noRadius = good;
    noRadius.erase("radiusMeters");
    // A separate id leaves the missing radius as the difference that matters, rather than a clash
    // with the good entry.
    noRadius["id"] = support::Uuid::random().toString();
    Json offGlobe = good;
    offGlobe["latitude"] = 1e300;
    // The entry without a radius comes first, so reading has to continue past a bad one to reach
    // "Home". Of the three entries, one is kept.
    const std::string stored = Json::array({noRadius, good, offGlobe}).dump();
    defaults.set(settings::savedPlaces.key, Bytes(stored.begin(), stored.end()));

    auto controller = makeController();
    ASSERT_EQ(controller->places().size(), 1u);
    EXPECT_EQ(controller->places()[0].name, "Home");
    EXPECT_FALSE(controller->places()[0].linkedLayoutID);

    controller->addPlace("Work", 3, 4);
    // Checked after addPlace has overwritten the main key: the original bytes, including the two
    // entries that were left out, must survive unchanged under the backup key.
    const std::string backupKey = std::string(settings::savedPlaces.key) + ".unreadable";
    EXPECT_EQ(defaults.get<Bytes>(backupKey), Bytes(stored.begin(), stored.end()));
    EXPECT_EQ(storedPlaces(defaults).size(), 2u);
}

TEST_F(LocationLayoutControllerTest, PlacesReachTheSettingsFileReadableByTheUserOnly) {
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "defaults.json";
    {
        // The inner scope ends the controller and then the settings object before the file is
        // examined, so the checks see what really reached the disk.
        support::UserDefaults onDisk(file);
        auto source = std::make_unique<testing::FakePlaceEventSource>();
        LocationLayoutController controller(onDisk, std::move(source), false, services());
        // Saving does not depend on switching being on, which this controller never turns on.
        controller.addPlace("Home", 52.52, 13.405);
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    support::UserDefaults reread(file);
    EXPECT_EQ(storedPlaces(reread)[0]["name"], "Home");
}

TEST_F(LocationLayoutControllerTest, SwitchingOnAndOff) {
    auto controller = makeController();
    // Building a controller while switching is off must not create the permission object, so the
    // user is not asked yet.
    EXPECT_EQ(permissionsMade, 0);
    controller->setEnabled(true);
    // Repeating the same value has no effect: there is still one start and one permission request.
    controller->setEnabled(true);
    ASSERT_EQ(events->startRequests.size(), 1u);
    // Switching on starts the source even with no places to watch.
    EXPECT_TRUE(events->startRequests[0].empty());
    EXPECT_EQ(permission->requestCount, 1);
    EXPECT_EQ(defaults.get<bool>(settings::locationLayoutsEnabled.key), true);

    controller->setEnabled(false);
    EXPECT_EQ(events->stopCount, 1);
    controller->addPlace("A", 1, 1);
    EXPECT_EQ(events->startRequests.size(), 1u);  // nothing is watched while off
    EXPECT_EQ(defaults.get<bool>(settings::locationLayoutsEnabled.key), false);
}

TEST_F(LocationLayoutControllerTest, SwitchingOnLiftsTheGeofenceQuarantine) {
    testing::TemporaryFolder folder;
    // Stored failures put the monitor in quarantine, so the file has to exist before the source is
    // used.
    support::AtomicFile::write(folder.path() / MonitorCrashRecovery::stateFileName,
                               R"({"generation":3,"failureCount":3})");
    auto geofences =
        std::make_unique<GeofencePlaceEventSource>(*positions, std::make_unique<MonitorCrashRecovery>(folder.path()));
    // A reference to the object itself, so it remains valid after the pointer moves into the
    // controller, for as long as the controller keeps the source.
    GeofencePlaceEventSource& source = *geofences;
    // Written straight to the settings so that the controller begins switched on. Calling
    // setEnabled(true) instead would lift the quarantine before it could be observed.
    defaults.set(settings::locationLayoutsEnabled.key, true);
    LocationLayoutController controller(defaults, std::move(geofences), false, services());
    controller.addPlace("A", 1, 1);
    EXPECT_FALSE(positions->hasLiveFeed());  // quarantined

    // Going off first is necessary, because setEnabled(true) on a controller that is already on
    // changes nothing.
    controller.setEnabled(false);
    controller.setEnabled(true);
    EXPECT_TRUE(positions->hasLiveFeed());
    // The generation 3 from the state file appears in the name, so lifting the quarantine does not
    // advance it.
    EXPECT_EQ(source.monitorName(), "ZephraPlaces.g3");
}

TEST_F(LocationLayoutControllerTest, AuthorizationFollowsThePermissionOnlyWhenManaged) {
    const struct {
        Status status;
        State state;
    } mapping[] = {{Status::notDetermined, State::notAsked},
                   {Status::authorized, State::granted},
                   {Status::denied, State::denied},
                   {Status::unavailable, State::denied}};
    // An unavailable permission service is reported as denied, so the user interface has three
    // states to handle rather than four.
    for (const auto& m : mapping) {
        SCOPED_TRACE("permission status " + std::to_string(static_cast<int>(m.status)));
        EXPECT_EQ(LocationLayoutController::mapAuthorization(m.status), m.state);
    }

    auto unmanaged = makeController(false);
    unmanaged->setEnabled(true);
    // Switching on, requesting and refreshing are the three calls tried here; without managed
    // authorization none of them may create a permission object.
    unmanaged->requestAuthorizationIfNeeded();
    unmanaged->refreshAuthorizationState();
    EXPECT_EQ(permissionsMade, 0);
    EXPECT_EQ(unmanaged->authorization(), State::notAsked);

    auto controller = makeController();
    controller->setEnabled(true);
    // The unmanaged controller stored switching as on, so this one is enabled from the start.
    // Counting here leaves out the starts from setup.
    const std::size_t starts = events->startRequests.size();
    permission->answer(Status::authorized);
    EXPECT_EQ(controller->authorization(), State::notAsked);  // handled on the next turn of the loop
    settle();
    EXPECT_EQ(controller->authorization(), State::granted);
    // A grant restarts monitoring once; the later denial changes the state and adds no start.
    EXPECT_EQ(events->startRequests.size(), starts + 1);
    permission->answer(Status::denied);
    settle();
    EXPECT_EQ(controller->authorization(), State::denied);
    EXPECT_EQ(events->startRequests.size(), starts + 1);
    // Both answers went through the same permission object, and the count also covers the
    // unmanaged controller, which made none.
    EXPECT_EQ(permissionsMade, 1);
}

TEST_F(LocationLayoutControllerTest, CaptureSavesTheFirstUsableFix) {
    auto controller = makeController();
    int flagChanges = 0;
    QObject::connect(controller.get(), &LocationLayoutController::isCapturingLocationChanged, [&] { ++flagChanges; });
    controller->captureCurrentPlace(" Studio ", 20);
    // Ignored because a capture is already running: the source is started once and the place is
    // later saved under the first name.
    controller->captureCurrentPlace("Second", 20);
    EXPECT_EQ(positions->startCount(), 1);
    EXPECT_TRUE(controller->isCapturingLocation());
    // Capturing asks for permission by itself, even though switching was never turned on here.
    EXPECT_EQ(permission->requestCount, 1);

    // A fix without a usable latitude is passed over and the capture goes on waiting. The next fix
    // has NaN only in its third value, which does not disqualify it.
    positions->deliver({std::nan(""), 13.0, 5.0});
    positions->deliver({52.5, 13.4, std::nan("")});
    EXPECT_FALSE(controller->isCapturingLocation());
    // One change when the capture begins and one when it ends; the ignored second request adds
    // none.
    EXPECT_EQ(flagChanges, 2);
    ASSERT_EQ(controller->places().size(), 1u);
    EXPECT_EQ(controller->places()[0].name, "Studio");
    EXPECT_EQ(controller->places()[0].latitude, 52.5);
    // The feed may be let go on a later turn of the loop, so events run before this is checked.
    settle();
    EXPECT_FALSE(positions->hasLiveFeed());
}

TEST_F(LocationLayoutControllerTest, CaptureWithoutAFixOrNameSavesNothing) {
    auto controller = makeController();
    // No fix is delivered, so the capture has to end through its own very short limit, which needs
    // the event loop to run.
    controller->captureCurrentPlace("Studio", 0.01);
    EXPECT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return !controller->isCapturingLocation(); }));
    settle();
    EXPECT_FALSE(positions->hasLiveFeed());

    controller->captureCurrentPlace("Studio", 20);
    // When the feed ends without a fix, the capture ends at once instead of waiting for its limit
    // of 20.
    positions->end();
    EXPECT_FALSE(controller->isCapturingLocation());

    // Even with a usable fix on offer, a name that trims to nothing saves no place.
    controller->captureCurrentPlace("   ", 20);
    positions->deliver({52.5, 13.4, 5.0});
    EXPECT_FALSE(controller->isCapturingLocation());
    EXPECT_TRUE(controller->places().empty());
    // A failed capture leaves the import error alone; that message belongs to the contact card
    // import.
    EXPECT_FALSE(controller->lastImportError());
}

// Fills in just the label and the street; the street doubles as the key under which the fake
// geocoder finds its answer.
PostalAddress address(PostalAddress::Label label, const char* street) {
    PostalAddress result;
    result.label = label;
    result.street = street;
    return result;
}

// A placemark that has a coordinate; the table below also uses one without, to stand for an
// address that was not located.
AddressGeocoder::Placemark at(double latitude, double longitude) {
    return {GeoCoordinate{latitude, longitude}};
}

TEST_F(LocationLayoutControllerTest, ImportFromTheContactCard) {
    using Label = PostalAddress::Label;
    using Placemarks = std::optional<std::vector<AddressGeocoder::Placemark>>;
    const QString noAddress = QStringLiteral("No Home or Work address found on your contact card.");
    const QString unreadable = QStringLiteral("Couldn't read your contact card.");
    // Addresses are handled in card order, so a second home overwrites the first and ends at
    // latitude 3. For an address, the first placemark decides: a home whose first result has no
    // coordinate is skipped even though the next is at 5, and work is still imported at 2. A
    // geocoder failure is different, as it ends the import and work is never added. A coordinate
    // that cannot be used counts as no address found.
    const struct {
        const char* name;
        // Empty means that asking for access failed, which gives a different message from a
        // refusal.
        std::optional<ContactCardSource::Access> access;
        // Empty means the card could not be read, while an empty list is a readable card without
        // addresses.
        std::optional<std::vector<PostalAddress>> card;
        // An empty value for a street makes the geocoder fail, as opposed to answering with
        // results that lack a coordinate.
        std::map<std::string, Placemarks> geocoded;
        std::vector<std::pair<std::string, double>> places;  // name and latitude
        std::optional<QString> error;
    } cases[] = {
        {"home and work",
         ContactCardSource::Access::granted,
         std::vector{address(Label::home, "h"), address(Label::work, "w")},
         {{"h", std::vector{at(1, 1)}}, {"w", std::vector{at(2, 2)}}},
         {{"Home", 1}, {"Work", 2}},
         std::nullopt},
        {"second home moves the first",
         ContactCardSource::Access::granted,
         std::vector{address(Label::home, "h"), address(Label::home, "h2")},
         {{"h", std::vector{at(1, 1)}}, {"h2", std::vector{at(3, 3)}}},
         {{"Home", 3}},
         std::nullopt},
        {"only other labels",
         ContactCardSource::Access::granted,
         std::vector{address(Label::other, "school")},
         {{"school", std::vector{at(1, 1)}}},
         {},
         noAddress},
        {"home not found, work found",
         ContactCardSource::Access::granted,
         std::vector{address(Label::home, "h"), address(Label::work, "w")},
         {{"h", std::vector<AddressGeocoder::Placemark>{{std::nullopt}, at(5, 5)}}, {"w", std::vector{at(2, 2)}}},
         {{"Work", 2}},
         std::nullopt},
        {"geocoder fails first",
         ContactCardSource::Access::granted,
         std::vector{address(Label::home, "h"), address(Label::work, "w")},
         {{"h", std::nullopt}, {"w", std::vector{at(2, 2)}}},
         {},
         unreadable},
        {"geocoder gives a coordinate off the globe",
         ContactCardSource::Access::granted,
         std::vector{address(Label::home, "h")},
         {{"h", std::vector{at(std::nan(""), 1)}}},
         {},
         noAddress},
        {"access refused",
         ContactCardSource::Access::refused,
         std::vector{address(Label::home, "h")},
         {},
         {},
         QStringLiteral("Contacts access was declined.")},
        {"access fails", std::nullopt, std::vector{address(Label::home, "h")}, {}, {}, unreadable},
        {"card unreadable", ContactCardSource::Access::granted, std::nullopt, {}, {}, unreadable},
        {"no card", ContactCardSource::Access::granted, std::vector<PostalAddress>{}, {}, {}, noAddress},
    };
    for (const auto& c : cases) {
        // Places saved by the previous case would be loaded by the next controller and appear in
        // its results.
        defaults.remove(settings::savedPlaces.key);
        contacts->access = c.access;
        contacts->addresses = c.card;
        geocoder->answers = c.geocoded;
        auto controller = makeController();
        controller->importMeCardPlaces();
        settle();
        std::vector<std::pair<std::string, double>> places;
        for (const SavedPlace& place : controller->places()) places.emplace_back(place.name, place.latitude);
        // Compares order as well as names and latitudes, so the places must appear in the order
        // they were imported.
        EXPECT_EQ(places, c.places) << c.name;
        EXPECT_EQ(controller->lastImportError(), c.error) << c.name;
    }
}

TEST_F(LocationLayoutControllerTest, ImportMovesAnExistingHomeAndClearsTheLastError) {
    auto controller = makeController();
    controller->addPlace("Home", 9, 9);
    const support::Uuid home = controller->places()[0].id;
    // A card without addresses produces the error that the second import then has to clear.
    contacts->addresses = std::vector<PostalAddress>{};
    controller->importMeCardPlaces();
    settle();
    ASSERT_TRUE(controller->lastImportError());

    contacts->addresses = std::vector{address(PostalAddress::Label::home, "h")};
    geocoder->answers = {{"h", std::vector{at(1, 2)}}};
    controller->importMeCardPlaces();
    settle();
    EXPECT_FALSE(controller->lastImportError());
    ASSERT_EQ(controller->places().size(), 1u);
    // The import goes through the same move by name as other additions, so the existing Home keeps
    // its id and any link made to it.
    EXPECT_EQ(controller->places()[0].id, home);
    EXPECT_EQ(controller->places()[0].longitude, 2.0);
}

TEST_F(LocationLayoutControllerTest, WithoutAGeocoderTheImportFindsNoAddress) {
    // Must come before makeController, because services() copies the pointer into the controller's
    // services.
    geocoder.reset();
    auto controller = makeController();
    contacts->addresses = std::vector{address(PostalAddress::Label::home, "h")};
    controller->importMeCardPlaces();
    settle();
    EXPECT_TRUE(controller->places().empty());
    // A missing geocoder gives the same message as a card without a usable address, rather than a
    // failure to read the card.
    EXPECT_EQ(controller->lastImportError(), QStringLiteral("No Home or Work address found on your contact card."));
}

}  // namespace
}  // namespace sorvane
