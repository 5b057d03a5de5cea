// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/monitor_crash_recovery.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/support/app_paths.h"
#include "core/support/atomic_file.h"
#include "core/support/json_helpers.h"

namespace sorvane {
namespace {

// A stored count within 0…int max, else nothing.
std::optional<int> storedCount(const nlohmann::json& state, const char* key) {
    // Text that failed to parse arrives as a discarded value, which is not an object, so it gives
    // nothing here too.
    const nlohmann::json* value = state.is_object() ? support::presentKey(state, key) : nullptr;
    if (!value || !value->is_number_integer()) return std::nullopt;
    // Reading 64 bits lets the range check come before the narrowing: 2147483648 is refused
    // instead of wrapping to a negative count.
    const std::int64_t number = value->get<std::int64_t>();
    if (number < 0 || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

MonitorCrashRecovery::MonitorCrashRecovery(std::optional<std::filesystem::path> directory)
    : directory_(directory ? std::move(directory) : support::AppPaths::dataFolder()) {
    // Both path methods hold a value exactly when directory_ does, so this check covers the two
    // dereferences.
    if (directory_) {
        support::AtomicFile::removeLeftoverTemporaries(*markerPath());
        support::AtomicFile::removeLeftoverTemporaries(*statePath());
    }
    loadState();
}

std::string MonitorCrashRecovery::currentMonitorName() const {
    if (generation_ == 0) return baseMonitorName;
    return std::string(baseMonitorName) + ".g" + std::to_string(generation_);
}

std::optional<std::filesystem::path> MonitorCrashRecovery::markerPath() const {
    if (!directory_) return std::nullopt;
    return *directory_ / markerFileName;
}

std::optional<std::filesystem::path> MonitorCrashRecovery::statePath() const {
    if (!directory_) return std::nullopt;
    return *directory_ / stateFileName;
}

void MonitorCrashRecovery::loadState() {
    const auto path = statePath();
    if (!path) return;
    const std::optional<std::string> text = support::AtomicFile::read(*path);
    if (!text) return;
    const nlohmann::json state = nlohmann::json::parse(*text, nullptr, false);
    const std::optional<int> generation = storedCount(state, "generation");
    const std::optional<int> failureCount = storedCount(state, "failureCount");
    // The counts are taken together or not at all, so one bad field leaves both at 0.
    if (!generation || !failureCount) return;
    generation_ = *generation;
    failureCount_ = *failureCount;
}

void MonitorCrashRecovery::recoverFromPriorCrashIfNeeded() {
    const auto marker = markerPath();
    std::error_code error;
    // A failed existence check counts as no marker.
    if (!marker || !std::filesystem::exists(*marker, error)) return;
    // Both counters stop at the int maximum, since a signed overflow is undefined. From generation
    // 2 with 2 failures, this step gives generation 3 and 3 failures, which is quarantine.
    if (generation_ < std::numeric_limits<int>::max()) ++generation_;
    if (failureCount_ < std::numeric_limits<int>::max()) ++failureCount_;
    // The state is saved before the marker goes. If the process ends in between, the same crash is
    // counted twice rather than lost.
    persistState();
    removeMarker();
}

// Call recoverFromPriorCrashIfNeeded first: it cannot tell this new marker from one left by a
// crash, and would count the running attempt as a failure.
void MonitorCrashRecovery::markAttemptBegan() {
    if (!directory_) return;
    support::AtomicFile::createFolders(*directory_);
    support::AtomicFile::write(*markerPath(), "1");
}

void MonitorCrashRecovery::markAttemptSucceeded() {
    // With the marker removed first, a process that ends before the state is saved keeps its old
    // failure count but gains no new one.
    removeMarker();
    liftQuarantine();
}

void MonitorCrashRecovery::liftQuarantine() {
    if (failureCount_ == 0) return;
    failureCount_ = 0;
    persistState();
}

void MonitorCrashRecovery::persistState() const {
    if (!directory_) return;
    support::AtomicFile::createFolders(*directory_);
    const nlohmann::ordered_json state = {{"generation", generation_}, {"failureCount", failureCount_}};
    support::AtomicFile::write(*statePath(), state.dump());
}

void MonitorCrashRecovery::removeMarker() const {
    const auto marker = markerPath();
    if (!marker) return;
    std::error_code ignored;
    // The error code overload does not throw when the removal fails. A marker that stays behind is
    // counted at the next recovery.
    std::filesystem::remove(*marker, ignored);
}

}  // namespace sorvane
