// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_state_persistence.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "core/support/settings_registry.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using Bytes = RouteStatePersistence::Bytes;

// Copies byte for byte without checking the encoding, so deliberately broken text such as 0xFF
// reaches the store unchanged.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Each call draws a new random id, so two routes made from the same bundle identifier still
// differ. Keep the returned object when a later comparison needs the same route.
AppRoute route(const char* bundleID) {
    return AppRoute(support::Uuid::random(), bundleID, bundleID, std::nullopt, std::nullopt);
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives the exact text that a record has inside an encoded state, which lets the tests splice
// whole records into handwritten JSON.
std::string routeJson(const AppRoute& record) {
    return record.toJson().dump();
}

// The store is declared before the persistence object built on it, so it is constructed first and
// destroyed last. Tests may put raw values into the store after construction, because load reads
// it at the time of the call.
class RouteStatePersistenceTest : public ::testing::Test {
protected:
    void store(const std::string& text) { defaults.set(settings::routesState.key, bytesOf(text)); }

    support::UserDefaults defaults;
    RouteStatePersistence persistence{defaults};
};

TEST_F(RouteStatePersistenceTest, EncodesSelectionFirstInUpperCaseAndOmitsItWhenNone) {
    const AppRoute a = route("org.example.A");
    // The whole text is compared, not the parsed content: member order and spacing count, because
    // the stored bytes themselves are compared elsewhere.
    const auto selected = RouteStatePersistence::encode({a.id, {a}});
    ASSERT_TRUE(selected);
    EXPECT_EQ(textOf(*selected), "{\"selectedRouteID\":\"" + a.id.toString() + "\",\"routes\":[" + routeJson(a) + "]}");
    EXPECT_EQ(RouteStatePersistence::encode({a.id, {a}}), selected) << "equal states give equal bytes";
    EXPECT_EQ(textOf(*RouteStatePersistence::encode({std::nullopt, {}})), "{\"routes\":[]}");
}

TEST_F(RouteStatePersistenceTest, AStateWithANonFiniteNumberIsNotEncoded) {
    AppRoute a = route("org.example.A");
    // JSON has no way to write NaN. One such number rejects the complete state rather than
    // dropping the route or writing a substitute.
    a.outputTrimDb = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(RouteStatePersistence::encode({std::nullopt, {a}}));
}

TEST_F(RouteStatePersistenceTest, LoadsWhatWasWrittenWithTheExactBytes) {
    const AppRoute a = route("org.example.A");
    const AppRoute b = route("org.example.B");
    const Bytes written = *RouteStatePersistence::encode({b.id, {a, b}});
    ASSERT_TRUE(persistence.write(written));
    // A second object does the loading, so the result can only come from the store and not from
    // anything the writer remembered.
    const auto loaded = RouteStatePersistence(defaults).load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->data, written);
    EXPECT_EQ(loaded->state, (RouteStatePersistence::State{b.id, {a, b}}));
}

// Each row is stored raw, loaded, then overwritten. Loading salvages the readable records, and the
// write that follows must first set the damaged value aside, since it replaces the only copy.
TEST_F(RouteStatePersistenceTest, ReadsWhatItCanAndKeepsTheRestForTheBackup) {
    const AppRoute a = route("org.example.A");
    const AppRoute b = route("org.example.B");
    struct Row {
        const char* label;
        std::string stored;
        bool loads;
        std::size_t routes;
        bool selection;
        bool backedUp;
    };
    const std::string id = a.id.toString();
    // A backup is due when something was lost, not when something was merely absent or unknown: a
    // null selection and an extra member need none. In the row with {"id":"nope"} between two good
    // records, reading resumes after the bad one, giving 2 routes and a backup. Cut-off text still
    // yields the record before the cut, but without a routes member nothing loads, even if the
    // selection is readable. A lower-case selection is accepted, and it need not match a loaded
    // route.
    const Row rows[] = {
        {"whole and valid", "{\"selectedRouteID\":\"" + id + "\",\"routes\":[" + routeJson(a) + "]}", true, 1, true,
         false},
        {"selection null", "{\"selectedRouteID\":null,\"routes\":[" + routeJson(a) + "]}", true, 1, false, false},
        {"selection lower case", "{\"selectedRouteID\":\"" + lowered(id) + "\",\"routes\":[]}", true, 0, true, false},
        {"unknown member ignored", "{\"extra\":1,\"routes\":[" + routeJson(a) + "]}", true, 1, false, false},
        {"one bad record among good ones", "{\"routes\":[" + routeJson(a) + ",{\"id\":\"nope\"}," + routeJson(b) + "]}",
         true, 2, false, true},
        {"malformed selection", "{\"selectedRouteID\":\"12\",\"routes\":[" + routeJson(a) + "]}", true, 1, false, true},
        {"an out-of-range number in one record",
         "{\"routes\":[" + routeJson(a) + ",{\"outputTrimDb\":1e400}," + routeJson(b) + "]}", true, 2, false, true},
        {"an invalid UTF-8 byte in one record",
         "{\"routes\":[" + routeJson(a) + ",{\"name\":\"\xFF\"}," + routeJson(b) + "]}", true, 2, false, true},
        {"a bad byte in the selection", "{\"selectedRouteID\":\"\xC0\",\"routes\":[" + routeJson(a) + "]}", true, 1,
         false, true},
        {"cut off after a record", "{\"routes\":[" + routeJson(a) + ",{\"id\":", true, 1, false, true},
        {"no routes member", "{\"selectedRouteID\":\"" + id + "\"}", false, 0, false, true},
        {"not JSON", "routes!", false, 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Every row needs its own store, or a backup left by an earlier row would be found by a
        // later one.
        support::UserDefaults local;
        local.set(settings::routesState.key, bytesOf(row.stored));
        RouteStatePersistence reader(local);
        const auto loaded = reader.load();
        ASSERT_EQ(loaded.has_value(), row.loads);
        if (loaded) {
            EXPECT_EQ(loaded->state.routes.size(), row.routes);
            EXPECT_EQ(loaded->state.selectedRouteID.has_value(), row.selection);
            // The returned data is what was stored, damage included, and not a fresh encoding of
            // the routes that survived.
            EXPECT_EQ(textOf(loaded->data), row.stored);
        }
        // The same object must do both the load and the write here: loading finds out whether the
        // value was readable, and writing is the step after which the backup is looked for.
        ASSERT_TRUE(reader.write(bytesOf("{\"routes\":[]}")));
        const std::string backupKey = std::string(settings::routesState.key) + ".unreadable";
        EXPECT_EQ(local.contains(backupKey), row.backedUp);
        if (row.backedUp) {
            EXPECT_EQ(textOf(*local.get<Bytes>(backupKey)), row.stored);
        }
    }
}

TEST_F(RouteStatePersistenceTest, NothingStoredOrAValueOfAnotherTypeLoadsNothing) {
    EXPECT_FALSE(persistence.load());
    // The text would be valid as bytes, but it is stored as a string, and load accepts the value
    // only as bytes. The backup keeps the string type, which is why it is read back as one.
    defaults.set(settings::routesState.key, std::string("{\"routes\":[]}"));
    EXPECT_FALSE(persistence.load());
    ASSERT_TRUE(persistence.write(bytesOf("{\"routes\":[]}")));
    EXPECT_EQ(defaults.get<std::string>(*persistence.unreadableBackupKey()), "{\"routes\":[]}");
}

TEST_F(RouteStatePersistenceTest, AnOlderBackupIsNeverReplaced) {
    const std::string backupKey = std::string(settings::routesState.key) + ".unreadable";
    // With the first backup name taken, the damaged value goes to the next one, which ends in
    // ".2". The older entry may hold the only copy of earlier routes.
    defaults.set(backupKey, std::string("older"));
    store("damaged");
    EXPECT_FALSE(persistence.load());
    ASSERT_TRUE(persistence.write(bytesOf("{\"routes\":[]}")));
    EXPECT_EQ(defaults.get<std::string>(backupKey), "older");
    EXPECT_EQ(textOf(*defaults.get<Bytes>(backupKey + ".2")), "damaged");
}

// The display names are the last part of the bundle identifiers, so a lost route can be matched
// whichever of the two was used to name it.
std::vector<AppRoute> namedRoutes() {
    std::vector<AppRoute> routes;
    for (const char* name : {"Music", "Podcasts", "Browser", "Game"}) {
        routes.push_back(route((std::string("org.example.") + name).c_str()));
        routes.back().displayName = name;
        routes.back().correctionProfileSnapshot = HeadphoneProfile();  // a nested record that starts like one
    }
    return routes;
}

// The settings file holds the routes as base64 text, and a bad byte in it turns the three bytes of its
// group into 0xFF. Wherever those land, only the routes they fall into (at most the two around a
// record boundary) are lost; the others are restored exactly, and every lost one is named.
TEST(RouteStateDamagedText, ThreeBadBytesCostOnlyTheRoutesTheyFallInto) {
    const std::vector<AppRoute> routes = namedRoutes();
    const Bytes whole = *RouteStatePersistence::encode({routes[1].id, routes});
    // Steps through whole groups of three from the first byte, as base64 packs three bytes into
    // four characters. One or two bytes left over at the end are not damaged.
    for (std::size_t at = 0; at + 3 <= whole.size(); at += 3) {
        SCOPED_TRACE(textOf(whole).substr(at, 3) + " at " + std::to_string(at));
        Bytes damaged = whole;
        std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(at), 3, 0xFF);
        support::UserDefaults defaults;
        defaults.set(settings::routesState.key, damaged);
        RouteStatePersistence persistence(defaults);
        const auto loaded = persistence.load();
        ASSERT_TRUE(loaded);
        // Four routes less the two that can lie around a record boundary leaves at least two.
        EXPECT_GE(loaded->state.routes.size(), 2u);
        // Restored and lost names go into one multiset, so a route that is both restored and
        // reported lost, or reported twice, fails as surely as one that is missing. The prefix cut
        // from a bundle identifier is 12 characters long.
        std::multiset<std::string> accounted;
        for (const AppRoute& restored : loaded->state.routes) {
            EXPECT_NE(std::find(routes.begin(), routes.end(), restored), routes.end()) << "restored as saved";
            accounted.insert(restored.displayName);
        }
        // A route whose display name is damaged is named by its bundle identifier.
        for (std::string name : persistence.lostRouteNames())
            accounted.insert(name.starts_with("org.example.") ? name.substr(12) : name);
        EXPECT_EQ(accounted, (std::multiset<std::string>{"Music", "Podcasts", "Browser", "Game"}));
        ASSERT_TRUE(persistence.write(whole));
        // Compares with the damaged bytes, although the write just before stored the whole ones
        // under the main key.
        EXPECT_EQ(defaults.get<Bytes>(std::string(settings::routesState.key) + ".unreadable"), damaged);
    }
}

// Through the settings file: a bad byte in the base64 text loses the route it falls into, names it,
// and the text as stored is kept under the backup entry.
TEST(RouteStateDamagedText, ABadByteInTheSettingsFileLosesOneRouteAndKeepsTheText) {
    testing::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "defaults.json";
    const std::vector<AppRoute> routes = namedRoutes();
    {
        // The inner scope ends this store's life before the file is read and edited, so two stores
        // never work on the file at once.
        support::UserDefaults defaults(file);
        ASSERT_TRUE(RouteStatePersistence(defaults).write(*RouteStatePersistence::encode({routes[1].id, routes})));
    }
    std::stringstream read;
    read << std::ifstream(file).rdbuf();
    std::string text = read.str();
    // Looks for the key first, so that the value found is the one belonging to it. The added 10 is
    // the length of the searched text, which puts the start on the first base64 character.
    const std::size_t valueStart = text.find("\"value\": \"", text.find(settings::routesState.key)) + 10;
    const std::size_t valueEnd = text.find('"', valueStart);
    // The four records are of similar length, so two fifths, or 40 %, lies between the 25 % and 50
    // % that bound the second one. Changing the number or size of the routes can move this point
    // into another record.
    const std::size_t podcasts = (valueEnd - valueStart) * 2 / 5;  // within the second record
    // An exclamation mark is not in the base64 alphabet, so the text cannot be decoded as it
    // stands.
    text[valueStart + podcasts] = '!';
    // The temporary stream closes at the end of this statement, so the full text is in the file
    // before the next store opens it.
    std::ofstream(file, std::ios::trunc) << text;

    support::UserDefaults defaults(file);
    RouteStatePersistence persistence(defaults);
    const auto loaded = persistence.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->state.routes, (std::vector<AppRoute>{routes[0], routes[2], routes[3]}));
    // The selection survives even though the route it points to is the one that was lost.
    EXPECT_EQ(loaded->state.selectedRouteID, routes[1].id);
    EXPECT_EQ(persistence.lostRouteNames(), std::vector<std::string>{"Podcasts"});
    ASSERT_TRUE(persistence.write(*RouteStatePersistence::encode(loaded->state)));
    // The backup is the original text with its bad character, held as a string. Bytes decoded from
    // it would no longer show what the file contained.
    EXPECT_EQ(defaults.get<std::string>(*persistence.unreadableBackupKey()),
              text.substr(valueStart, valueEnd - valueStart));
}

}  // namespace
}  // namespace sorvane
