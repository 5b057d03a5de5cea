// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's entries keep the keys, types and defaults users' files were written with, and
// a setting reads its default for a missing value or one of another type.
#include "core/support/settings_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace sorvane {
namespace {

// Compares the whole settings registry with a written-out table, then checks how single settings
// read and write a store. Each registry entry is reduced to a type name and its default as text,
// so settings of different C++ types fit in one map. The remaining tests use stores without a file
// and show that a value of the wrong type counts as no value, which gives the default for a plain
// setting and nothing for an optional one.
struct Row {
    std::string type;
    std::string fallback;  // "none" for a setting whose absence means something of its own

    bool operator==(const Row&) const = default;
};

// Found by the test library when a comparison fails, so a mismatch prints the type and default
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.type << ", " << row.fallback << "}";
}

// Strings are put in quotes so that an empty default shows as "" and the string "none" could not
// be confused with the bare marker for no default. Booleans are spelled out because a stream would
// print 1 or 0, and the double 24.0 prints as 24.
template <class T>
std::string text(const T& value) {
    std::ostringstream out;
    if constexpr (std::is_same_v<T, bool>)
        out << (value ? "true" : "false");
    else if constexpr (std::is_same_v<T, std::string_view>)
        out << '"' << value << '"';
    else
        out << value;
    return out.str();
}

template <class T>
Row rowOf(const support::Setting<T>& setting) {
    return {std::string(support::settingTypeName<T>()), text(setting.fallback)};
}

template <class T>
Row rowOf(const support::OptionalSetting<T>&) {
    return {std::string(support::settingTypeName<T>()), "none"};
}

// A multimap keeps two entries with the same key, where a plain map would silently drop the second
// and hide the clash from the comparison.
std::multimap<std::string, Row> registryRows() {
    std::multimap<std::string, Row> rows;
    // The registry is a tuple of pointers to settings of different types, so it is expanded into a
    // parameter pack and each entry picks its own rowOf overload.
    std::apply([&](const auto*... setting) { (rows.emplace(std::string(setting->key), rowOf(*setting)), ...); },
               settings::all);
    return rows;
}

TEST(SettingsRegistryTest, EveryEntryKeepsItsStoredKeyTypeAndDefault) {
    // These keys are how values are found in existing files, so the mixed prefixes and the entries
    // without a version suffix have to stay as they are. Renaming one would make the saved value
    // unreachable and bring back the default. The map sorts by key, so the order of the registry
    // does not matter.
    const std::multimap<std::string, Row> expected{
        {"Sorvane.viewMode.v1", {"string", "\"eq\""}},
        {"Zephra.onboardingCompleted.v1", {"bool", "false"}},
        {"Sorvane.lyricsPanelOpen.v1", {"bool", "false"}},
        {"Sorvane.playerLyricsVisible.v1", {"bool", "true"}},
        {"Zephra.signalReadoutShowsQuality.v1", {"bool", "false"}},
        {"Zephra.a11y.alwaysMinimalMotion.v1", {"bool", "false"}},
        {"Zephra.a11y.reduceTransparency.v1", {"bool", "true"}},
        {"Zephra.themes.enabled.v1", {"bool", "true"}},
        {"Zephra.theme.selection.v1", {"string", "\"flat\""}},
        {"Zephra.eq.bandSlewPace.v1", {"double", "24"}},
        {"Zephra.multichannelOutput.v1", {"bool", "true"}},
        {"Zephra.ai.bandHabit.v1", {"doubles", "none"}},
        {"Zephra.ai.learnedGenreFits.v1", {"bytes", "none"}},
        {"Zephra.optimizer.interval.v1", {"string", "\"off\""}},
        {"Zephra.optimizer.lastRunAt.v1", {"double", "0"}},
        {"Sorvane.routesState.v1", {"bytes", "none"}},
        {"Sorvane.savedPresets.v1", {"bytes", "none"}},
        {"Sorvane.savedLayouts.v1", {"bytes", "none"}},
        {"Zephra.savedPlaces.v1", {"bytes", "none"}},
        {"Zephra.locationLayouts.enabled", {"bool", "false"}},
        {"Sorvane.listeningGenreHistory.v1", {"bytes", "none"}},
        {"Zephra.permission.audioCapture.v1", {"string", "none"}},
        {"Zephra.lyrics.remoteAttestation.v1", {"bool", "none"}},
        {"Zephra.languageOverride.v1", {"string", "none"}},
        {"Zephra.update.skippedVersion.v1", {"string", "none"}},
        {"Zephra.retention.state.v1", {"bytes", "none"}},
        {"Zephra.onboarding.campaign.completed", {"string", "none"}},
        {"Zephra.retention.analyticsCredentials.v1", {"bytes", "none"}},
        {"Zephra.analytics.launchBeaconSent.v1", {"bool", "false"}},
        {"Zephra.retention.return.v1.dueAt", {"double", "none"}},
        {"Zephra.retention.return.v1.destination", {"string", "\"routeList\""}},
        {"Zephra.retention.return.v1.shownID", {"integer", "none"}},
        {"Zephra.retention.return.v1.shownDestination", {"string", "\"\""}},
    };
    EXPECT_EQ(registryRows(), expected);
}

TEST(SettingsRegistryTest, NoTwoEntriesShareAKeyOrLackAPurpose) {
    std::set<std::string> keys;
    const auto check = [&](const auto& setting) {
        // The insertion reports false when the key is already in the set, which catches duplicates
        // across settings of different types.
        EXPECT_TRUE(keys.insert(std::string(setting.key)).second) << setting.key;
        EXPECT_FALSE(setting.purpose.empty()) << setting.key;
    };
    std::apply([&](const auto*... setting) { (check(*setting), ...); }, settings::all);
}

TEST(SettingsRegistryTest, ASettingReadsItsDefaultUntilAValueOfItsTypeIsStored) {
    support::UserDefaults defaults;
    const support::Setting<bool>& themes = settings::themesEnabled;
    EXPECT_TRUE(themes.read(defaults));
    // Reading gives the default, while asking for the stored value tells that nothing was chosen.
    EXPECT_EQ(themes.stored(defaults), std::nullopt);

    defaults.set(themes.key, std::string("false"));  // another type: not a choice
    EXPECT_TRUE(themes.read(defaults));

    // The opposite of the default is written, so the next read can only come from the store.
    themes.write(defaults, false);
    EXPECT_FALSE(themes.read(defaults));
    // The literal key checks that the write landed under the name used in users' files.
    EXPECT_EQ(defaults.get<bool>("Zephra.themes.enabled.v1"), false);

    themes.remove(defaults);
    EXPECT_TRUE(themes.read(defaults));

    // A whole number written by hand still counts as a pace.
    defaults.set(settings::bandSlewPace.key, std::int64_t{60});
    // The integer 60 widens to 60.0 instead of being treated as a wrong type.
    EXPECT_EQ(settings::bandSlewPace.read(defaults), 60.0);
    EXPECT_EQ(settings::themeSelection.read(defaults), "flat");
}

TEST(SettingsRegistryTest, AnOptionalSettingReadsNothingUntilAValueOfItsTypeIsStored) {
    support::UserDefaults defaults;
    const support::OptionalSetting<bool>& consent = settings::remoteLyricsAttestation;
    EXPECT_EQ(consent.read(defaults), std::nullopt);
    defaults.set(consent.key, std::string("yes"));
    EXPECT_EQ(consent.read(defaults), std::nullopt);
    consent.write(defaults, false);
    // A stored false must stay distinct from nothing stored, which is why this setting has no
    // default.
    EXPECT_EQ(consent.read(defaults), false);
    consent.remove(defaults);
    EXPECT_FALSE(defaults.contains("Zephra.lyrics.remoteAttestation.v1"));
}

}  // namespace
}  // namespace sorvane
