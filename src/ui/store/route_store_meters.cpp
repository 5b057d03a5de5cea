// SPDX-License-Identifier: GPL-3.0-or-later
// The meter timer and its tick: smoothed meters, glides, the capture watchdog, the listening report,
// forced restarts of stalled captures and the AI Tune step.
#include <QString>

#include <cmath>

#include "core/store/meter_timing.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"
#include "ui/store/route_store_texts.h"

namespace sorvane {

namespace texts = route_store_texts;

namespace {

// Runs one timer for as long as any engine is live and does the periodic work in its tick. Each
// tick measures the real time since the last one, then for each live route with a chain reads the
// levels, moves the glides and asks the capture watchdog whether audio still flows. Results from
// all routes are gathered first; the listening report, the restarts and the AI Tune step follow.
// At its end the tick picks its own next interval, as the tick may have changed what the rate
// depends on.
constexpr double signalThreshold = 0.0001;
constexpr double aiStepSeconds = 0.5;

// Matches anywhere in the name and in any letter case, so "USB Headphones" counts through
// "headphone".
bool looksLikeHeadphones(const std::string& name) {
    const QString lowered = QString::fromStdString(name).toLower();
    for (const char* word : {"headphone", "airpods", "earbuds", "buds", "iem"})
        if (lowered.contains(QLatin1String(word))) return true;
    return false;
}

}  // namespace

double RouteStore::desiredMeterInterval() const {
    meter_timing::Situation situation;
    situation.glidePending = glidePending();
    situation.windowVisible = isUIVisible_;
    situation.lowPowerMode = isLowPowerMode_;
    // Only live routes are asked; AI Tune on an idle route does not affect the tick rate.
    situation.liveRouteHasAITune = std::any_of(liveEngines_.begin(), liveEngines_.end(), [this](const auto& id) {
        const AppRoute* record = findRoute(id);
        return record && record->aiTuneScope.has_value();
    });
    return meter_timing::desiredInterval(situation);
}

void RouteStore::updateMeterPolling() {
    if (!liveEngines_.empty()) {
        retimeMeterTimerIfNeeded();
        return;
    }
    meterTimer_.reset();
    meterTimerInterval_ = 0;
    // Forgetting the last tick keeps the idle gap from being counted as one long step when
    // playback starts again.
    lastMeterTickUptime_.reset();
    meters_.rest();
}

void RouteStore::retimeMeterTimerIfNeeded() {
    if (liveEngines_.empty()) return;
    const double wanted = desiredMeterInterval();
    // Keeps a running timer whose interval still fits; replacing it on each call would restart its
    // countdown and could delay ticks.
    if (!meter_timing::needsNewTimer(meterTimer_ != nullptr, meterTimerInterval_, wanted)) return;
    meterTimer_ = std::make_unique<QTimer>();
    // Coarse timers may fire a little early or late, so the system can coalesce wake-ups.
    meterTimer_->setTimerType(Qt::CoarseTimer);
    // Intervals are kept in seconds and the timer takes whole milliseconds: 0.0333 becomes 33.
    meterTimer_->setInterval(static_cast<int>(std::lround(wanted * 1000)));
    connect(meterTimer_.get(), &QTimer::timeout, this, &RouteStore::meterTickBody);
    meterTimer_->start();
    meterTimerInterval_ = wanted;
}

void RouteStore::meterTickBody() {
    if (liveEngines_.empty()) return;
    PlaybackIdleScope scope(*this);
    const support::Date now = env_.now();
    const double uptime = env_.uptime();
    const double step = meter_timing::tickStep(lastMeterTickUptime_, uptime, meterTimerInterval_);
    lastMeterTickUptime_ = uptime;
    ++meterUITick_;
    // Taken before the routes are stepped, to detect below that the last glide ended in this very
    // tick.
    const bool glideWasPending = glidePending();
    const double decay = meter_timing::meterDecay(step);
    bool appSignal = false;
    bool playerSignal = false;
    std::vector<support::Uuid> recoveries;
    const std::set<support::Uuid> live = liveEngines_;
    for (const support::Uuid& id : live) {
        const auto chain = dspChain(id);
        if (chain) meterRoute(id, *chain, decay, step, appSignal, playerSignal, recoveries);
    }
    if (headphonePresenceDirty_) {
        cachedHeadphonePresence_ = computeHeadphonePresence();
        headphonePresenceDirty_ = false;
    }
    retention_.observeListening(now, step, appSignal, playerSignal, routes_, cachedHeadphonePresence_,
                                !lastStartError_.empty(), !retention_.state().guidedSetupCompleted);
    // Restarts wait until the route loop and the listening report are done, so no engine is
    // replaced while routes are still being metered.
    for (const support::Uuid& id : recoveries) startAudio(id, true);
    // The first tick always runs a step. After a step at 10.0 s, a tick at 10.4 s is passed over
    // and one at 10.5 s runs.
    if (!lastAITickDate_ || now.secondsSince2001() - lastAITickDate_->secondsSince2001() >= aiStepSeconds) {
        lastAITickDate_ = now;
        aiTune_.runAITuneStep();
    }
    // scheduleStatePersist refuses to save while a glide is pending, so the edit that began the
    // glide is saved from here once it has arrived.
    if (glideWasPending && !glidePending()) scheduleStatePersist();
    retimeMeterTimerIfNeeded();
}

void RouteStore::meterRoute(const support::Uuid& id, RouteDSPChain& chain, double decay, double step, bool& appSignal,
                            bool& playerSignal, std::vector<support::Uuid>& recoveries) {
    chain.beatMeter().setEnabled(isUIVisible_);
    const double inputPeak = chain.inputMeter().currentPeak();
    // The two flags are only ever raised, so a silent route cannot clear what another one
    // reported. A route without a record counts as application sound.
    if (inputPeak > signalThreshold) {
        const AppRoute* record = findRoute(id);
        (record && record->kind == RouteKind::localPlayer ? playerSignal : appSignal) = true;
    }
    if (isUIVisible_) meters_.show(id, chain, inputPeak, decay);
    advanceGlides(id, chain, step);
    const auto engine = audioEngines_.find(id);
    // Without an engine there is no ring buffer to watch, so the route gets its meters and glides
    // but no watchdog.
    if (engine == audioEngines_.end()) return;
    const auto* process = availableProcess(engine->second->bundleID());
    const bool sourceActive = process && process->isRunningOutput;
    const auto& ring = *engine->second->ringBuffer();
    auto& watchdog = captureWatchdogs_[id];
    // Both watchdog questions are put on each tick so that each sees the full elapsed time: one
    // follows frames written by the capture, the other frames read from the buffer. A recovery is
    // claimed for stopped reading only if the first has not already asked for one.
    bool recover = watchdog.shouldRecover(ring.totalFramesWritten(), inputPeak, sourceActive, step);
    const bool flowing = watchdog.observeFlow(ring.totalFramesRead(), step);
    if (!flowing && !recover) recover = watchdog.claimRecovery();
    // A route about to restart keeps its shown health for this tick.
    if (recover) {
        recoveries.push_back(id);
    } else {
        showAudioFlow(id, flowing);
    }
}

// A live route is shown verified only while its audio flows; one that stays silent after its
// restart says so until audio flows again or the next restart.
void RouteStore::showAudioFlow(const support::Uuid& id, bool flowing) {
    const AppRoute* record = findRoute(id);
    if (!record) return;
    // Only a verified route is downgraded, so other health states and their messages stay
    // untouched.
    if (!flowing && record->health == RouteHealth::verified) {
        setHealth(id, RouteHealth::attention);
        setLastStartError(id, texts::noAudioFlowing());
    } else if (flowing && showsNoAudioFlowing(*record)) {
        setLastStartError(id, std::nullopt);
        setHealth(id, RouteHealth::verified);
    }
}

// Health alone is not enough, since a route can need attention for another reason; the stored text
// must be the silence message too. Otherwise returning audio would wipe an unrelated error.
bool RouteStore::showsNoAudioFlowing(const AppRoute& record) const {
    if (record.health != RouteHealth::attention) return false;
    const auto text = lastStartError_.find(record.id);
    return text != lastStartError_.end() && text->second == texts::noAudioFlowing();
}

bool RouteStore::computeHeadphonePresence() const {
    return std::any_of(routes_.begin(), routes_.end(), [this](const AppRoute& record) {
        const auto uid = tapDeviceUID(record);
        // A route with no device of its own is judged by the default output. One whose device is
        // not in the list counts as having no headphones.
        const auto device =
            std::find_if(availableOutputDevices_.begin(), availableOutputDevices_.end(),
                         [&](const OutputDeviceInfo& info) { return uid ? info.uid == *uid : info.isDefault; });
        return device != availableOutputDevices_.end() && looksLikeHeadphones(device->name);
    });
}

}  // namespace sorvane
