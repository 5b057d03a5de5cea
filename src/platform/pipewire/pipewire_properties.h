// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading PipeWire object properties. One rule everywhere: a key whose value is empty counts as
// absent (clients leave keys empty rather than remove them).
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sorvane::pipewire_properties {

using Properties = std::map<std::string, std::string>;

// The value of `key`; none when the key is missing or its value is empty.
std::optional<std::string> lookup(const Properties& props, const char* key);

// A whole decimal integer (optional sign, nothing else); none for anything else or out of range.
std::optional<std::int64_t> parseInteger(const std::optional<std::string>& text);

// The pid of the application behind a client (its properties): pipewire.sec.pid, the one the
// server saw connect, else application.process.id; for clients of the PulseAudio compatibility
// server (client.api "pipewire-pulse"), which all carry that server's pid, application.process.id
// only. None when missing or not a positive 32-bit number.
std::optional<std::int32_t> clientPid(const Properties& client);

// The "default" metadata's keys for the output the session manager chose and the one the user chose;
// their values name a node as {"name":"alsa_output.pci"}.
inline constexpr const char* kDefaultSinkKey = "default.audio.sink";
inline constexpr const char* kConfiguredSinkKey = "default.configured.audio.sink";

// Whether an Audio/Sink node with these properties is an output device: every sink but the
// placeholder the PulseAudio compatibility server keeps while no other sink exists ("Dummy
// Output"), which plays nowhere and goes as soon as an output comes.
bool isOutputDevice(const Properties& sink);

// The "name" member of a JSON object such as {"name":"alsa_output.pci"}, as the "default" metadata
// names nodes; none when the text holds no such member.
std::optional<std::string> jsonName(const std::string& text);

}  // namespace sorvane::pipewire_properties
