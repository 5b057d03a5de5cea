// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/preset_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/support/settings_registry.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;
using Bytes = support::UserDefaults::Bytes;

// Covers the list of presets that is held in memory and stored as a JSON array of bytes under one
// settings key. Loading keeps the stored order, skips entries it cannot read and writes nothing. A
// later save or remove rewrites the whole array, and if anything was unreadable the original value
// is first copied to a backup key. The tests therefore look at the names in memory, the raw stored
// value, the backup, and what a second store loads from the same defaults.
EQPreset presetAt(double seconds, const char* name) {
    return EQPreset(support::Uuid::random(), name, support::Date(seconds), std::vector<double>(10, 1.0),
                    GenrePreset::rock, std::nullopt, -2.0, {}, 0.0);
}

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Goes through text and back, so the expected value has been through the same parsing as the
// stored one it is compared with.
Json stored(const EQPreset& preset) {
    return Json::parse(preset.toJson().dump());
}

std::vector<std::string> names(const PresetStore& store) {
    std::vector<std::string> result;
    for (const EQPreset& preset : store.presets()) result.push_back(preset.name);
    return result;
}

// A missing value gives a null Json, whose size is 0, so a test that expects entries fails instead
// of crashing.
Json storedArray(const support::UserDefaults& defaults) {
    const auto value = defaults.get<Bytes>(settings::savedPresets.key);
    return value ? Json::parse(value->begin(), value->end()) : Json();
}

TEST(PresetStore, SaveReplacesInPlaceSortsNewestFirstStablyAndPersists) {
    support::UserDefaults defaults;
    PresetStore store(defaults);
    EQPreset ten = presetAt(10 * 3600, "10:00");
    store.save(ten);
    store.save(presetAt(12 * 3600, "12:00"));
    store.save(presetAt(11 * 3600, "11:00"));
    // Has the same time as the preset before it and must stay behind it, which a sort that is not
    // stable would not guarantee.
    store.save(presetAt(11 * 3600, "11:00 twin"));
    EXPECT_EQ(names(store), (std::vector<std::string>{"12:00", "11:00", "11:00 twin", "10:00"}));

    // The id is unchanged, so saving replaces the old entry instead of adding a fifth, and the
    // unchanged time keeps it last.
    ten.name = "ten renamed";
    store.save(ten);
    EXPECT_EQ(names(store), (std::vector<std::string>{"12:00", "11:00", "11:00 twin", "ten renamed"}));
    EXPECT_EQ(names(PresetStore(defaults)), names(store));
    EXPECT_EQ(storedArray(defaults)[3], stored(ten));
}

TEST(PresetStore, LoadKeepsStoredOrderAndRemoveDropsEveryCopyAndAlwaysRewrites) {
    support::UserDefaults defaults;
    const EQPreset twin = presetAt(5, "twin");
    // The seed is out of date order and holds one id twice. Loading must neither sort nor merge
    // it; sorting waits for a save.
    defaults.set(
        settings::savedPresets.key,
        bytes(
            Json::array({stored(presetAt(1, "old")), stored(twin), stored(presetAt(9, "new")), stored(twin)}).dump()));
    PresetStore store(defaults);
    EXPECT_EQ(names(store), (std::vector<std::string>{"old", "twin", "new", "twin"}));

    // Both copies share the id, so one call has to drop them both.
    store.remove(twin.id);
    EXPECT_EQ(names(store), (std::vector<std::string>{"old", "new"}));
    // Deletes the stored value behind the store's back. The two presets can then return only if a
    // removal that matches nothing still writes the list.
    defaults.remove(settings::savedPresets.key);
    store.remove(support::Uuid::random());
    EXPECT_EQ(storedArray(defaults).size(), 2u);
}

TEST(PresetStore, ADamagedPresetCostsOnlyItselfAndTheStoredValueIsKeptAside) {
    support::UserDefaults defaults;
    // A preset without its output trim is incomplete and gets dropped, not filled in with a
    // default.
    Json withoutTrim = stored(presetAt(3, "no trim"));
    withoutTrim.erase("outputTrimDb");
    Json withoutParametric = stored(presetAt(2, "plain"));
    const std::string value =
        Json::array({stored(presetAt(4, "good")), withoutTrim, withoutParametric, Json("junk")}).dump();
    defaults.set(settings::savedPresets.key, bytes(value));

    PresetStore store(defaults);
    EXPECT_EQ(names(store), (std::vector<std::string>{"good", "plain"}));
    EXPECT_TRUE(store.presets()[1].parametricFilters.empty());
    EXPECT_EQ(defaults.get<Bytes>(settings::savedPresets.key), bytes(value));  // loading writes nothing

    // The backup holds the whole original array, readable presets included, because it is copied
    // before the new list overwrites it.
    store.save(presetAt(1, "new"));
    const std::string backupKey = std::string(settings::savedPresets.key) + ".unreadable";
    EXPECT_EQ(store.unreadableBackupKey(), backupKey);
    EXPECT_EQ(defaults.get<Bytes>(backupKey), bytes(value));
    EXPECT_EQ(names(PresetStore(defaults)), (std::vector<std::string>{"good", "plain", "new"}));
}

TEST(PresetStore, ABadByteOrNumberCostsOnlyThePresetHoldingIt) {
    const std::string good = stored(presetAt(4, "good")).dump();
    const std::string other = stored(presetAt(2, "other")).dump();
    // A byte that is not UTF-8, a number beyond the range of a double, and an array cut off in its
    // last entry. Each would make a parse of the whole text fail, so the good presets have to be
    // read one by one.
    const std::string values[] = {
        "[" + good + ",{\"name\":\"\xFF\"}," + other + "]",
        "[" + good + ",{\"outputTrimDb\":1e400}," + other + "]",
        "[" + good + "," + other + ",{\"name\":",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        support::UserDefaults defaults;
        defaults.set(settings::savedPresets.key, bytes(value));
        PresetStore store(defaults);
        EXPECT_EQ(names(store), (std::vector<std::string>{"good", "other"}));
        store.save(presetAt(1, "new"));
        EXPECT_EQ(defaults.get<Bytes>(std::string(settings::savedPresets.key) + ".unreadable"), bytes(value));
    }
}

// A bad byte in the settings file's base64 text of the presets costs only the preset it falls into,
// and the text as the file held it is what the backup keeps.
TEST(PresetStore, ABadByteInTheSettingsFileCostsOnePresetAndKeepsTheText) {
    testing::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "defaults.json";
    {
        // The inner scope ends both objects before the file is read and altered below, so neither
        // of them is still using it.
        support::UserDefaults defaults(file);
        PresetStore store(defaults);
        // Equal times keep the order of saving, which puts "second" in the middle of the stored
        // text.
        for (const char* name : {"first", "second", "third"}) store.save(presetAt(1, name));
    }
    std::stringstream read;
    read << std::ifstream(file).rdbuf();
    std::string text = read.str();
    // Looks for the settings key first, so that the value found is the one belonging to it. The 10
    // is the length of the searched text and moves the position to the first character of the
    // value.
    const std::size_t valueStart = text.find("\"value\": \"", text.find(settings::savedPresets.key)) + 10;
    // Base64 contains no quotation mark, so the next one ends the value.
    const std::size_t valueEnd = text.find('"', valueStart);
    // "!" is not a base64 character, and the middle of three entries of similar length falls
    // inside the second. Replacing one character keeps the length, so both positions remain valid
    // for the comparison at the end.
    text[valueStart + (valueEnd - valueStart) / 2] = '!';
    std::ofstream(file, std::ios::trunc) << text;

    support::UserDefaults defaults(file);
    PresetStore store(defaults);
    EXPECT_EQ(names(store), (std::vector<std::string>{"first", "third"}));
    store.save(presetAt(1, "new"));
    // The backup is a string here, not bytes, because it keeps the text with its bad character as
    // it stood in the file.
    EXPECT_EQ(defaults.get<std::string>(*store.unreadableBackupKey()), text.substr(valueStart, valueEnd - valueStart));
}

TEST(PresetStore, AnUnreadableValueLoadsEmptyAndGoesToTheNextFreeBackupKey) {
    const std::string backupKey = std::string(settings::savedPresets.key) + ".unreadable";
    // Broken JSON, an object where an array belongs, and an array held as a string instead of
    // bytes.
    const support::UserDefaults::Value cases[] = {bytes("{not json"), bytes(R"({"id":1})"), std::string("[]")};
    for (const auto& value : cases) {
        support::UserDefaults defaults;
        defaults.set(settings::savedPresets.key, value);
        defaults.set(backupKey, bytes("earlier copy"));
        PresetStore store(defaults);
        EXPECT_TRUE(store.presets().empty());
        // The id matches nothing, but removing still writes, and that write is what sets off the
        // backup.
        store.remove(support::Uuid::random());
        EXPECT_EQ(defaults.value(backupKey + ".2"), value);
        EXPECT_EQ(defaults.get<Bytes>(backupKey), bytes("earlier copy"));
        // What gets stored is an empty array, so the next load finds a readable value and not a
        // missing one.
        EXPECT_EQ(storedArray(defaults), Json::array());
    }
}

}  // namespace
}  // namespace sorvane
