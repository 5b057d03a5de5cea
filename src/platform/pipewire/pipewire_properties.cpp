// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_properties.h"

#include <pipewire/keys.h>
#include <spa/utils/json.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sorvane::pipewire_properties {

// Turns PipeWire's textual properties and metadata values into names, numbers and decisions, with
// none standing for whatever can't be read. The property readers go through lookup, and its
// optional result feeds straight into parseInteger, so an absent key needs no check in between. No
// state is kept between calls.
std::optional<std::string> lookup(const Properties& props, const char* key) {
    auto it = props.find(key);
    if (it == props.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

std::optional<std::int64_t> parseInteger(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll reports overflow through errno but doesn't clear it on success, so a stale error
    // would reject a good number.
    errno = 0;
    long long value = std::strtoll(text->c_str(), &end, 10);
    // Text without digits leaves end at the start, and trailing text leaves it short of the
    // terminator: "42x" stops at the x and gives none.
    if (errno != 0 || end == text->c_str() || *end != '\0') return std::nullopt;
    return value;
}

std::optional<std::int32_t> clientPid(const Properties& client) {
    constexpr const char* kPulseClientApi = "pipewire-pulse";
    const bool viaPulseServer = lookup(client, PW_KEY_CLIENT_API) == std::optional<std::string>(kPulseClientApi);
    auto pid = parseInteger(lookup(client, viaPulseServer ? PW_KEY_APP_PROCESS_ID : PW_KEY_SEC_PID));
    if (!pid && !viaPulseServer) pid = parseInteger(lookup(client, PW_KEY_APP_PROCESS_ID));
    // Checked while still 64 bits wide, because the cast below could turn 4294967297 into pid 1.
    if (!pid || *pid <= 0 || *pid > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*pid);
}

std::optional<std::string> jsonName(const std::string& text) {
    spa_json root;
    spa_json object;
    spa_json_init(&root, text.c_str(), text.size());
    if (spa_json_enter_object(&root, &object) <= 0) return std::nullopt;
    char key[256];
    while (spa_json_get_string(&object, key, sizeof(key)) > 0) {
        if (std::strcmp(key, "name") == 0) {
            // Sized from the whole text, so the name's length isn't bound by the fixed key buffer.
            std::vector<char> value(text.size() + 1);
            if (spa_json_get_string(&object, value.data(), static_cast<int>(value.size())) > 0) {
                return std::string(value.data());
            }
            return std::nullopt;
        }
        // Steps over an unwanted key's value so the next read lands on a key: in
        // {"id":4,"name":"x"} the 4 is skipped, then name is found.
        const char* skipped = nullptr;
        if (spa_json_next(&object, &skipped) <= 0) break;
    }
    return std::nullopt;
}

bool isOutputDevice(const Properties& sink) {
    // The name and factory module-always-sink gives its sink. The registry announces a node without
    // its factory, which only the node's full properties name: until they are in, the name decides.
    if (lookup(sink, "node.name") != "auto_null") return true;
    const auto factory = lookup(sink, "factory.name");
    // While the factory is unknown, a sink with the placeholder's name is not an output; a
    // different factory makes it one.
    return factory && factory != "support.null-audio-sink";
}

}  // namespace sorvane::pipewire_properties
