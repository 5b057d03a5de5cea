// A route owner killed with several live routes of applications speaking either protocol: every
// application is back on its own output at full level, whatever held it in its tap.
#include <gtest/gtest.h>
#include <signal.h>

#include "pipewire_fixture.h"

namespace sorvane::testing_tools {
namespace {

constexpr double kSineRms = 0.25 / 1.4142135623730951;

class PipeWireOwnerCrashTest : public PipeWireFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        raw_ = folder_.path() + "/sine.raw";
        wave_ = folder_.path() + "/sine.wav";
        writeSineFile(raw_, 0.25f, 440.0, 60.0);
        writeSineWaveFile(wave_, 0.25f, 440.0, 60.0);
    }

    // Player i, in turn pw-cat (native, from a pipe), paplay (PulseAudio protocol), pw-play (native, a file).
    std::unique_ptr<ChildProcess> player(int i, const std::string& sink) {
        switch (i % 3) {
            case 0:
                return playFile(raw_, sink, "{ application.id = org.example.Crash" + std::to_string(i) + " }");
            case 1:
                return std::make_unique<ChildProcess>(std::vector<std::string>{"paplay", "-d", sink, wave_});
            default:
                return std::make_unique<ChildProcess>(std::vector<std::string>{"pw-play", "--target", sink, wave_});
        }
    }

    std::string raw_;
    std::string wave_;
};

TEST_P(PipeWireOwnerCrashTest, EveryApplicationIsBackAtFullLevel) {
    const int count = GetParam();
    std::vector<std::unique_ptr<NullSink>> sinks;
    std::vector<std::unique_ptr<ChildProcess>> apps;
    std::vector<std::string> holderArguments{ZEPHRA_ROUTE_HOLDER, "zephra.speakers.b", "0.5"};
    for (int i = 0; i < count; ++i) {
        sinks.push_back(std::make_unique<NullSink>("zephra.test.crash." + uniqueSuffix(), "Crash Speakers"));
        ASSERT_TRUE(sinks.back()->created());
        apps.push_back(player(i, sinks.back()->nodeName()));
        ASSERT_NE(waitForProcess(apps.back()->pid()), 0u) << "player " << i;
        holderArguments.push_back(std::to_string(apps.back()->pid()));
    }
    ChildProcess holder(holderArguments, {}, {}, true);
    ASSERT_EQ(holder.readLine(std::chrono::seconds(20)), std::optional<std::string>("ready"));
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(levelSettlingAt(sinks[i]->nodeName(), 0.0, 0.002, folder_.path()), 0.0, 0.002) << "player " << i;
    }

    holder.stop(SIGKILL);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(levelSettlingAt(sinks[i]->nodeName(), kSineRms, 0.01, folder_.path()), kSineRms, 0.01)
            << "player " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RouteCounts, PipeWireOwnerCrashTest, ::testing::Values(1, 3, 6));

}  // namespace
}  // namespace sorvane::testing_tools
