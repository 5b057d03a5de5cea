// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the decoders of what the desk reads from disk and the network: the
// settings document (value by value, and through the store and back), the engagement record, the
// analytics queue, the update feed and the lyrics replies. Nothing may crash; the value-by-value
// reader must agree with the strict parser on every document that parser accepts; whatever decodes
// must encode and decode again to the same bytes; a settings file read and saved keeps every value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/engagement/analytics_queue.h"
#include "core/engagement/retention_state_v1.h"
#include "core/lyrics/lyrics_service_protocol.h"
#include "core/support/lenient_json.h"
#include "core/support/log.h"
#include "core/support/unicode_text.h"
#include "core/support/user_defaults.h"
#include "core/updates/update_feed.h"

namespace {

namespace fs = std::filesystem;
using sorvane::support::LenientJson;

void require(bool condition) {
    if (!condition) std::abort();
}

// On a document the strict parser accepts, the value-by-value reader finds the same values.
void checkLenientAgreesWithStrict(std::string_view text) {
    const nlohmann::json strict = nlohmann::json::parse(text, nullptr, false);
    if (const auto members = LenientJson::objectMembers(text)) {
        nlohmann::json rebuilt = nlohmann::json::object();
        for (const auto& member : members->parts) {
            const auto value = LenientJson::parse(member.text);
            if (member.key && value) rebuilt[*member.key] = *value;
        }
        if (strict.is_object()) require(members->wellFormed && rebuilt == strict);
    } else {
        require(!strict.is_object());
    }
    if (const auto elements = LenientJson::arrayElements(text)) {
        if (!strict.is_array()) return;
        require(elements->wellFormed && elements->parts.size() == strict.size());
        for (std::size_t i = 0; i < strict.size(); ++i) require(LenientJson::parse(elements->parts[i]) == strict[i]);
    } else {
        require(!strict.is_array());
    }
}

// A settings file: whatever the store reads survives a save and a second read unchanged.
void checkSettingsRoundTrip(std::string_view bytes) {
    static const fs::path folder = [] {
        // In memory where the system has such a folder: every save flushes to disk.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "stored-bytes-fuzz-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    // The store reports every damaged file; the fuzzer's output stays readable without it.
    const sorvane::support::log::ScopedSink quiet([](auto, std::string_view, std::string_view) {});
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const fs::path file = folder / "defaults.json";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    sorvane::support::UserDefaults first(file);
    first.set("fuzz.saved", true);
    if (!first.keepsChanges()) return;
    sorvane::support::UserDefaults second(file);
    require(second.keys() == first.keys());
    for (const std::string& key : first.keys()) require(second.value(key) == first.value(key));
}

void checkEngagementRecord(const std::string& bytes) {
    const auto decoded = sorvane::RetentionStateV1::decode(bytes);
    if (!decoded.state) return;
    const std::string encoded = decoded.state->encode();
    const auto again = sorvane::RetentionStateV1::decode(encoded);
    require(again.state.has_value() && again.state->encode() == encoded);
}

void checkAnalyticsQueue(const std::string& bytes) {
    const auto decoded = sorvane::AnalyticsQueue::decode(bytes);
    const std::string encoded = sorvane::AnalyticsQueue::encode(decoded.events);
    const auto again = sorvane::AnalyticsQueue::decode(encoded);
    require(!again.damaged && sorvane::AnalyticsQueue::encode(again.events) == encoded);
}

void checkNetworkReplies(std::string_view bytes) {
    if (const auto feed = sorvane::UpdateFeed::decode(bytes)) {
        const auto lines =
            sorvane::UpdateFeed::recentHighlights(feed->history, "1.0", sorvane::UpdateFeed::highlightCap);
        require(lines.size() <= sorvane::UpdateFeed::highlightCap);
    }
    if (const auto lyrics = sorvane::LyricsServiceProtocol::parseExactMatchReply(bytes)) {
        require(sorvane::support::isValidUtf8(*lyrics));
    }
    const std::optional<double> duration = bytes.empty() ? std::nullopt : std::optional<double>(bytes[0]);
    if (const auto lyrics = sorvane::LyricsServiceProtocol::pickSearchResult(bytes, duration)) {
        require(sorvane::support::isValidUtf8(*lyrics));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkLenientAgreesWithStrict(bytes);
    // Through a file only for what reads as an object with members: the rest costs no disk time.
    if (const auto members = LenientJson::objectMembers(bytes); members && !members->parts.empty()) {
        checkSettingsRoundTrip(bytes);
    }
    checkEngagementRecord(bytes);
    checkAnalyticsQueue(bytes);
    checkNetworkReplies(bytes);
    return 0;
}
