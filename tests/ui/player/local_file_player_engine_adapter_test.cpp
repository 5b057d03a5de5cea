// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/local_file_player_engine_adapter.h"

#include <gtest/gtest.h>

#include "core/audio/local_file_player_engine.h"
#include "core/dsp/route_dsp_chain.h"
#include "support/simulated_audio_hardware.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

// Runs LocalFilePlayerEngineAdapter over a LocalFilePlayerEngine on simulated hardware and checks
// what crosses between them: a load error comes back as text, and the engine's end-of-track notice
// reaches the handler set at that moment. The fixture shares ownership of the engine, so a test
// can fire onTrackEnded even after the adapter is gone.
class LocalFilePlayerEngineAdapterTest : public ::testing::Test {
protected:
    LocalFilePlayerEngineAdapterTest() {
        const AudioObjectId device = hardware.addDevice({"speakers", "Speakers", {2}});
        const RouteAudioFormat format{device, "speakers", 0, 2, "Stereo", RouteCaptureMode::multichannelStream};
        // The last argument runs each task at once on the calling thread, so no event loop is
        // needed. The hardware is declared before the engine and so outlives the fixture's hold on
        // it.
        engine = std::make_shared<LocalFilePlayerEngine>(hardware, format, std::make_shared<RouteDSPChain>(2, 48000),
                                                         16384, [](std::function<void()> task) { task(); });
        engine->start();
    }

    SimulatedAudioHardware hardware;
    std::shared_ptr<LocalFilePlayerEngine> engine;
    testing::TemporaryFolder folder;
};

TEST_F(LocalFilePlayerEngineAdapterTest, reportsAFailedLoadAsTheEngineErrorText) {
    LocalFilePlayerEngineAdapter adapter(engine);
    const std::optional<std::string> error = adapter.play(folder.path() / "vanished.flac");
    ASSERT_TRUE(error);
    // Only the beginning is compared, which leaves the wording of the reason free.
    EXPECT_EQ(error->rfind("fileOpenFailed(", 0), 0u) << *error;
    EXPECT_EQ(adapter.currentTrack(), std::nullopt);
}

TEST_F(LocalFilePlayerEngineAdapterTest, forwardsTrackEndsOnlyToTheCurrentHandler) {
    auto adapter = std::make_unique<LocalFilePlayerEngineAdapter>(engine);
    int ends = 0;
    adapter->setTrackEndedHandler([&ends] { ++ends; });
    engine->onTrackEnded();
    EXPECT_EQ(ends, 1);
    // An empty handler has to be accepted, and the engine's notice must then pass without a call.
    adapter->setTrackEndedHandler({});
    engine->onTrackEnded();
    // A handler is set again just before the adapter is destroyed, so the count staying at 1 shows
    // that destruction cuts the link.
    adapter->setTrackEndedHandler([&ends] { ++ends; });
    adapter.reset();
    engine->onTrackEnded();
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace sorvane
