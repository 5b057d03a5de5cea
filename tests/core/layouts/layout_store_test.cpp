// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/layout_store.h"

#include <gtest/gtest.h>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;
using Bytes = support::UserDefaults::Bytes;

// Runs LayoutStore against in-memory-style fixtures: layouts are saved, removed or planted as raw
// JSON bytes under the settings key, then read back through the store and from the defaults
// directly. Building a second store over the same defaults stands for a restart, since the
// defaults are the only thing the two share. The tests fix the order of the list, when it is
// written, when observers are told, and how entries that can't be read are set aside before the
// first write replaces them.
DeskLayout layoutAt(double seconds, const char* name) {
    DeskLayout layout;
    layout.id = support::Uuid::random();
    layout.name = name;
    layout.createdAt = support::Date(seconds);
    return layout;
}

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::vector<std::string> names(const LayoutStore& store) {
    std::vector<std::string> result;
    for (const DeskLayout& layout : store.layouts()) result.push_back(layout.name);
    return result;
}

// Gives a null Json, whose size is 0, when no bytes are found under the key. Bytes that aren't
// JSON make the parse throw, which fails the test.
Json storedArray(const support::UserDefaults& defaults, std::string_view key = settings::savedLayouts.key) {
    const auto stored = defaults.get<Bytes>(key);
    return stored ? Json::parse(stored->begin(), stored->end()) : Json();
}

struct LayoutStoreTest : ::testing::Test {
    support::UserDefaults defaults;
    support::Date now{1000.0};
    std::unique_ptr<LayoutStore> makeStore() {
        // The clock reads `now` at the time of the call, so the fixture must outlive the stores it
        // makes.
        return std::make_unique<LayoutStore>(defaults, [this] { return now; });
    }
};

TEST_F(LayoutStoreTest, SaveReplacesInPlaceAndKeepsNewestFirstWithStableTies) {
    auto store = makeStore();
    DeskLayout a = layoutAt(10, "a");
    store->save(a);
    store->save(layoutAt(10, "b"));
    store->save(layoutAt(30, "c"));
    // "a" and "b" both date from 10, so the order in which they were saved decides between them.
    EXPECT_EQ(names(*store), (std::vector<std::string>{"c", "a", "b"}));

    a.name = "a2";
    // Same id and same date: the entry is replaced where it stands and still comes before "b".
    store->save(a);
    EXPECT_EQ(names(*store), (std::vector<std::string>{"c", "a2", "b"}));
    // A new date moves the entry: 50 is later than the 30 of "c", so it goes to the front.
    a.createdAt = support::Date(50);
    store->save(a);
    EXPECT_EQ(names(*store), (std::vector<std::string>{"a2", "c", "b"}));

    EXPECT_EQ(names(*makeStore()), names(*store));
    EXPECT_EQ(storedArray(defaults).size(), 3u);
}

TEST_F(LayoutStoreTest, LoadKeepsStoredOrderUntilTheFirstSave) {
    Json array = Json::array();
    // The older entry is stored first, so a load that sorted would show up as "new" before "old".
    for (auto [seconds, name] : {std::pair{1.0, "old"}, {9.0, "new"}}) {
        array.push_back(Json::parse(layoutAt(seconds, name).toJson().dump()));
    }
    defaults.set(settings::savedLayouts.key, bytes(array.dump()));
    auto store = makeStore();
    EXPECT_EQ(names(*store), (std::vector<std::string>{"old", "new"}));
    // Saving sorts the whole list and not just the new entry: 9, 5, 1.
    store->save(layoutAt(5, "mid"));
    EXPECT_EQ(names(*store), (std::vector<std::string>{"new", "mid", "old"}));
}

TEST_F(LayoutStoreTest, RemoveDropsEveryCopyAndAlwaysRewritesButNotifiesOnlyOnChange) {
    DeskLayout twin = layoutAt(1, "twin");
    // The same layout, id included, is stored twice, and one call must remove both copies.
    Json array = Json::array({Json::parse(twin.toJson().dump()), Json::parse(twin.toJson().dump()),
                              Json::parse(layoutAt(2, "other").toJson().dump())});
    defaults.set(settings::savedLayouts.key, bytes(array.dump()));
    auto store = makeStore();
    int changes = 0;
    store->observe([&] { ++changes; });

    store->remove(twin.id);
    EXPECT_EQ(names(*store), (std::vector<std::string>{"other"}));
    EXPECT_EQ(changes, 1);

    // With the key gone, a write by the store is visible as its return. The id is unknown, so the
    // list stays as it was: observers hear nothing, yet the one remaining layout is written again.
    defaults.remove(settings::savedLayouts.key);
    store->remove(support::Uuid::random());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(storedArray(defaults).size(), 1u);
    EXPECT_FALSE(store->layout(twin.id));
}

TEST_F(LayoutStoreTest, RemovingSeveralLayoutsWritesTheListOnceAndNotifiesOnce) {
    auto store = makeStore();
    const DeskLayout a = layoutAt(1, "a");
    const DeskLayout b = layoutAt(2, "b");
    store->save(a);
    store->save(b);
    store->save(layoutAt(3, "kept"));
    int writes = 0;
    // Registered after the three saves, so their writes are not counted.
    defaults.observe(std::string(settings::savedLayouts.key), [&](const std::string&) { ++writes; });
    int changes = 0;
    store->observe([&] { ++changes; });

    // The unknown id in the middle must neither stop the removal of "b" nor cause a write or a
    // notification of its own.
    store->remove(std::vector<support::Uuid>{a.id, support::Uuid::random(), b.id});
    EXPECT_EQ(names(*store), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(names(*makeStore()), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(LayoutStoreTest, OneBadRouteCostsOnlyItsLayoutAndTheStoredValueIsKeptAside) {
    DeskLayout good = layoutAt(2, "good");
    // The good layout has a route too, so the copy made from it differs in what is spoiled below
    // and not in having routes at all.
    good.routes.emplace_back(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    Json broken = Json::parse(good.toJson().dump());
    broken["id"] = support::Uuid::random().toString();
    broken["name"] = "broken";
    broken["routes"][0]["gainDb"] = "loud";
    // Four entries go in and two load. The one without a name takes the clock's 1000 as its
    // creation date.
    const std::string stored =
        Json::array({Json::parse(good.toJson().dump()), broken, Json::object(), {{"name", 5}}}).dump();
    defaults.set(settings::savedLayouts.key, bytes(stored));

    auto store = makeStore();
    EXPECT_EQ(names(*store), (std::vector<std::string>{"good", ""}));
    EXPECT_EQ(store->layouts()[0], good);
    EXPECT_EQ(store->layouts()[1].createdAt, now);
    EXPECT_EQ(defaults.get<Bytes>(settings::savedLayouts.key), bytes(stored));  // loading writes nothing

    // The first save would overwrite the entries that failed to load, so the original bytes must
    // be copied to the backup key before it.
    store->save(layoutAt(3, "new"));
    const std::string backupKey = std::string(settings::savedLayouts.key) + ".unreadable";
    EXPECT_EQ(store->unreadableBackupKey(), backupKey);
    EXPECT_EQ(defaults.get<Bytes>(backupKey), bytes(stored));
    EXPECT_EQ(storedArray(defaults).size(), 3u);

    // Replacing the backup with a mark shows whether the next write copies again.
    defaults.set(backupKey, bytes("older copy"));
    store->remove(support::Uuid::random());
    EXPECT_EQ(defaults.get<Bytes>(backupKey), bytes("older copy"));  // copied once, before the first write
}

TEST_F(LayoutStoreTest, UnreadableEntriesLoadEmptyAndAreCopiedToAFreeBackupKey) {
    const std::string backupKey = std::string(settings::savedLayouts.key) + ".unreadable";
    // Broken JSON, valid JSON that is no array, and an array held as a string instead of bytes.
    const support::UserDefaults::Value cases[] = {bytes("{not json"), bytes(R"({"id":1})"), std::string("[]")};
    for (const auto& value : cases) {
        SCOPED_TRACE(::testing::PrintToString(value));
        defaults.set(settings::savedLayouts.key, value);
        defaults.set(backupKey, bytes("earlier"));
        // The defaults live on between the cases, so the copy made for the previous case has to go
        // or ".2" would be taken as well.
        defaults.remove(backupKey + ".2");
        auto store = makeStore();
        EXPECT_TRUE(store->layouts().empty());
        store->save(layoutAt(1, "fresh"));
        // Compares the whole stored value, type included: the string case must be copied as a
        // string.
        EXPECT_EQ(defaults.value(backupKey + ".2"), value);
        EXPECT_EQ(defaults.get<Bytes>(backupKey), bytes("earlier"));
    }
}

}  // namespace
}  // namespace sorvane
