// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/process_picker_model.h"

#include <gtest/gtest.h>

#include "store/route_store_fixture.h"

namespace sorvane {
namespace {

using Entry = ProcessDiscoveryService::Entry;

// Derives the pid and the name from the other arguments, so a case states only what matters:
// entry(5, ...) has pid 805.
Entry entry(AudioObjectId objectID, const std::string& bundleID, bool playing = false) {
    return {objectID, static_cast<std::int32_t>(objectID + 800), bundleID, bundleID + " name", playing};
}

// Browsers 2, 5 and 9 and the entry without a bundle ID are dropped, while web apps saved by a
// browser stay. Entries 7 and 8 share a bundle ID and both stay, so the list is per process. Entry
// 12 is dropped because the match is case-sensitive.
TEST(ProcessPickerModelTest, OffersPlayersAndWebAppsButNeverBrowsersInDiscoveryOrder) {
    const std::vector<Entry> processes{
        entry(1, "org.videolan.vlc"),
        entry(2, "com.apple.Safari"),
        entry(3, "com.apple.Safari.WebApp.1234"),
        entry(4, ""),
        entry(5, "com.google.Chrome"),
        entry(6, "com.google.Chrome.app.abcd"),
        entry(7, "com.spotify.client", true),
        entry(8, "com.spotify.client", true),
        entry(9, "org.mozilla.firefox"),
        entry(10, "com.brave.Browser.app.x"),
        entry(11, "com.microsoft.edgemac.app.y"),
        entry(12, "ORG.VIDEOLAN.VLC"),
    };
    std::vector<AudioObjectId> offered;
    for (const Entry& e : ProcessPickerModel::offered(processes)) offered.push_back(e.objectID);
    EXPECT_EQ(offered, (std::vector<AudioObjectId>{1, 3, 6, 7, 8, 10, 11}));
}

// The detail begins with the bundle ID followed by a space, which names() below relies on.
TEST(ProcessPickerModelTest, DetailNamesTheApplicationIDAndThePid) {
    EXPECT_EQ(ProcessPickerModel::detail({5, 812, "com.spotify.client", "Spotify", true}),
              QStringLiteral("com.spotify.client  \u00B7  pid 812"));
}

class ProcessPickerStoreTest : public testing::RouteStoreFixture {
protected:
    ProcessPickerStoreTest() {
        store = makeStore();
        picker.setStore(store.get());
    }

    // Reduces each row to its bundle ID by cutting the detail at its first space:
    // "com.spotify.client  · pid 812" becomes "com.spotify.client".
    QStringList names(const QVariantList& rows) const {
        QStringList list;
        for (const QVariant& row : rows) list.append(row.toMap().value("detail").toString().section(' ', 0, 0));
        return list;
    }

    // Declared before picker, so picker is destroyed first, while the store it points to still
    // exists.
    std::unique_ptr<RouteStore> store;
    ProcessPickerModel picker;
};

TEST_F(ProcessPickerStoreTest, SplitsTheOfferedProcessesIntoPlayingAndReady) {
    EXPECT_TRUE(picker.offersNothing());

    addApp("org.mozilla.firefox", true);
    addApp("com.spotify.client", true);
    addApp("org.videolan.vlc", false);
    addApp("io.mpv.Mpv", true);
    int changes = 0;
    // Connected before refresh(), which is what carries the added apps to the picker.
    QObject::connect(&picker, &ProcessPickerModel::processesChanged, [&] { ++changes; });
    store->discovery().refresh();

    EXPECT_GT(changes, 0);
    EXPECT_FALSE(picker.offersNothing());
    // Firefox is playing too but is not offered, so the header below counts 2 and not 3.
    EXPECT_EQ(names(picker.playing()), (QStringList{"com.spotify.client", "io.mpv.Mpv"}));
    EXPECT_EQ(names(picker.ready()), QStringList{"org.videolan.vlc"});
    EXPECT_EQ(picker.playingHeader(), QStringLiteral("PLAYING NOW (2)"));
    EXPECT_EQ(picker.readyHeader(), QStringLiteral("READY (1)"));
    EXPECT_TRUE(picker.playing().first().toMap().value("emphasized").toBool());
    EXPECT_FALSE(picker.ready().first().toMap().value("emphasized").toBool());
}

// One browser plays and one is silent, so neither group may let a browser through.
TEST_F(ProcessPickerStoreTest, OnlyBrowsersRunningOffersNothing) {
    addApp("org.mozilla.firefox", true);
    addApp("com.google.Chrome", false);
    store->discovery().refresh();
    EXPECT_TRUE(picker.offersNothing());
    EXPECT_TRUE(picker.playing().isEmpty());
    EXPECT_TRUE(picker.ready().isEmpty());
}

TEST_F(ProcessPickerStoreTest, PickAddsTheRouteOfThatProcessOnceAndReportsEveryPick) {
    addApp("com.spotify.client", true);
    // Two processes share one bundle ID; the silent one is picked by its object id, yet the route
    // is made for the bundle ID.
    const AudioObjectId second = addApp("com.spotify.client", false);
    store->discovery().refresh();
    int picks = 0;
    QObject::connect(&picker, &ProcessPickerModel::picked, [&] { ++picks; });

    picker.pick(second);
    ASSERT_EQ(store->routes().size(), 1u);
    EXPECT_EQ(store->routes().front().bundleID, "com.spotify.client");
    EXPECT_EQ(store->selectedRouteID(), store->routes().front().id);

    // Clearing the selection lets the next check prove that the second pick selects the route
    // itself, rather than seeing what the first pick left.
    store->setSelectedRouteID(std::nullopt);
    picker.pick(second);
    EXPECT_EQ(store->routes().size(), 1u) << "an existing route is selected, not added again";
    EXPECT_EQ(store->selectedRouteID(), store->routes().front().id);
    EXPECT_EQ(picks, 2);

    picker.pick(424242);
    EXPECT_EQ(picks, 2) << "an id that was never listed is no pick";
}

}  // namespace
}  // namespace sorvane
