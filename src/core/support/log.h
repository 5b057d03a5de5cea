// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place diagnostic lines go: standard error by default, or the sink a test or the
// application installs. Real-time code never calls it (it formats, allocates and locks).
#include <functional>
#include <string>
#include <string_view>

namespace sorvane::support::log {

enum class Level {
    info,
    warning,
    error
};

// Receives every line with its level and category ("io-buffer", "song-memory", ...).
using Sink = std::function<void(Level level, std::string_view category, std::string_view message)>;

void write(Level level, std::string_view category, std::string_view message);
inline void info(std::string_view category, std::string_view message) {
    write(Level::info, category, message);
}
inline void warning(std::string_view category, std::string_view message) {
    write(Level::warning, category, message);
}
inline void error(std::string_view category, std::string_view message) {
    write(Level::error, category, message);
}

// Sends every line to `sink` while it lives; the sink in force before comes back afterwards.
class ScopedSink final {
public:
    explicit ScopedSink(Sink sink);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Sink previous_;
};

}  // namespace sorvane::support::log
