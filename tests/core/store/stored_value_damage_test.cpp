// SPDX-License-Identifier: GPL-3.0-or-later
// One damaged byte in the settings file of a small desk (4 routes, 2 layouts, 2 presets, 2 places and
// plain entries before and after them): replaced, inserted or deleted, in each stored value and on the
// file's own structure. Whatever it hits, every other entry is read as saved, at most the records the
// byte falls into are lost, nothing is read that was never saved, and every lost record is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/layouts/layout_store.h"
#include "core/models/saved_place.h"
#include "core/store/preset_store.h"
#include "core/store/route_state_persistence.h"
#include "core/support/settings_registry.h"
#include "core/support/stored_record_list.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using Bytes = support::UserDefaults::Bytes;
using support::UserDefaults;

const std::vector<std::pair<std::string, UserDefaults::Value>> plainEntries{
    {"Aaa.before.count", std::int64_t{7}},
    {"Zzz.after.flag", true},
    {"Zzz.after.pace", 1.5},
    {"Zzz.after.text", std::string("kept \"as\" is")},
    {"Zzz.after.blob", Bytes{1, 2, 3, 250}},
};

AppRoute namedRoute(const std::string& name) {
    AppRoute route(support::Uuid::random(), "org.sorvane." + name, name + " Player", std::nullopt, std::nullopt);
    route.gainDb = -3.5;
    return route;
}

struct Desk {
    std::vector<AppRoute> routes;
    std::vector<DeskLayout> layouts;
    std::vector<EQPreset> presets;
    std::vector<SavedPlace> places;
};

Desk fixtureDesk() {
    Desk desk;
    for (const char* name : {"Demo", "Radio", "Browser", "Game"}) desk.routes.push_back(namedRoute(name));
    desk.routes[1].correctionProfileSnapshot = HeadphoneProfile();  // a nested object inside a record
    for (const char* name : {"Evening", "Studio"}) {
        DeskLayout layout;
        layout.id = support::Uuid::random();
        layout.name = name;
        layout.createdAt = support::Date(700000000.0 + static_cast<double>(desk.layouts.size()));
        layout.routes = {namedRoute(std::string(name) + "A"), namedRoute(std::string(name) + "B")};
        desk.layouts.push_back(layout);
    }
    for (const char* name : {"Warm", "Bright"}) {
        desk.presets.emplace_back(support::Uuid::random(), name, support::Date(600000000.0),
                                  std::vector<double>(10, 1.5), GenrePreset::rock, std::nullopt, -2.0,
                                  std::vector<ParametricFilterSpec>{}, 0.0);
    }
    for (const char* name : {"Home", "Office"}) {
        SavedPlace place;
        place.id = support::Uuid::random();
        place.name = name;
        place.latitude = 48.2 + static_cast<double>(desk.places.size());
        place.longitude = 16.3;
        desk.places.push_back(place);
    }
    return desk;
}

template <class Record>
Bytes encodedList(const std::vector<Record>& records) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Record& record : records) array.push_back(record.toJson());
    const std::string text = array.dump();
    return Bytes(text.begin(), text.end());
}

// What a start reads from the damaged file.
struct ReadBack {
    std::vector<AppRoute> routes;
    std::vector<std::string> lostRouteNames;
    std::vector<DeskLayout> layouts;
    std::vector<EQPreset> presets;
    std::vector<SavedPlace> places;
    std::vector<std::pair<std::string, std::optional<UserDefaults::Value>>> plain;
};

ReadBack readBack(UserDefaults& defaults) {
    ReadBack read;
    RouteStatePersistence routes(defaults);
    if (const auto loaded = routes.load()) read.routes = loaded->state.routes;
    read.lostRouteNames = routes.lostRouteNames();
    read.layouts = LayoutStore(defaults, [] { return support::Date(1.0); }).layouts();
    read.presets = PresetStore(defaults).presets();
    support::StoredRecordList places(defaults, std::string(settings::savedPlaces.key));
    read.places = places.load<SavedPlace>([](const nlohmann::json& json) { return SavedPlace::fromJson(json); });
    for (const auto& [key, value] : plainEntries) read.plain.emplace_back(key, defaults.value(key));
    return read;
}

struct Tally {
    int cases = 0;
    int lostBeyondDamage = 0;  // records or entries lost that the byte did not fall into
    int invented = 0;          // records read that were never saved
    int altered = 0;           // damaged records read with a changed value
    int unnamedRoutes = 0;     // lost routes the user is not told about by name
};

// The records of `saved` lost in `read`; and each record of `read` never saved, as `altered` when a
// saved record with its id (or all but its id) is among `damaged` (a base64 letter changed into
// another one changes a value without breaking the record), else as `invented`.
template <class Record>
void compare(const std::vector<Record>& saved, const std::vector<Record>& read, const std::vector<std::size_t>& damaged,
             std::vector<std::size_t>& lost, int& invented, int& altered) {
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (std::find(read.begin(), read.end(), saved[i]) == read.end()) lost.push_back(i);
    }
    for (const Record& record : read) {
        if (std::find(saved.begin(), saved.end(), record) != saved.end()) continue;
        const bool wasDamaged = std::any_of(damaged.begin(), damaged.end(), [&](std::size_t index) {
            Record withSavedID = record;
            withSavedID.id = saved[index].id;
            return saved[index].id == record.id || saved[index] == withSavedID;
        });
        ++(wasDamaged ? altered : invented);
    }
}

template <class Record>
std::string recordText(const Record& record) {
    return record.toJson().dump();
}

// The records of a stored list whose encoded bytes overlap [from, to) of `encoded`.
template <class Record>
std::vector<std::size_t> recordsIn(const std::vector<Record>& records, std::string_view encoded, std::ptrdiff_t from,
                                   std::ptrdiff_t to) {
    std::vector<std::size_t> hit;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string text = recordText(records[i]);
        const auto start = static_cast<std::ptrdiff_t>(encoded.find(text));
        if (start < to && from < start + static_cast<std::ptrdiff_t>(text.size())) hit.push_back(i);
    }
    return hit;
}

// Where the byte fell: into one stored value (its records within `window` of decoded bytes may be
// lost), or on the file's own text of one entry (that whole entry may be lost).
struct Hit {
    std::string key;
    std::ptrdiff_t from = 0;
    std::ptrdiff_t to = 0;
    bool wholeEntry = false;
};

class StoredValueDamage : public ::testing::Test {
protected:
    void SetUp() override {
        {
            UserDefaults defaults(file);
            for (const auto& [key, value] : plainEntries) defaults.set(key, value);
            ASSERT_TRUE(RouteStatePersistence(defaults).write(
                *RouteStatePersistence::encode({desk.routes[1].id, desk.routes})));
            defaults.set(settings::savedLayouts.key, encodedList(desk.layouts));
            defaults.set(settings::savedPresets.key, encodedList(desk.presets));
            defaults.set(settings::savedPlaces.key, encodedList(desk.places));
            for (const auto& [key, value] : plainEntries) decoded[key] = "";
            for (const char* key : {settings::routesState.key.data(), settings::savedLayouts.key.data(),
                                    settings::savedPresets.key.data(), settings::savedPlaces.key.data()}) {
                const Bytes bytes = *defaults.get<Bytes>(key);
                decoded[key] = std::string(bytes.begin(), bytes.end());
            }
        }
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        saved = text.str();
    }

    // The span of `key`'s value text in the saved file: its base64 text for a bytes value.
    std::pair<std::size_t, std::size_t> valueSpan(const std::string& key) const {
        const std::size_t start = saved.find("\"value\": \"", saved.find("\"" + key + "\"")) + 10;
        return {start, saved.find('"', start)};
    }

    // The entry whose text holds the file's byte at `at` (the file's opening bracket counts to the first).
    std::string entryAt(std::size_t at) const {
        std::map<std::size_t, std::string> byStart;
        for (const auto& [key, text] : decoded) byStart[saved.find("\"" + key + "\"")] = key;
        auto owner = byStart.upper_bound(at);
        return owner == byStart.begin() ? owner->second : std::prev(owner)->second;
    }

    void check(const std::string& damaged, const Hit& hit, const std::string& label) {
        std::ofstream(file, std::ios::trunc | std::ios::binary) << damaged;
        ReadBack read;
        {
            UserDefaults defaults(file);
            read = readBack(defaults);
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path() != file) std::filesystem::remove(entry.path());
        }
        ++tally.cases;
        const int lostBefore = tally.lostBeyondDamage;
        const int inventedBefore = tally.invented;
        tallyRecords(settings::routesState.key, desk.routes, read.routes, hit);
        tallyRecords(settings::savedLayouts.key, desk.layouts, read.layouts, hit);
        tallyRecords(settings::savedPresets.key, desk.presets, read.presets, hit);
        tallyRecords(settings::savedPlaces.key, desk.places, read.places, hit);
        for (std::size_t i = 0; i < plainEntries.size(); ++i) {
            if (read.plain[i].second != plainEntries[i].second && hit.key != plainEntries[i].first)
                ++tally.lostBeyondDamage;
        }
        // A lost route is named by its display name, or by its bundle identifier when the damage fell
        // on the display name.
        const std::string& routesText = decoded.at(std::string(settings::routesState.key));
        for (const AppRoute& route : desk.routes) {
            const bool lost = std::none_of(read.routes.begin(), read.routes.end(),
                                           [&](const AppRoute& other) { return other.id == route.id; });
            const auto& names = read.lostRouteNames;
            const auto named = [&](const std::string& name) {
                return std::find(names.begin(), names.end(), name) != names.end();
            };
            const std::string nameMember = "\"displayName\":\"" + route.displayName + "\"";
            const auto nameAt = static_cast<std::ptrdiff_t>(routesText.find(nameMember));
            const auto nameEnd = nameAt + static_cast<std::ptrdiff_t>(nameMember.size());
            const bool nameDamaged =
                hit.key == settings::routesState.key && (hit.wholeEntry || (nameAt < hit.to && hit.from < nameEnd));
            if (lost && !named(route.displayName) && !(nameDamaged && named(route.bundleID))) {
                ++tally.unnamedRoutes;
                if (tally.unnamedRoutes < 5) std::cout << "unnamed " << route.displayName << " after " << label << "\n";
            }
        }
        if (tally.lostBeyondDamage != lostBefore || tally.invented != inventedBefore) failures.push_back(label);
    }

    template <class Record>
    void tallyRecords(std::string_view key, const std::vector<Record>& saved, const std::vector<Record>& read,
                      const Hit& hit) {
        std::vector<std::size_t> allowed;
        if (hit.key == key) {
            allowed = hit.wholeEntry ? recordsIn(saved, decoded.at(hit.key), 0, PTRDIFF_MAX)
                                     : recordsIn(saved, decoded.at(hit.key), hit.from, hit.to);
        }
        std::vector<std::size_t> lost;
        compare(saved, read, allowed, lost, tally.invented, tally.altered);
        for (std::size_t index : lost) {
            if (std::find(allowed.begin(), allowed.end(), index) == allowed.end()) ++tally.lostBeyondDamage;
        }
    }

    testing::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "defaults.json";
    Desk desk = fixtureDesk();
    std::map<std::string, std::string> decoded;  // each entry's decoded bytes (empty for plain ones)
    std::string saved;
    Tally tally;
    std::vector<std::string> failures;
};

// Every 89th character of a stored value (from its first), each bad byte replaced, inserted, and the
// character deleted; one stored value per case, so the four run side by side.
class StoredValueDamageInValue : public StoredValueDamage, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(StoredValueDamageInValue, OneBadByteCostsOnlyTheRecordsItFallsInto) {
    const std::string badBytes[] = {std::string(1, '\xFF'), "\"", "\\", std::string(1, '\0'), "}", "Q"};
    const std::string key(GetParam());
    const auto [start, end] = valueSpan(key);
    for (std::size_t at = start; at < end; at += 89) {
        const auto group = static_cast<std::ptrdiff_t>((at - start) / 4 * 3);
        const Hit hit{key, group - 3, group + 6};
        const std::string where = key + " at " + std::to_string(at - start);
        for (std::string bad : badBytes) {
            if (bad == "Q" && saved[at] == 'Q') bad = "R";
            check(saved.substr(0, at) + bad + saved.substr(at + 1), hit, "replaced by " + bad + ": " + where);
            check(saved.substr(0, at) + bad + saved.substr(at), hit, "inserted " + bad + ": " + where);
        }
        check(saved.substr(0, at) + saved.substr(at + 1), hit, "deleted: " + where);
    }
    std::cout << key << ": " << tally.cases << " cases, " << tally.lostBeyondDamage
              << " records or entries lost beyond the damage, " << tally.invented << " invented, "
              << tally.unnamedRoutes << " lost routes unnamed, " << tally.altered << " damaged records read altered\n";
    EXPECT_EQ(tally.lostBeyondDamage, 0);
    EXPECT_EQ(tally.invented, 0);
    EXPECT_EQ(tally.unnamedRoutes, 0);
    for (std::size_t i = 0; i < std::min<std::size_t>(failures.size(), 20); ++i) ADD_FAILURE() << failures[i];
}

INSTANTIATE_TEST_SUITE_P(EachStoredValue, StoredValueDamageInValue,
                         ::testing::Values(settings::routesState.key, settings::savedLayouts.key,
                                           settings::savedPresets.key, settings::savedPlaces.key),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The file's own structure: every quote, bracket, colon and comma outside the stored values, replaced
// by 0xFF or deleted.
TEST_F(StoredValueDamage, OneBadByteOnTheFilesStructureCostsAtMostItsEntry) {
    for (std::size_t at = 0; at < saved.size(); ++at) {
        if (std::string_view("{}[]\":,").find(saved[at]) == std::string_view::npos) continue;
        const Hit hit{entryAt(at), 0, 0, true};
        const std::string where = hit.key + " at " + std::to_string(at);
        check(saved.substr(0, at) + '\xFF' + saved.substr(at + 1), hit, "replaced by 0xFF: " + where);
        check(saved.substr(0, at) + saved.substr(at + 1), hit, "deleted: " + where);
    }
    std::cout << "file structure: " << tally.cases << " cases, " << tally.lostBeyondDamage
              << " records or entries lost beyond the damaged entry, " << tally.invented << " invented\n";
    EXPECT_EQ(tally.lostBeyondDamage, 0);
    EXPECT_EQ(tally.invented, 0);
    for (std::size_t i = 0; i < std::min<std::size_t>(failures.size(), 20); ++i) ADD_FAILURE() << failures[i];
}

}  // namespace
}  // namespace sorvane
