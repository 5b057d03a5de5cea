// A route owner killed with several live routes of applications speaking either protocol: every
// application is back on its own output at full level, whatever held it in its tap.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "pipewire_fixture.h"
#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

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
        apps.push_back(playerInTurn(i, raw_, wave_, sinks.back()->nodeName(), "org.example.Crash"));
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

// The id of the node named `nodeName`, from the session's dump (0 when it is not there).
std::uint32_t nodeIdNamed(const std::string& nodeName) {
    auto dump = runCommand({"pw-dump"});
    if (!dump) return 0;
    const std::size_t name = dump->find("\"node.name\": \"" + nodeName + "\"");
    const std::size_t id = name == std::string::npos ? name : dump->rfind("\"id\": ", name);
    return id == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(dump->substr(id + 6)));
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

}  // namespace
}  // namespace sorvane::testing_tools
