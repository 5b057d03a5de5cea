// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/io_buffer_policy.h"

#include <cmath>
#include <cstdio>

#include "core/audio/process_category.h"
#include "core/support/log.h"

namespace sorvane {

namespace {

// The format has to take three unsigned values, in this order. A longer line is cut to 159
// characters.
void logInfo(const char* format, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    char line[160];
    std::snprintf(line, sizeof line, format, a, b, c);
    support::log::info("io-buffer", line);
}

}  // namespace

const std::vector<std::string>& IOBufferPolicy::browserPrefixes() {
    // Matched as case-sensitive beginnings, so a short entry reaches far: "opera" also covers an
    // identifier such as "opera-beta".
    static const std::vector<std::string> prefixes = {
        "com.apple.Safari",
        "com.google.Chrome",
        "org.mozilla.firefox",
        "com.microsoft.edgemac",
        "company.thebrowser.Browser",
        "com.brave.Browser",
        "com.operasoftware.Opera",
        "com.vivaldi.Vivaldi",
        "firefox",
        "org.chromium.Chromium",
        "chromium",
        "google-chrome",
        "com.microsoft.Edge",
        "microsoft-edge",
        "brave-browser",
        "com.opera.Opera",
        "opera",
        "vivaldi",
        "org.gnome.Epiphany",
        "epiphany",
        "io.gitlab.librewolf-community",
        "librewolf",
    };
    return prefixes;
}

// The first rule that matches decides, so the order matters: a music web app not classed as video
// gets 2048 even if its identifier begins with a browser's prefix, because the web app test
// returns before the prefix loop.
std::uint32_t IOBufferPolicy::preferredFrames(const std::optional<std::string>& bundleID,
                                              const std::optional<std::string>& displayName) {
    if (!bundleID || bundleID->empty()) return musicFrames;
    const std::string& id = *bundleID;
    if (ProcessCategory::isVideo(id)) return lowLatencyFrames;
    if (auto kind = ProcessCategory::classifyWebApp(id, displayName))
        return *kind == ProcessCategory::WebAppKind::music ? musicFrames : lowLatencyFrames;
    for (const auto& prefix : browserPrefixes())
        if (id.rfind(prefix, 0) == 0) return lowLatencyFrames;
    return musicFrames;
}

// Rounds the range inwards to whole frames before fitting: 100.2 to 1000.9 becomes 101 to 1000, so
// a request of 2048 gives 1000 and one of 64 gives 101.
std::uint32_t IOBufferPolicy::clamp(std::uint32_t frames, double minimum, double maximum) {
    double lo = std::ceil(minimum);
    if (!(lo >= 1)) lo = 1;  // also a NaN minimum
    double hi = std::floor(maximum);
    if (!(hi <= maxSupportedFrames)) hi = maxSupportedFrames;  // also a NaN maximum
    if (hi < 1) hi = 1;
    // Both bounds lie between 1 and 4096 here, so the casts are in range. A range of 5000 to 8000
    // fails this test, as its top is cut to 4096, and a request of 2048 then passes through
    // unchanged.
    if (hi >= lo) {
        auto low = static_cast<std::uint32_t>(lo);
        auto high = static_cast<std::uint32_t>(hi);
        return frames < low ? low : (frames > high ? high : frames);
    }
    // No whole size at or below the cap lies in the range (also an infinite or huge minimum).
    return frames < maxSupportedFrames ? frames : maxSupportedFrames;
}

std::optional<std::uint32_t> IOBufferPolicy::apply(AudioHardware& hardware, std::uint32_t frames,
                                                   AudioObjectId deviceID) {
    if (deviceID == kAudioObjectUnknown) return std::nullopt;
    const std::uint32_t asked = frames;
    auto range = hardware.bufferFrameSizeRange(deviceID);
    // A reversed range, one with a NaN bound or one that could not be read is ignored, and the
    // request goes to the device unclamped.
    if (range.ok() && range.value->maximum > 0 && range.value->minimum <= range.value->maximum)
        frames = clamp(frames, range.value->minimum, range.value->maximum);
    if (hardware.setBufferFrameSize(deviceID, frames) != hardware_status::noError) return std::nullopt;
    // The device may settle on a size other than the one set, so the value read back is what the
    // caller gets.
    auto granted = hardware.bufferFrameSize(deviceID);
    if (granted.ok()) {
        logInfo("IO buffer: asked %u, granted %u frames (device %u)", asked, *granted.value, deviceID);
        return *granted.value;
    }
    // The set succeeded, so the size that was sent is returned in place of the unreadable one.
    logInfo("IO buffer: asked %u, set %u, read-back failed (device %u)", asked, frames, deviceID);
    return frames;
}

}  // namespace sorvane
