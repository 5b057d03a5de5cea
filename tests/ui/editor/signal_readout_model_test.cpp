// SPDX-License-Identifier: GPL-3.0-or-later
// The signal readout's IN and OUT values, tints and icons in both modes, the remembered mode, and
// the meter chips' tooltip.
#include <gtest/gtest.h>

#include "core/support/settings_registry.h"
#include "store/route_store_fixture.h"
#include "support/silent_wav_file.h"
#include "support/temporary_folder.h"
#include "ui/editor/signal_readout_model.h"

namespace sorvane::testing {
namespace {

// isLive keeps its default here, and the IN value for such a snapshot is "NO SIGNAL" in both
// modes.
RouteSignalSnapshot idle(std::int64_t outChannels = 2, bool fallback = false) {
    RouteSignalSnapshot snapshot;
    snapshot.outChannels = outChannels;
    snapshot.isFallback = fallback;
    return snapshot;
}

// Input and output share one rate and the output is always stereo, so the channels argument
// changes only the IN side.
RouteSignalSnapshot liveApp(std::int64_t channels, double rate) {
    RouteSignalSnapshot snapshot;
    snapshot.isLive = true;
    snapshot.inChannels = channels;
    snapshot.inSampleRate = rate;
    snapshot.outSampleRate = rate;
    snapshot.outChannels = 2;
    return snapshot;
}

RouteSignalSnapshot livePlayer(std::optional<std::int64_t> bits, std::optional<std::int64_t> kbps,
                               std::optional<double> rate = 44100) {
    RouteSignalSnapshot snapshot = liveApp(2, 44100);
    // Only the input rate is replaced. The output stays at 44100, which is why the case without a
    // rate still expects "44.1 KHZ" on the OUT side.
    snapshot.inSampleRate = rate;
    snapshot.inCodec = "FLAC";
    snapshot.inBitDepth = bits;
    snapshot.inBitrateKbps = kbps;
    return snapshot;
}

TEST(SignalReadout, ValuesInBothModes) {
    struct Case {
        const char* name;
        RouteSignalSnapshot snapshot;
        bool quality;
        const char* in;
        const char* out;
    };
    // The snapshot stays live but has no input channel count. IN must then read "NO SIGNAL", while
    // OUT still shows its own rate.
    RouteSignalSnapshot noEngine = liveApp(2, 48000);
    noEngine.inChannels.reset();
    const Case cases[] = {
        {"idle layout", idle(), false, "NO SIGNAL", "STEREO"},
        {"idle fallback", idle(2, true), false, "NO SIGNAL", "STEREO FALLBACK"},
        {"idle quality", idle(2, true), true, "NO SIGNAL", "STEREO"},
        {"live 7.1 layout", liveApp(8, 48000), false, "7.1", "STEREO"},
        {"live quality", liveApp(8, 48000), true, "48 KHZ FLOAT", "48 KHZ · STEREO"},
        {"player 16/44.1 lossless", livePlayer(16, 1411), true, "FLAC 16/44.1 · 1.4 MBPS", "44.1 KHZ · STEREO"},
        {"player 320", livePlayer(16, 320), true, "FLAC 16/44.1 · 320 KBPS", "44.1 KHZ · STEREO"},
        {"player no depth", livePlayer(std::nullopt, std::nullopt), true, "FLAC 44.1K", "44.1 KHZ · STEREO"},
        {"player zero depth", livePlayer(0, std::nullopt), true, "FLAC 44.1K", "44.1 KHZ · STEREO"},
        {"player no rate", livePlayer(24, 900, std::nullopt), true, "FLAC · 900 KBPS", "44.1 KHZ · STEREO"},
        {"no input channels", noEngine, true, "NO SIGNAL", "48 KHZ · STEREO"},
        {"three channels", liveApp(3, 48000), false, "3CH", "STEREO"},
    };
    // The table covers the edges of the wording. 1411 kbps becomes "1.4 MBPS" while 320 stays in
    // KBPS, and a bit depth of 0 is treated like a missing one, giving "44.1K" instead of
    // "0/44.1". Eight channels have a layout name, "7.1", but three fall back to "3CH". The
    // fallback is named in the layout mode only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected texts contain a middle dot, so they are read as UTF-8 before the
        // comparison.
        EXPECT_EQ(SignalReadoutModel::inValue(c.snapshot, c.quality), QString::fromUtf8(c.in));
        EXPECT_EQ(SignalReadoutModel::outValue(c.snapshot, c.quality), QString::fromUtf8(c.out));
    }
}

TEST(SignalReadout, TintsAndIcons) {
    EXPECT_EQ(SignalReadoutModel::inTint(liveApp(8, 48000)), InterfaceAccent::silver);
    EXPECT_EQ(SignalReadoutModel::inTint(liveApp(2, 48000)), InterfaceAccent::neutral);
    // Same eight channels as the silver case above, only not live, so the tint must depend on
    // both.
    RouteSignalSnapshot stopped = liveApp(8, 48000);
    stopped.isLive = false;
    EXPECT_EQ(SignalReadoutModel::inTint(stopped), InterfaceAccent::neutral);
    // The fallback tint wins over the channel count: the same six channels without the fallback
    // are silver. With plain stereo the accent passed in by the caller is used.
    EXPECT_EQ(SignalReadoutModel::outTint(idle(6, true), InterfaceAccent::live), InterfaceAccent::fallback);
    EXPECT_EQ(SignalReadoutModel::outTint(idle(6), InterfaceAccent::live), InterfaceAccent::silver);
    EXPECT_EQ(SignalReadoutModel::outTint(idle(2), InterfaceAccent::live), InterfaceAccent::live);
    EXPECT_EQ(SignalReadoutModel::outputIcon(idle(6)), "hifispeaker.2.fill");
    EXPECT_EQ(SignalReadoutModel::outputIcon(idle(2)), "hifispeaker.fill");
    EXPECT_EQ(SignalReadoutModel::chipTooltip("in"),
              "IN level in dBFS. 0 dBFS is digital full scale; lower negative values are quieter.");
}

class SignalReadoutModelTest : public RouteStoreFixture {};

TEST_F(SignalReadoutModelTest, ThePlayerRoutesReadoutFollowsTheDecksTrack) {
    TemporaryFolder folder;
    auto store = makeStore();
    store->addLocalPlayerRoute();
    const auto player = std::find_if(store->routes().begin(), store->routes().end(),
                                     [](const AppRoute& route) { return route.kind == RouteKind::localPlayer; });
    ASSERT_NE(player, store->routes().end());
    // The identifier is copied out, so nothing below depends on an iterator into the store's
    // routes.
    const support::Uuid id = player->id;
    store->startAudio(id, false);
    ASSERT_TRUE(store->liveEngines().contains(id));
    LocalPlayerModel& deck = *store->playerModel();
    // The two files have different rates, 48000 and 44100, so a readout stuck on the first track
    // would be noticed on the second.
    deck.addFiles(
        {writeSilentWav(folder.path() / "a.wav", 48000, 100), writeSilentWav(folder.path() / "b.wav", 44100, 100)});
    SignalReadoutModel readout;
    readout.setStore(store.get());
    readout.setRouteID(QString::fromStdString(id.toString()));
    readout.toggleMode();  // the quality mode names the track's rate

    // The loop runs over a copy of the queue, so whatever play() does to the deck's own queue
    // cannot disturb it.
    for (const QueuedTrack& track : std::vector<QueuedTrack>(deck.queue())) {
        SCOPED_TRACE(track.title());
        deck.play(track.id);
        // No refresh() follows. After runMain() the readout must have caught up with the new track
        // by itself.
        runMain();
        EXPECT_EQ(readout.outValue(), SignalReadoutModel::outValue(store->signalSnapshot(id), true));
    }
    // The loop only compares the readout with the store's snapshot, so both could be stale
    // together. This fixed text ties the result to the last track's 44100 Hz.
    EXPECT_EQ(readout.outValue(), "44.1 KHZ \u00b7 STEREO");
}

TEST_F(SignalReadoutModelTest, ModeIsRememberedForEveryRoute) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    SignalReadoutModel readout;
    readout.setStore(store.get());
    readout.setRouteID(QString::fromStdString(id.toString()));
    EXPECT_FALSE(readout.showsQuality());
    EXPECT_EQ(readout.inValue(), "NO SIGNAL");
    EXPECT_EQ(readout.tooltip(), "Channel layout in → out. Click to show quality and bitrate.");

    // The switch must reach the stored setting as well as this model, because the next model
    // learns the mode from there.
    readout.toggleMode();
    EXPECT_EQ(defaults.get<bool>(settings::signalReadoutShowsQuality.key), true);
    EXPECT_EQ(readout.leadingIcon(), "waveform.badge.magnifyingglass");

    // This second model has no route and was never toggled, yet it starts in the quality mode. The
    // mode therefore belongs to the setting and not to a route or a single model.
    SignalReadoutModel other;
    other.setStore(store.get());
    EXPECT_TRUE(other.showsQuality());

    // Starting the audio happens outside the model, and refresh() makes it read the route again.
    // The exact IN text is left open; it only has to stop saying "NO SIGNAL".
    store->startAudio(id, false);
    readout.refresh();
    EXPECT_TRUE(readout.isLive());
    EXPECT_NE(readout.inValue(), "NO SIGNAL");
}

}  // namespace
}  // namespace sorvane::testing
