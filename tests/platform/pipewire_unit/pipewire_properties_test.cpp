// SPDX-License-Identifier: GPL-3.0-or-later
// Property look-ups: an empty value is no value, and numbers are whole decimal integers only.
#include "platform/pipewire/pipewire_properties.h"

#include <gtest/gtest.h>

namespace sorvane::pipewire_properties {
namespace {

TEST(PipeWirePropertiesTest, EmptyValuesAreAbsentAndNumbersAreWholeIntegers) {
    const Properties props{{"application.name", "Player"}, {"application.id", ""}, {"pid", "4242"}};
    EXPECT_EQ(lookup(props, "application.name"), std::optional<std::string>("Player"));
    EXPECT_EQ(lookup(props, "application.id"), std::nullopt);
    EXPECT_EQ(lookup(props, "missing"), std::nullopt);
    EXPECT_EQ(parseInteger(lookup(props, "pid")), std::optional<std::int64_t>(4242));

    struct Case {
        std::optional<std::string> text;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"-7", -7},
        {"+12", 12},
        {"12 ", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.expected) << c.text.value_or("(none)");
}

TEST(PipeWirePropertiesTest, ClientPidIsTheApplicationsEvenBehindThePulseServer) {
    // A native client: the pid the server saw connect, else the one it reports.
    EXPECT_EQ(clientPid({{"pipewire.sec.pid", "4242"}, {"application.process.id", "7"}}), 4242);
    EXPECT_EQ(clientPid({{"application.process.id", "7"}}), 7);
    // Clients of the PulseAudio compatibility server all carry its pid; only their own counts.
    EXPECT_EQ(
        clientPid({{"client.api", "pipewire-pulse"}, {"pipewire.sec.pid", "100"}, {"application.process.id", "7"}}), 7);
    EXPECT_EQ(clientPid({{"client.api", "pipewire-pulse"}, {"pipewire.sec.pid", "100"}}), std::nullopt);
    // Only positive 32-bit numbers.
    EXPECT_EQ(clientPid({{"pipewire.sec.pid", "0"}}), std::nullopt);
    EXPECT_EQ(clientPid({{"pipewire.sec.pid", "-3"}}), std::nullopt);
    EXPECT_EQ(clientPid({{"pipewire.sec.pid", "2147483648"}}), std::nullopt);
    EXPECT_EQ(clientPid({{"pipewire.sec.pid", ""}, {"application.process.id", "9"}}), 9);
    EXPECT_EQ(clientPid({}), std::nullopt);
}

TEST(PipeWirePropertiesTest, OnlyThePulseServersPlaceholderSinkIsNoOutputDevice) {
    struct Case {
        Properties sink;
        bool output;
    };
    const Case cases[] = {
        {{{"node.name", "auto_null"}, {"factory.name", "support.null-audio-sink"}}, false},
        // As the registry announces it, before the node's own properties name its factory.
        {{{"node.name", "auto_null"}, {"media.class", "Audio/Sink"}}, false},
        // A sound card's output, a user's own null sink, and a sink that only shares the name.
        {{{"node.name", "alsa_output.pci-0000_00_1f.3.analog-stereo"}, {"factory.name", "api.alsa.pcm.sink"}}, true},
        {{{"node.name", "my_null"}, {"factory.name", "support.null-audio-sink"}}, true},
        {{{"node.name", "auto_null"}, {"factory.name", "api.alsa.pcm.sink"}}, true},
        {{}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isOutputDevice(c.sink), c.output) << lookup(c.sink, "node.name").value_or("(none)");
    }
}

}  // namespace
}  // namespace sorvane::pipewire_properties
