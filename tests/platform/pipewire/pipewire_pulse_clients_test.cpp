// SPDX-License-Identifier: GPL-3.0-or-later
// Applications that speak the PulseAudio protocol: a routed player that closes and reopens its
// stream on the same connection, or opens another one, is heard through its route at once, and
// plays on its own output again when the route stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "pipewire_fixture.h"
#include "pipewire_tools/layer_route.h"

namespace sorvane::testing_tools {
namespace {

constexpr double kSineRms = 0.25 / 1.4142135623730951;
const std::string kSpeakersA = "zephra.speakers.a";
const std::string kSpeakersB = "zephra.speakers.b";

// The player reads its commands from a FIFO that this side holds open for reading and writing,
// so that neither end blocks when the other opens it.
class PulsePlayer {
public:
    explicit PulsePlayer(const std::string& folder) : fifo_(folder + "/pulse-player.commands") {
        ::mkfifo(fifo_.c_str(), 0600);
        commands_ = ::open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{ZEPHRA_PULSE_PLAYER, "-", "0.25", "440"},
                                                  fifo_, std::string{}, true);
    }
    ~PulsePlayer() {
        send("quit");
        process_->waitForExit(std::chrono::seconds(2));
        if (commands_ >= 0) ::close(commands_);
    }
    pid_t pid() const { return process_->pid(); }
    void send(const std::string& command) {
        const std::string line = command + "\n";
        static_cast<void>(::write(commands_, line.data(), line.size()));
    }
    // The next line the player prints ("ready <n>", "failed"), if any within a few seconds.
    std::optional<std::string> nextEvent() { return process_->readLine(kHangBound); }

private:
    std::string fifo_;
    int commands_ = -1;
    std::unique_ptr<ChildProcess> process_;
};

class PipeWirePulseClientsTest : public PipeWireFixture {};

TEST_F(PipeWirePulseClientsTest, ReopenedAndAddedStreamsJoinTheRouteAndComeBackAfterIt) {
    PulsePlayer player(folder_.path());
    ASSERT_EQ(player.nextEvent(), std::optional<std::string>("ready 1"));
    AudioObjectId process = waitForProcess(player.pid());
    AudioObjectId speakersB = waitForDevice(kSpeakersB);
    ASSERT_NE(process, 0u);
    ASSERT_NE(speakersB, 0u);
    ASSERT_NEAR(levelSettlingAt(kSpeakersA, kSineRms, 0.01, folder_.path()), kSineRms, 0.01);

    LayerRoute route(*hardware_, process, "org.example.PulsePlayer", speakersB, 0.5f);
    ASSERT_EQ(route.start(), hardware_status::noError);
    EXPECT_NEAR(levelSettlingAt(kSpeakersB, 0.5 * kSineRms, 0.008, folder_.path()), 0.5 * kSineRms, 0.008);

    // A track change: the stream closes and a new one opens on the same connection.
    player.send("reopen");
    EXPECT_EQ(player.nextEvent(), std::optional<std::string>("ready 2"));
    EXPECT_NEAR(levelSettlingAt(kSpeakersB, 0.5 * kSineRms, 0.008, folder_.path()), 0.5 * kSineRms, 0.008);
    EXPECT_NEAR(levelSettlingAt(kSpeakersA, 0.0, 0.002, folder_.path()), 0.0, 0.002);

    // A second stream of another frequency: two sines of equal level, √2 times one.
    player.send("second");
    EXPECT_EQ(player.nextEvent(), std::optional<std::string>("ready 3"));
    const double both = std::sqrt(2.0) * kSineRms;
    EXPECT_NEAR(levelSettlingAt(kSpeakersB, 0.5 * both, 0.01, folder_.path()), 0.5 * both, 0.01);
    EXPECT_NEAR(levelSettlingAt(kSpeakersA, 0.0, 0.002, folder_.path()), 0.0, 0.002);

    route.stop();
    EXPECT_NEAR(levelSettlingAt(kSpeakersA, both, 0.01, folder_.path()), both, 0.01);
    EXPECT_NEAR(levelSettlingAt(kSpeakersB, 0.0, 0.002, folder_.path()), 0.0, 0.002);
}

}  // namespace
}  // namespace sorvane::testing_tools
