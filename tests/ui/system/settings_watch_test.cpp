// SPDX-License-Identifier: GPL-3.0-or-later
// A model names the settings it shows once: it reads only those (reading another one does not
// compile), each reads as stored or as its default, and a change of any of them calls the model back.
#include "ui/system/settings_watch.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

using ThemeWatch = SettingsWatch<settings::themesEnabled, settings::themeSelection, settings::languageOverride>;

template <class Watch, const auto& Declaration>
concept Reads = requires(const Watch& watch) {
    watch.template read<Declaration>();
};
template <class Watch, const auto& Declaration>
concept ReadsStored = requires(const Watch& watch) {
    watch.template stored<Declaration>();
};

// What a model shows must be what it follows: a setting outside the watch cannot be read through it.
static_assert(Reads<ThemeWatch, settings::themesEnabled> && Reads<ThemeWatch, settings::themeSelection> &&
              Reads<ThemeWatch, settings::languageOverride>);
static_assert(!Reads<ThemeWatch, settings::reduceTransparency> && !Reads<ThemeWatch, settings::lyricsPanelOpen>);
static_assert(ReadsStored<ThemeWatch, settings::themeSelection> &&
              !ReadsStored<ThemeWatch, settings::alwaysMinimalMotion>);
// Two declarations of the same type and default are still two settings.
static_assert(!Reads<SettingsWatch<settings::lyricsPanelOpen>, settings::alwaysMinimalMotion>);

TEST(SettingsWatchTest, ReadsTheStoredValueOrWhatAMissingOneMeans) {
    support::UserDefaults defaults;
    QObject owner;
    QObject receiver;
    ThemeWatch watch;
    // Before a start: the defaults, and none for a setting whose absence means something.
    EXPECT_TRUE(watch.read<settings::themesEnabled>());
    EXPECT_EQ(watch.read<settings::themeSelection>(), "flat");
    EXPECT_EQ(watch.read<settings::languageOverride>(), std::nullopt);
    EXPECT_EQ(watch.stored<settings::themeSelection>(), std::nullopt);

    int calls = 0;
    watch.start(defaults, &owner, &receiver, [&calls] { ++calls; });
    defaults.set(settings::themesEnabled.key, std::string("not a bool"));
    EXPECT_TRUE(watch.read<settings::themesEnabled>());
    settings::themesEnabled.write(defaults, false);
    settings::themeSelection.write(defaults, "metal");
    settings::languageOverride.write(defaults, "de");
    EXPECT_FALSE(watch.read<settings::themesEnabled>());
    EXPECT_EQ(watch.read<settings::themeSelection>(), "metal");
    EXPECT_EQ(watch.stored<settings::themeSelection>(), "metal");
    EXPECT_EQ(watch.read<settings::languageOverride>(), "de");
    EXPECT_EQ(calls, 4);  // every watched key, whoever wrote it
    settings::reduceTransparency.write(defaults, false);
    EXPECT_EQ(calls, 4);

    watch.write<settings::themeSelection>(std::string("jazz"));
    EXPECT_EQ(settings::themeSelection.read(defaults), "jazz");
    EXPECT_EQ(calls, 5);
}

TEST(SettingsWatchTest, SettingsReachedThroughAGoneOwnerAreNoLongerTouched) {
    support::UserDefaults defaults;
    settings::themeSelection.write(defaults, "metal");
    auto owner = std::make_unique<QObject>();
    QObject receiver;
    ThemeWatch watch;
    watch.start(defaults, owner.get(), &receiver, [] {});
    EXPECT_EQ(watch.read<settings::themeSelection>(), "metal");
    owner.reset();
    EXPECT_EQ(watch.read<settings::themeSelection>(), "flat");
    watch.write<settings::themeSelection>(std::string("jazz"));
    EXPECT_EQ(settings::themeSelection.read(defaults), "metal");
}

}  // namespace
}  // namespace sorvane
