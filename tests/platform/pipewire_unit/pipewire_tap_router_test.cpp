// SPDX-License-Identifier: GPL-3.0-or-later
// Tap sink node names, without a server: stable per application, unique among our taps.
#include "platform/pipewire/pipewire_tap_router.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sorvane {
namespace {

TEST(PipeWireTapRouterTest, NodeNamesAreStablePerApplicationAndUniqueAmongTaps) {
    std::set<std::string> taken;
    auto isTaken = [&](const std::string& name) { return taken.count(name) != 0; };

    EXPECT_EQ(PipeWireTapRouter::nodeNameFor("Sorvane Tap org.videolan.VLC", isTaken),
              "com.sorvane.tap.sorvane_tap_org.videolan.vlc");
    // Only letters, digits, '.', '-' and '_' stay (lower case); every other byte becomes '_'.
    EXPECT_EQ(PipeWireTapRouter::nodeNameFor("A/b c:D-é_1", isTaken), "com.sorvane.tap.a_b_c_d-___1");

    taken = {"com.sorvane.tap.player", "com.sorvane.tap.player.2"};
    EXPECT_EQ(PipeWireTapRouter::nodeNameFor("Player", isTaken), "com.sorvane.tap.player.3");
    taken = {"com.sorvane.tap.player.2"};
    EXPECT_EQ(PipeWireTapRouter::nodeNameFor("Player", isTaken), "com.sorvane.tap.player");
}

}  // namespace
}  // namespace sorvane
