// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace sorvane::support::log {
namespace {

// Sends diagnostic lines to one process-wide sink: write calls the current sink under a mutex, and
// ScopedSink swaps that sink under the same mutex, holding the earlier one until its destructor
// puts it back.
const char* levelName(Level level) {
    switch (level) {
        case Level::info:
            return "info";
        case Level::warning:
            return "warning";
        case Level::error:
            return "error";
    }
    return "info";
}

void writeToStandardError(Level level, std::string_view category, std::string_view message) {
    // The views need not end in a NUL byte, so each length is passed as the precision.
    std::fprintf(stderr, "zephra %s [%.*s] %.*s\n", levelName(level), static_cast<int>(category.size()),
                 category.data(), static_cast<int>(message.size()), message.data());
}

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Sink& currentSink() {
    static Sink sink = writeToStandardError;
    return sink;
}

}  // namespace

void write(Level level, std::string_view category, std::string_view message) {
    std::lock_guard lock(sinkMutex());
    // The sink runs with the mutex held, so it must not log or create a ScopedSink itself. An
    // empty sink drops the line.
    if (currentSink()) currentSink()(level, category, message);
}

ScopedSink::ScopedSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    previous_ = std::exchange(currentSink(), std::move(sink));
}

ScopedSink::~ScopedSink() {
    std::lock_guard lock(sinkMutex());
    // Nested scopes must end in reverse order, or an older sink replaces a newer one.
    currentSink() = std::move(previous_);
}

}  // namespace sorvane::support::log
