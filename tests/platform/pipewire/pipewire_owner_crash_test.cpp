// SPDX-License-Identifier: GPL-3.0-or-later
// Routes of applications speaking either protocol end, by a kill of their owner with one, three or
// six routes live or by six routes to another output stopping: every application, all of them on one
// shared output and each known by its own tone, is back there at full level.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "pipewire_fixture.h"
#include "pipewire_tools/default_sink_writer.h"
#include "pipewire_tools/graph_event_log.h"
#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/quantum_recorder.h"
#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

namespace sorvane::testing_tools {
namespace {

constexpr double kSineRms = 0.25 / 1.4142135623730951;

// Rounds per case: ZEPHRA_ENDING_ROUNDS, else 1.
int endingRounds() {
    return roundsFromEnvironment("ZEPHRA_ENDING_ROUNDS", 1);
}

struct Ending {
    const char* name;
    int routes;
    bool killed;                         // the owner is killed; else the routes stop
    std::vector<std::string> latencies;  // the native players' latencies in turn; empty: their own
    bool probe = false;                  // runs only with ZEPHRA_ENDING_PROBES set
};

class PipeWireRouteEndingTest : public PipeWireFixture, public ::testing::WithParamInterface<Ending> {
protected:
    void SetUp() override {
        if (GetParam().probe && std::getenv("ZEPHRA_ENDING_PROBES") == nullptr) {
            GTEST_SKIP() << "a probe of a fault that remains: set ZEPHRA_ENDING_PROBES";
        }
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        shared_ = std::make_unique<NullSink>("zephra.test.ending." + uniqueSuffix(), "Shared Speakers");
        ASSERT_TRUE(shared_->created());
        const double seconds = 60.0 + 30.0 * endingRounds();
        for (int i = 0; i < GetParam().routes; ++i) {
            // A whole number of periods in every level window, so the tones do not leak into each other.
            const std::string raw = folder_.path() + "/sine" + std::to_string(i) + ".raw";
            const std::string wave = folder_.path() + "/sine" + std::to_string(i) + ".wav";
            writeSineFile(raw, 0.25f, frequency(i), seconds);
            writeSineWaveFile(wave, 0.25f, frequency(i), seconds);
            apps_.push_back(player(i, raw, wave));
            processes_.push_back(waitForProcess(apps_.back()->pid()));
            ASSERT_NE(processes_.back(), 0u) << "player " << i;
        }
    }

    static double frequency(int i) { return 330.0 + 110.0 * i; }

    // Player i plays `raw` (or `wave`, its WAV copy) to the shared output, in turn pw-cat (native,
    // from a pipe), paplay (PulseAudio protocol) and pw-play (native, a file); a native player asks
    // for the case's latency for it, or for its own 100 ms.
    std::unique_ptr<ChildProcess> player(int i, const std::string& raw, const std::string& wave) {
        const std::string& sink = shared_->nodeName();
        if (i % 3 == 1) return std::make_unique<ChildProcess>(std::vector<std::string>{"paplay", "-d", sink, wave});
        std::vector<std::string> argv{"pw-play", "--target", sink};
        if (i % 3 == 0) {
            argv = {"pw-cat",   "--playback", "--target",
                    sink,       "-P",         "{ application.id = org.example.Ending" + std::to_string(i) + " }",
                    "--format", "f32",        "--rate",
                    "48000",    "--channels", "2"};
        }
        const auto& latencies = GetParam().latencies;
        const std::string latency = latencies.empty() ? "" : latencies[static_cast<std::size_t>(i) % latencies.size()];
        if (!latency.empty()) argv.insert(argv.end(), {"--latency", latency});
        argv.push_back(i % 3 == 0 ? "-" : wave);
        return std::make_unique<ChildProcess>(argv, i % 3 == 0 ? raw : std::string());
    }

    // Every application's tone on the output settles at `level`.
    void expectTonesAt(const std::string& output, double level, double tolerance) {
        for (int i = 0; i < GetParam().routes; ++i) {
            EXPECT_NEAR(toneLevelSettlingAt(output, frequency(i), level, tolerance, folder_.path()), level, tolerance)
                << "player " << i << " on " << output;
        }
    }

    std::unique_ptr<NullSink> shared_;
    std::vector<std::unique_ptr<ChildProcess>> apps_;
    std::vector<AudioObjectId> processes_;
};

TEST_P(PipeWireRouteEndingTest, EveryApplicationIsBackOnItsOutputAtFullLevel) {
    const int count = GetParam().routes;
    QuantumRecorder recorder;
    for (int round = 0; round < endingRounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        recorder.forgetChanges();
        if (GetParam().killed) {
            std::vector<std::string> holderArguments{ZEPHRA_ROUTE_HOLDER, "zephra.speakers.b", "0.5"};
            for (const auto& app : apps_) holderArguments.push_back(std::to_string(app->pid()));
            ChildProcess holder(holderArguments, {}, {}, true);
            ASSERT_EQ(holder.readLine(std::chrono::seconds(20)), std::optional<std::string>("ready"));
            expectTonesAt(shared_->nodeName(), 0.0, 0.002);
            expectTonesAt("zephra.speakers.b", 0.5 * kSineRms, 0.01);
            holder.stop(SIGKILL);
        } else {
            const AudioObjectId other = waitForDevice("zephra.speakers.b");
            ASSERT_NE(other, 0u);
            std::vector<std::unique_ptr<LayerRoute>> routes;
            for (int i = 0; i < count; ++i) {
                routes.push_back(std::make_unique<LayerRoute>(*hardware_, processes_[static_cast<std::size_t>(i)],
                                                              "org.example.Ending" + std::to_string(i), other, 0.5f));
                ASSERT_EQ(routes.back()->start(), hardware_status::noError)
                    << "route " << i << ", failed at " << routes.back()->failedStep();
            }
            expectTonesAt(shared_->nodeName(), 0.0, 0.002);
            expectTonesAt("zephra.speakers.b", 0.5 * kSineRms, 0.01);
            for (auto& route : routes) route->stop();
        }
        expectTonesAt(shared_->nodeName(), kSineRms, 0.01);
        for (int i = 0; i < count; ++i) {
            EXPECT_FALSE(apps_[static_cast<std::size_t>(i)]->waitForExit(std::chrono::milliseconds(0)))
                << "player " << i << " died";
        }
        if (HasFailure()) {
            std::printf("links:\n%s\n", runCommand({"pw-link", "-l"}).value_or("?").c_str());
            for (const char* name : {"pw-cat", "paplay", "pw-play"}) {
                std::printf("%s: %s\n", name, describe(recorder.changes(name)).c_str());
            }
            return;
        }
    }
}

// The probes: players asking for different latencies on one output, routed in turn to another one.
// A native player may be left silent by PipeWire 0.3.65's converter as its route starts, also where no
// quantum change is recorded; after the kill each tap drives its players at the quantum of the output
// they played on when their route started, which the other output may not run at.
INSTANTIATE_TEST_SUITE_P(
    Endings, PipeWireRouteEndingTest,
    ::testing::Values(Ending{"OwnerKilledWithOneRoute", 1, true, {}}, Ending{"OwnerKilledWithThreeRoutes", 3, true, {}},
                      Ending{"OwnerKilledWithSixRoutes", 6, true, {}},
                      Ending{"SixRoutesToAnotherOutputStopped", 6, false, {}},
                      Ending{"OwnerKilledWithRoutesOfMixedLatencies", 3, true, {"1024", "", ""}, true},
                      Ending{
                          "OwnerKilledWithSixRoutesOfMixedLatencies", 6, true, {"1024", "", "", "256", "", ""}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The id of the node named `nodeName`, from the session's dump (0 when it is not there).
std::uint32_t nodeIdNamed(const std::string& nodeName) {
    const auto node = sessionNodeNamed(nodeName);
    return node ? node->id : 0;
}

std::optional<std::string> targetObjectOf(std::uint32_t node) {
    auto listing = runCommand({"pw-metadata", "-n", "default", std::to_string(node), "target.object"});
    if (!listing) return std::nullopt;
    const std::string marker = "key:'target.object' value:'";
    const std::size_t value = listing->find(marker);
    if (value == std::string::npos) return std::nullopt;
    const std::size_t end = listing->find("' type:", value);
    return listing->substr(value + marker.size(), end - value - marker.size());
}

// The janitor deletes exactly the entries that still hold what it was told, whatever bytes a value
// holds, and leaves an entry someone else changed since.
TEST_F(PipeWireFixture, MetadataJanitorTakesBackOnlyUnchangedEntries) {
    NullSink ours("zephra.test.janitor." + uniqueSuffix(), "Janitor Ours");
    NullSink changed("zephra.test.janitor." + uniqueSuffix(), "Janitor Changed");
    ASSERT_TRUE(ours.created());
    ASSERT_TRUE(changed.created());
    const std::uint32_t oursId = nodeIdNamed(ours.nodeName());
    const std::uint32_t changedId = nodeIdNamed(changed.nodeName());
    ASSERT_NE(oursId, 0u);
    ASSERT_NE(changedId, 0u);
    const std::string value = "Tap of org.example.Odd App * ?\n$(id) 'x'";
    for (const auto& [node, text] : {std::pair{oursId, value}, std::pair{changedId, std::string("elsewhere")}}) {
        ASSERT_TRUE(
            runCommand({"pw-metadata", "-n", "default", std::to_string(node), "target.object", text, "Spa:String"}));
    }
    ASSERT_TRUE(waitUntil([&] { return targetObjectOf(oursId) == value; }, std::chrono::seconds(5)));

    // A file read to its end stands in for the socket closing.
    const std::string records = folder_.path() + "/records";
    std::ofstream(records, std::ios::binary)
        << MetadataJanitorLedger::setRecord(oursId, value) << MetadataJanitorLedger::setRecord(changedId, "tap.b");
    ChildProcess janitor({ZEPHRA_METADATA_JANITOR}, records);
    EXPECT_EQ(janitor.waitForExit(std::chrono::seconds(10)), std::optional<int>(0));

    EXPECT_TRUE(waitUntil([&] { return !targetObjectOf(oursId).has_value(); }, std::chrono::seconds(5)));
    EXPECT_EQ(targetObjectOf(changedId), std::optional<std::string>("elsewhere"));
    static_cast<void>(runCommand({"pw-metadata", "-n", "default", "-d", std::to_string(changedId), "target.object"}));
}

// Whether a listing of links (pw-link -l) carries `port` into a node whose name starts with `prefix`;
// the name of the first such node.
std::optional<std::string> linkedInto(const std::string& listing, const std::string& port, const std::string& prefix) {
    const std::string lines = "\n" + listing;
    const std::size_t at = lines.find("\n" + port + "\n");
    if (at == std::string::npos) return std::nullopt;
    std::istringstream links(lines.substr(at + port.size() + 2));
    for (std::string line; std::getline(links, line) && line.rfind("  |", 0) == 0;) {
        const std::size_t target = line.find("|-> " + prefix);
        if (target != std::string::npos) return line.substr(target + 4, line.find(':', target) - target - 4);
    }
    return std::nullopt;
}

// A killed desk's taps, and its links of the applications into them, stay until the session
// manager has linked each application back to its output: the graph's record of events shows the
// application's link to its output before its tap goes.
TEST_F(PipeWireFixture, AKilledDesksApplicationsStayLinkedUntilTheSessionManagerTakesThemBack) {
    const std::string raw = folder_.path() + "/sine.raw";
    writeSineFile(raw, 0.25f, 440.0, 60.0);
    const std::string appName = "zephra.test.handback";
    ChildProcess app({"pw-cat", "--playback", "--format", "f32", "--rate", "48000", "--channels", "2", "-P",
                      "{ node.name = " + appName + " }", "-"},
                     raw);
    ASSERT_NE(waitForProcess(app.pid()), 0u);
    ChildProcess holder({ZEPHRA_ROUTE_HOLDER, "zephra.speakers.b", "0.5", std::to_string(app.pid())}, {}, {}, true);
    ASSERT_EQ(holder.readLine(std::chrono::seconds(20)), std::optional<std::string>("ready"));
    // Moved: in its tap, and no longer straight on its output.
    const std::string port = appName + ":output_FL";
    std::optional<std::string> tapName;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::string listing = runCommand({"pw-link", "-l"}).value_or("");
            tapName = linkedInto(listing, port, "com.sorvane.tap.");
            return tapName && !linkedInto(listing, port, "zephra.speakers.a");
        },
        kHangBound));
    const std::uint32_t appId = nodeIdNamed(appName);
    const std::uint32_t tapId = nodeIdNamed(*tapName);
    const std::uint32_t outputId = nodeIdNamed("zephra.speakers.a");
    ASSERT_NE(tapId, 0u);

    GraphEventLog log;
    ASSERT_TRUE(log.started());
    const auto eventIndex = [&](const std::function<bool(const GraphEventLog::Event&)>& matches) {
        const auto events = log.events();
        const auto found = std::find_if(events.begin(), events.end(), matches);
        return found == events.end() ? std::optional<std::size_t>()
                                     : std::optional<std::size_t>(found - events.begin());
    };
    const auto tapListed = [&](const auto& event) { return event.added && event.id == tapId; };
    ASSERT_TRUE(waitUntil([&] { return eventIndex(tapListed).has_value(); }, kHangBound));
    holder.stop(SIGKILL);

    const auto tapGone = [&](const auto& event) { return !event.added && event.id == tapId; };
    ASSERT_TRUE(waitUntil([&] { return eventIndex(tapGone).has_value(); }, kHangBound)) << "the tap stayed";
    const auto linkedBack = eventIndex(
        [&](const auto& event) { return event.added && event.outputNode == appId && event.inputNode == outputId; });
    ASSERT_TRUE(linkedBack) << "the application was never linked back to its output";
    EXPECT_LT(*linkedBack, *eventIndex(tapGone)) << "the tap went before its application was linked back";
    EXPECT_NEAR(toneLevelSettlingAt("zephra.speakers.a", 440.0, kSineRms, 0.01, folder_.path()), kSineRms, 0.01);
}

// The server may drop metadata events for the clients already bound while another client binds,
// and a layer's janitor binds as the layer starts: the layer returns once it has, so changes written
// right after a layer starts reach every client.
TEST_F(PipeWireFixture, ChangesWrittenRightAfterALayerStartsReachEveryClient) {
    const std::string key = "zephra.test.burst";
    ChildProcess watch({"stdbuf", "-oL", "pw-metadata", "-n", "default", "-m", "0"}, "", "", true);
    const auto nextValue = [&]() -> std::optional<std::string> {
        for (auto line = watch.readLine(kHangBound); line; line = watch.readLine(kHangBound)) {
            const std::string marker = "key:'" + key + "' value:'";
            const auto value = line->find(marker);
            if (value != std::string::npos)
                return line->substr(value + marker.size(),
                                    line->find('\'', value + marker.size()) - value - marker.size());
        }
        return std::nullopt;
    };
    // The watcher is bound once it reports what is written after it started.
    ASSERT_TRUE(writeDefaultMetadataInTurn(key, {"0"}));
    ASSERT_EQ(nextValue(), std::optional<std::string>("0"));

    for (int round = 1; round <= 5; ++round) {
        PipeWireAudioHardware layer;
        // Written from the moment the layer is there for longer than its janitor takes to start, by
        // one writer bound once: a writer's own bind would drop what came before it.
        std::vector<std::string> values;
        for (int i = 0; i < 40; ++i) values.push_back(std::to_string(round * 100 + i));
        ASSERT_TRUE(writeDefaultMetadataInTurn(key, values, std::chrono::milliseconds(2)));
        // Up to the last value: a value dropped on the way leaves a gap.
        std::vector<std::string> seen;
        do {
            const auto value = nextValue();
            ASSERT_TRUE(value) << "round " << round << ": the watcher saw " << seen.size() << " of " << values.size();
            seen.push_back(*value);
        } while (seen.back() != values.back());
        std::string missing;
        for (const auto& value : values) {
            if (std::find(seen.begin(), seen.end(), value) == seen.end()) missing += " " + value;
        }
        EXPECT_EQ(missing, "") << "round " << round << ": dropped";
    }
    static_cast<void>(runCommand({"pw-metadata", "-n", "default", "-d", "0", key}));
}

}  // namespace
}  // namespace sorvane::testing_tools
