// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/process_discovery_service.h"

namespace sorvane {

namespace {

// Notifications are handed over where they arrive; the listener itself only posts to the main thread.
void deliverInline(std::function<void()> task) {
    task();
}

}  // namespace

// Only builds the listener; nothing is registered with the hardware until start().
ProcessDiscoveryService::ProcessDiscoveryService(AudioHardware& hardware, support::MainExecutor onMain,
                                                 support::DelayedMainExecutor onMainAfter,
                                                 support::MonotonicClock uptime,
                                                 RunningApplicationLookup runningApplication, RunningWebApps webApps)
    : hardware_(hardware),
      onMain_(std::move(onMain)),
      onMainAfter_(std::move(onMainAfter)),
      uptime_(std::move(uptime)),
      runningApplication_(std::move(runningApplication)),
      webApps_(std::move(webApps)),
      lifetime_(*this) {
    auto refreshSoon = lifetime_.guard([](ProcessDiscoveryService& service) { service.scheduleCoalescedRefresh(); });
    // The listener holds its own copies of the executor and the guarded call, so it reads no
    // member of the service on the notifying thread. The one object serves both properties, and
    // the same pointer is used to remove it.
    listenerBlock_ = std::make_shared<const PropertyListener>(
        [post = onMain_, refreshSoon](AudioObjectId, HardwareProperty) { post(refreshSoon); });
}

ProcessDiscoveryService::~ProcessDiscoveryService() {
    // Ended before anything else, because a posted or delayed refresh may still be waiting when
    // the service goes away.
    lifetime_.end();
    if (listenerInstalled_) {
        (void)hardware_.removePropertyListener(kAudioSystemObject, HardwareProperty::processObjectList, listenerBlock_);
    }
    for (const AudioObjectId object : runningOutputListeners_) {
        (void)hardware_.removePropertyListener(object, HardwareProperty::processIsRunningOutput, listenerBlock_);
    }
}

void ProcessDiscoveryService::start() {
    // A second start() does not register twice. If registration fails the flag stays false, so a
    // later start() tries again, and the refresh below runs either way.
    if (!listenerInstalled_) {
        listenerInstalled_ = hardware_.addPropertyListener(kAudioSystemObject, HardwareProperty::processObjectList,
                                                           deliverInline, listenerBlock_) == hardware_status::noError;
    }
    refresh();
}

void ProcessDiscoveryService::scheduleCoalescedRefresh() {
    // The waiting refresh will read the state current at that time, so further notifications until
    // then add nothing.
    if (pendingRefresh_) return;
    // With the last refresh at 10.0 s, a notification at 10.1 leaves 0.2 s to wait; one at 10.5
    // gives -0.2 and refreshes at once.
    const double delay = lastRefreshUptime_ - uptime_() + kCoalescingInterval;
    if (!(delay > 0)) {
        refresh();
        return;
    }
    pendingRefresh_ = true;
    onMainAfter_(delay, lifetime_.guard([](ProcessDiscoveryService& service) {
        // Cleared before the refresh so that a notification handled during it can schedule the
        // next one.
        service.pendingRefresh_ = false;
        service.refresh();
    }));
}

void ProcessDiscoveryService::refresh() {
    // Stamped before the read, so failed reads and direct calls count towards the spacing too.
    lastRefreshUptime_ = uptime_();
    const auto list = hardware_.processObjectList();
    // A failed read says nothing about the processes: keep the last list (and every route that
    // depends on it) until the next notification or poll reads it again.
    if (list.status != hardware_status::noError) return;
    const std::vector<AudioObjectId> objects = list.value.value_or(std::vector<AudioObjectId>{});
    // Listeners go in before the output states are read; a change after the read then triggers a
    // notification instead of being missed.
    syncRunningOutputListeners(objects);
    std::vector<Entry> fresh;
    fresh.reserve(objects.size());
    for (const AudioObjectId object : objects) {
        if (auto entry = describe(object)) fresh.push_back(std::move(*entry));
    }
    // Compares every field and the order, so a new name or output state alone counts as a change.
    if (fresh == entries_) return;
    // Replaced before the callback, which can then read the new list through entries().
    entries_ = std::move(fresh);
    if (onChange) onChange();
}

void ProcessDiscoveryService::syncRunningOutputListeners(const std::vector<AudioObjectId>& objects) {
    // The set drops duplicate ids, so an object is registered at most once.
    const std::set<AudioObjectId> current(objects.begin(), objects.end());
    for (auto it = runningOutputListeners_.begin(); it != runningOutputListeners_.end();) {
        if (current.count(*it)) {
            ++it;
            continue;
        }
        (void)hardware_.removePropertyListener(*it, HardwareProperty::processIsRunningOutput, listenerBlock_);
        // erase returns the next element; the old iterator is no longer valid.
        it = runningOutputListeners_.erase(it);
    }
    for (const AudioObjectId object : current) {
        if (runningOutputListeners_.count(object)) continue;
        if (hardware_.addPropertyListener(object, HardwareProperty::processIsRunningOutput, deliverInline,
                                          listenerBlock_) == hardware_status::noError) {
            // Only successful registrations are recorded: the destructor removes just those, and
            // the next refresh retries the others.
            runningOutputListeners_.insert(object);
        }
    }
}

// Only the pid is required. A failed bundle read leaves the identifier empty, and a failed state
// read counts as not running output.
std::optional<ProcessDiscoveryService::Entry> ProcessDiscoveryService::describe(AudioObjectId object) {
    const auto pid = hardware_.processPID(object);
    if (!pid.ok()) return std::nullopt;
    const auto bundle = hardware_.processBundleID(object);
    const std::string halBundleID = bundle.ok() ? *bundle.value : std::string();
    const auto running = hardware_.processIsRunningOutput(object);
    Entry entry{object, *pid.value, halBundleID, displayNameFor(object, *pid.value, halBundleID),
                running.ok() && *running.value};
    // Needs the display name worked out above. A match replaces name and bundle identifier, while
    // object id and pid stay those of the real process.
    if (const auto webApp = webApps_.safariWebAppIdentity(halBundleID, entry.displayName)) {
        entry.displayName = webApp->site;
        entry.bundleID = webApp->wrapperBundleID;
    }
    return entry;
}

// A name the hardware knows for the process (its desktop entry's, or the one it gives itself)
// comes before its bundle identifier; the pid only when there is neither.
std::string ProcessDiscoveryService::displayNameFor(AudioObjectId object, std::int32_t pid,
                                                    const std::string& halBundleID) const {
    // Calling an empty std::function would throw, hence the test.
    const auto app = runningApplication_ ? runningApplication_(pid) : std::nullopt;
    // Once an application is found, the hardware's own name for the object is not consulted.
    if (app) {
        if (app->localizedName) return *app->localizedName;
        if (app->bundleID) return *app->bundleID;
        return halBundleID;
    }
    if (auto name = hardware_.objectName(object); name.ok() && !name.value->empty()) return *name.value;
    return halBundleID.empty() ? "PID " + std::to_string(pid) : halBundleID;
}

}  // namespace sorvane
