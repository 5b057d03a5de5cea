// SPDX-License-Identifier: GPL-3.0-or-later
// Routes and their engines: adding, starting with the stereo-fallback retry, stopping, removing,
// and building each route's render chain from its record.
#include <cmath>

#include "core/audio/io_buffer_policy.h"
#include "core/audio/output_device_lookup.h"
#include "core/dsp/correction_aware_q.h"
#include "core/models/app_route_operations.h"
#include "core/profiles/route_correction_profile.h"
#include "ui/engagement/retention_controller.h"
#include "ui/playback/local_file_player_engine_adapter.h"
#include "ui/store/route_store.h"
#include "ui/store/route_store_texts.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

namespace texts = route_store_texts;

namespace {

constexpr double baselineQ = 1.4142135623730951;

}  // namespace

// --- Adding routes -------------------------------------------------------------------------------

namespace {

// A route that has never run has no capture that fell back to stereo; its first start writes the
// mode it really runs in.
void markNeverCaptured(AppRoute& record) {
    record.lastCaptureMode = RouteCaptureMode::multichannelStream;
}

}  // namespace

// The entry is copied before the call, so addRoute does not work through a pointer into the list
// of available processes while it changes the store.
void RouteStore::addRoute(const QString& bundleID) {
    if (const auto* entry = availableProcess(bundleID.toStdString())) addRoute(ProcessDiscoveryService::Entry(*entry));
}

// Keeps one route per bundle ID. Adding an application that already has a route selects that route
// and refreshes its process object, which differs after the application was relaunched; its sound
// settings stay as they are.
void RouteStore::addRoute(const ProcessDiscoveryService::Entry& entry) {
    for (const AppRoute& existing : routes_) {
        if (existing.bundleID != entry.bundleID) continue;
        const support::Uuid id = existing.id;
        setSelectedRouteID(id);
        processObjectIDByRoute_[id] = entry.objectID;
        return;
    }
    AppRoute record(support::Uuid::random(), entry.bundleID, entry.displayName, std::nullopt, std::nullopt);
    record.health = RouteHealth::idle;
    markNeverCaptured(record);
    const support::Uuid id = record.id;
    std::vector<AppRoute> next = routes_;
    next.push_back(record);
    setRoutes(std::move(next));
    processObjectIDByRoute_[id] = entry.objectID;
    // With no channel count given, makeDSPChain takes the width from the record, or 2 when the
    // record holds less than 3. The chain is in place before the route is selected, so whatever
    // reacts to the selection finds it.
    dspChains_[id] = makeDSPChain(record, std::nullopt);
    setSelectedRouteID(id);
    retention_.recordRouteCreated(RetentionRouteKind::app);
}

// Keeps one player route in the list; a second call only selects the first one. Unlike an
// application route it stores no process object, as its engine plays files and captures no
// process.
void RouteStore::addLocalPlayerRoute() {
    for (const AppRoute& existing : routes_) {
        if (existing.kind != RouteKind::localPlayer) continue;
        setSelectedRouteID(existing.id);
        return;
    }
    AppRoute record(support::Uuid::random(), playerBundleID, texts::localLibrary(), std::nullopt, std::nullopt);
    record.kind = RouteKind::localPlayer;
    record.health = RouteHealth::idle;
    markNeverCaptured(record);
    const support::Uuid id = record.id;
    std::vector<AppRoute> next = routes_;
    next.push_back(record);
    setRoutes(std::move(next));
    dspChains_[id] = makeDSPChain(record, std::nullopt);
    setSelectedRouteID(id);
    retention_.recordRouteCreated(RetentionRouteKind::player);
}

bool RouteStore::hasLocalPlayerRoute() const {
    return std::any_of(routes_.begin(), routes_.end(),
                       [](const AppRoute& record) { return record.kind == RouteKind::localPlayer; });
}

// --- Starting --------------------------------------------------------------------------------------

void RouteStore::startAudio(const support::Uuid& routeID, bool forceRestart) {
    // The scope stays open across the stop and the start of a restart, because
    // startEngineForFormat calls stopAudio, which opens a scope of its own inside this one.
    PlaybackIdleScope scope(*this);
    const auto record = route(routeID);
    if (!record) return;
    if (record->kind == RouteKind::localPlayer) {
        startPlayerRoute(*record, forceRestart);
    } else {
        startAppRoute(*record, forceRestart);
    }
}

// Application routes play to the system's default output; only the player deck plays to a chosen
// device. The device handling asks the same question, so a route is never blocked by a device it
// does not play to.
std::optional<std::string> RouteStore::tapDeviceUID(const AppRoute& record) const {
    if (record.kind != RouteKind::localPlayer) return std::nullopt;
    // An empty device ID counts as no choice, so callers get either a non-empty ID or none, and
    // none means the default output.
    if (!record.targetOutputDeviceID || record.targetOutputDeviceID->empty()) return std::nullopt;
    return record.targetOutputDeviceID;
}

bool RouteStore::runsFormat(const RouteAudioFormat& running, const RouteAudioFormat& resolved,
                            const support::Uuid& id) const {
    // The second case is a route that already fell back to stereo. Resolving its output still
    // yields the multichannel format, so a plain comparison would fail and each further start
    // request would stop and restart an engine that plays. The stored capture mode shows that the
    // fallback is what really runs.
    if (running == resolved) return true;
    const auto record = route(id);
    return resolved.captureMode == RouteCaptureMode::multichannelStream &&
           running == RouteAudioFormat::stereoFallback(resolved) && record &&
           record->lastCaptureMode == RouteCaptureMode::stereoFallback;
}

namespace {

// Starts with `format`, and once more as the stereo fallback when a multichannel format chosen
// without an explicit stream fails. Returns the error text of the last try, or none on success.
template <class StartEngine>
std::optional<std::string> startWithFallback(const RouteAudioFormat& format, bool streamRequested,
                                             StartEngine startEngine) {
    try {
        startEngine(format);
        return std::nullopt;
    } catch (const std::exception& first) {
        // A stream the user asked for by index is not swapped for stereo, and a format that is not
        // a multichannel stream has nothing to fall back to. In both cases the first error is the
        // answer. Exceptions not derived from std::exception pass through to the caller.
        if (format.captureMode != RouteCaptureMode::multichannelStream || streamRequested) return first.what();
    }
    try {
        startEngine(RouteAudioFormat::stereoFallback(format));
        return std::nullopt;
    } catch (const std::exception& second) {
        return second.what();
    }
}

// Without a device ID the default output was asked for, so the text says there is none. A stream
// is only set together with a device, which is why it is looked at second.
std::string formatFailureText(const std::optional<std::string>& uid, const std::optional<std::uint64_t>& stream) {
    if (!uid) return route_store_texts::noOutputDevice();
    return stream ? route_store_texts::streamUnavailable() : route_store_texts::outputUnavailable();
}

}  // namespace

void RouteStore::startAppRoute(const AppRoute& record, bool forceRestart) {
    const support::Uuid id = record.id;
    const auto* found = discoveredProcess(record.bundleID);
    // Without a running process there is nothing to capture, so the start ends before a format is
    // resolved or a running engine is stopped.
    if (!found) {
        recordStartFailure(id, RetentionRouteKind::app, RouteHealth::blocked, texts::appNotRunning(),
                           RetentionOutcome::appUnavailable);
        return;
    }
    // Copied because the lambdas below use the process after stopAudio and through up to two start
    // attempts, during which the pointer into the discovery results need not stay valid.
    const ProcessDiscoveryService::Entry process = *found;
    processObjectIDByRoute_[id] = process.objectID;
    startEngineForFormat(
        record, forceRestart, RetentionRouteKind::app,
        [&](const RouteAudioFormat& format) {
            const auto running = audioEngines_.find(id);
            // The same format is not enough to keep an engine. An application that was quit and
            // reopened has a new process object, and the old engine would still be bound to the
            // previous one.
            return running != audioEngines_.end() && runsFormat(running->second->routeFormat(), format, id) &&
                   running->second->processObjectID() == process.objectID;
        },
        [&](const RouteAudioFormat& tried) { startAppEngine(id, process, tried); });
}

void RouteStore::startPlayerRoute(const AppRoute& record, bool forceRestart) {
    const support::Uuid id = record.id;
    startEngineForFormat(
        record, forceRestart, RetentionRouteKind::player,
        [&](const RouteAudioFormat& format) {
            const auto running = playerEngines_.find(id);
            return running != playerEngines_.end() && runsFormat(running->second->routeFormat(), format, id);
        },
        [&](const RouteAudioFormat& tried) { startPlayerEngine(id, tried); });
}

// Shared by both kinds of route, which differ only in the two callbacks. The order matters: the
// format is resolved first, then compared with what runs, and only then is the old engine stopped.
// An output that cannot be resolved or a format that already plays therefore interrupts nothing.
void RouteStore::startEngineForFormat(const AppRoute& record, bool forceRestart, RetentionRouteKind kind,
                                      const std::function<bool(const RouteAudioFormat&)>& playsAlready,
                                      const std::function<void(const RouteAudioFormat&)>& startEngine) {
    const support::Uuid id = record.id;
    const auto uid = tapDeviceUID(record);
    // A stream index only means something on a chosen device, so it is dropped when the route
    // plays to the default output. That also leaves the stereo fallback open for such a route.
    const auto stream = uid ? record.targetOutputStreamIndex : std::nullopt;
    const auto format =
        OutputDeviceLookup::resolveRouteFormat(env_.hardware, uid, stream, !multichannelOutputEnabled());
    if (!format) {
        recordStartFailure(id, kind, RouteHealth::blocked, formatFailureText(uid, stream),
                           RetentionOutcome::outputUnavailable);
        return;
    }
    if (!forceRestart && isLive(id) && playsAlready(*format)) return;
    // Clears the old engine out of the maps before the new one is stored, and lets the player
    // model detach. It also runs for a route that is not live, where it finds no engine to stop.
    stopAudio(id);
    const auto failure = startWithFallback(*format, stream.has_value(), startEngine);
    if (failure) recordStartFailure(id, kind, RouteHealth::lost, *failure, RetentionOutcome::engineFailure);
}

void RouteStore::startAppEngine(const support::Uuid& routeID, const ProcessDiscoveryService::Entry& process,
                                const RouteAudioFormat& format) {
    // Asks for exactly the width of the format. When the stereo fallback has another channel count
    // than the failed attempt, the second call builds a new chain to match.
    const auto chain = ensureDSPChain(routeID, format.channelCount);
    const auto record = route(routeID);
    if (!chain || !record) return;
    std::uint32_t frames = IOBufferPolicy::preferredFrames(record->bundleID, record->displayName);
    // The new engine takes the smallest buffer that it or any live application route prefers: if
    // this route prefers 1024 frames and a live one 512, it gets 512. Player routes do not count.
    for (const support::Uuid& live : liveEngines_) {
        const auto other = route(live);
        if (other && other->kind == RouteKind::appTap)
            frames = std::min(frames, IOBufferPolicy::preferredFrames(other->bundleID, other->displayName));
    }
    auto engine = std::make_unique<RouteAudioEngine>(env_.hardware, record->bundleID, process.objectID, format, chain,
                                                     ringFrames, frames);
    engine->setAnalysisTap(aiTune_.ensureAnalyzer(routeID).tap());
    // Each attempt gets its own number, a failed one too. The failure handler carries it, so a
    // late report can be matched to its engine: if engine 5 fails and the route already runs
    // engine 6, handleEngineFailure ignores the report from 5.
    const std::uint64_t generation = ++lastEngineGeneration_;
    engine->setFailureHandler([post = env_.onMain, routeID, generation,
                               failed = lifetime_.guard([](RouteStore& store, const support::Uuid& id,
                                                           std::uint64_t engineGeneration, const std::string& text) {
                                   store.handleEngineFailure(id, engineGeneration, text);
                               })](const RouteAudioEngine::RunError& error) {
        // The description is taken before posting, because the error is only a reference passed to
        // the handler and may be gone when the posted call runs.
        post([failed, routeID, generation, text = error.description()] { failed(routeID, generation, text); });
    });
    // May throw, which startWithFallback catches. Everything that marks the route as running comes
    // after this line, so a failed start leaves no engine in the maps and no live flag; the engine
    // itself is destroyed with its unique_ptr.
    engine->start();
    if (record->aiTuneScope)
        aiTune_.ensureAnalyzer(routeID).start(engine->captureSampleRate().value_or(chainSampleRate));
    audioEngines_[routeID] = std::move(engine);
    audioEngineGenerations_[routeID] = generation;
    markStarted(routeID, format, RetentionRouteKind::app);
}

void RouteStore::startPlayerEngine(const support::Uuid& routeID, const RouteAudioFormat& format) {
    const auto chain = ensureDSPChain(routeID, format.channelCount);
    if (!chain) return;
    // Shared rather than unique, since the adapter handed to the player model holds the engine as
    // well as the map does.
    auto engine = std::make_shared<LocalFilePlayerEngine>(env_.hardware, format, chain, ringFrames, env_.onMain);
    engine->analysisTap = aiTune_.ensureAnalyzer(routeID).tap();
    engine->start();
    const auto record = route(routeID);
    // The player's analyzer runs at the chain's sample rate, whereas an application route prefers
    // the rate its engine really captures at.
    if (record && record->aiTuneScope) aiTune_.ensureAnalyzer(routeID).start(chainSampleRate);
    playerEngines_[routeID] = engine;
    playerModel_->attach(std::make_shared<LocalFilePlayerEngineAdapter>(engine));
    markStarted(routeID, format, RetentionRouteKind::player);
}

// The format reaches the record only once it runs, so a failed start never shows a format that
// never played.
void RouteStore::markStarted(const support::Uuid& routeID, const RouteAudioFormat& format, RetentionRouteKind kind) {
    // Two of these fields steer later calls: makeDSPChain reads the channel count when it is given
    // none, and runsFormat reads the capture mode to recognise a running stereo fallback.
    mutateRoute(routeID, [&](AppRoute& record) {
        record.effectiveOutputChannelCount = format.channelCount;
        record.effectiveOutputLayoutDescription = format.layoutDescription;
        record.lastCaptureMode = format.captureMode;
        record.health = RouteHealth::verified;
    });
    auto live = liveEngines_;
    live.insert(routeID);
    setLiveEngines(std::move(live));
    setLastStartError(routeID, std::nullopt);
    retention_.recordRouteStart(kind, RetentionOutcome::success);
    updateMeterPolling();
}

// Only records the failure; it stops no engine and leaves the live set alone. Callers pass blocked
// when no engine could be tried, for want of a process or an output, and lost when the engine
// itself threw.
void RouteStore::recordStartFailure(const support::Uuid& routeID, RetentionRouteKind kind, RouteHealth health,
                                    const std::string& text, RetentionOutcome outcome) {
    setLastStartError(routeID, text);
    setHealth(routeID, health);
    retention_.recordRouteStart(kind, outcome);
}

void RouteStore::handleEngineFailure(const support::Uuid& routeID, std::uint64_t engineGeneration,
                                     const std::string& text) {
    // The report arrives through a posted call, so the route may have been stopped or restarted
    // meanwhile. Only the engine still in the map, with the same generation, may bring its route
    // down.
    const auto generation = audioEngineGenerations_.find(routeID);
    if (!audioEngines_.count(routeID) || generation == audioEngineGenerations_.end() ||
        generation->second != engineGeneration)
        return;
    PlaybackIdleScope scope(*this);
    stopAudio(routeID);
    // Error and health are set after stopAudio, which would otherwise turn a verified route to
    // idle and hide the failure.
    setLastStartError(routeID, text);
    setHealth(routeID, RouteHealth::lost);
    // The only failure of a running route is the loss of its output device. An application route
    // plays on the default output, so it carries on there: now, or once there is a default again.
    const auto record = route(routeID);
    if (!record || record->kind != RouteKind::appTap || tapDeviceUID(*record)) return;
    startAudio(routeID, true);
    // Marked after the attempt, not before, because the restart itself goes through stopAudio,
    // which erases the mark.
    if (!isLive(routeID)) awaitingDefaultOutput_.insert(routeID);
}

// --- Stopping and removing -----------------------------------------------------------------------

void RouteStore::stopAudio(const support::Uuid& routeID) {
    PlaybackIdleScope scope(*this);
    // A route that is stopped no longer waits for a default output, so it does not start again by
    // itself when one appears.
    awaitingDefaultOutput_.erase(routeID);
    bool wasRunning = false;
    // The engine leaves the map before it is stopped, so code that runs during the stop no longer
    // finds it there. The extracted node keeps it alive until the end of this block.
    if (auto engine = audioEngines_.extract(routeID)) {
        engine.mapped()->stop();
        audioEngineGenerations_.erase(routeID);
        wasRunning = true;
    }
    if (auto engine = playerEngines_.extract(routeID)) {
        // The model lets go of the engine before it stops, so the player deck is not left attached
        // to a stopped one.
        playerModel_->detach();
        engine.mapped()->stop();
        wasRunning = true;
    }
    aiTune_.routeStopped(routeID);
    landPendingGlides(routeID);
    auto live = liveEngines_;
    live.erase(routeID);
    setLiveEngines(std::move(live));
    meters_.reset(routeID);
    updateMeterPolling();
    // Set only when an engine was really taken out. The stopAudio call that precedes a first start
    // finds none and leaves the flag as it was.
    if (wasRunning) runningRouteStoppedInScope_ = true;
    const AppRoute* record = findRoute(routeID);
    if (!record) return;
    // A silence the running engine showed goes with it.
    if (showsNoAudioFlowing(*record)) {
        setLastStartError(routeID, std::nullopt);
        setHealth(routeID, RouteHealth::idle);
    } else if (record->health == RouteHealth::verified) {
        // Only a verified route turns idle. A route that is blocked or lost keeps its health and
        // its error text, so the user can still see why it is silent.
        setHealth(routeID, RouteHealth::idle);
    }
}

void RouteStore::reportPlaybackIdle() {
    retention_.playbackBecameIdle();
    emit playbackEnded();
}

void RouteStore::removeRoute(const support::Uuid& routeID) {
    PlaybackIdleScope scope(*this);
    // Stops while the record still exists, since stopAudio updates its health. The remaining
    // per-route state is dropped only after the record has left the list.
    stopAudio(routeID);
    std::vector<AppRoute> next = routes_;
    std::erase_if(next, [&](const AppRoute& record) { return record.id == routeID; });
    setRoutes(std::move(next));
    forgetRouteState(routeID);
    updateAutoPolling();
    // Another route's selection is kept. If the removed route was selected, the first remaining
    // one takes over, or none when the list is now empty: removing B from A, B, C selects A.
    if (selectedRouteID_ == routeID)
        setSelectedRouteID(routes_.empty() ? std::nullopt : std::optional<support::Uuid>(routes_.front().id));
}

// Drops what the store keeps beside the record, but not engines or the live flag. Callers must
// stop the engine first, as removeRoute and rebuildChainsFromRoutes do. A new per-route map needs
// its erase here, or its entries outlive the route.
void RouteStore::forgetRouteState(const support::Uuid& routeID) {
    dspChains_.erase(routeID);
    processObjectIDByRoute_.erase(routeID);
    setLastStartError(routeID, std::nullopt);
    captureWatchdogs_.erase(routeID);
    glides_.dropRoute(routeID);
    correctionCoefficientsCache_.forget(routeID);
    meters_.forget(routeID);
    if (lastSoleAutoRouteID_ == routeID) lastSoleAutoRouteID_.reset();
    aiTune_.forget(routeID);
    awaitingDefaultOutput_.erase(routeID);
}

// Every per-route map starts empty for the new list, so nothing of a route that is gone is shown or
// kept on the new desk.
void RouteStore::rebuildChainsFromRoutes() {
    // Builds no chain itself; ensureDSPChain makes each one when it is first asked for. The
    // engines stop first because they were given the chains that are dropped below.
    for (auto& [id, engine] : audioEngines_) engine->stop();
    for (auto& [id, engine] : playerEngines_) engine->stop();
    // The ids are gathered in a set first, because forgetRouteState erases from the very maps read
    // here and would invalidate a loop over them. The set also merges a route found in several
    // maps.
    std::set<support::Uuid> known;
    for (const auto& [id, chain] : dspChains_) known.insert(id);
    for (const auto& [id, text] : lastStartError_) known.insert(id);
    for (const auto& [id, watchdog] : captureWatchdogs_) known.insert(id);
    for (const support::Uuid& id : known) forgetRouteState(id);
    audioEngines_.clear();
    audioEngineGenerations_.clear();
    playerEngines_.clear();
    setLiveEngines({});
    processObjectIDByRoute_.clear();
    meters_.resetModels();
}

// --- Chains --------------------------------------------------------------------------------------

std::shared_ptr<RouteDSPChain> RouteStore::makeDSPChain(const AppRoute& record,
                                                        std::optional<std::int64_t> channelCount) const {
    // An explicit count wins. Otherwise a record with 6 channels gives 6, while one with 0, 1 or 2
    // gives 2.
    const std::int64_t channels =
        channelCount.value_or(record.effectiveOutputChannelCount >= 3 ? record.effectiveOutputChannelCount : 2);
    // A rebuilt chain replaces the old one completely, so each setting must be copied from the
    // record here. One that is left out would fall back to its default whenever the channel count
    // changes.
    auto chain = std::make_shared<RouteDSPChain>(channels, chainSampleRate);
    const auto profile = correctionProfile(record);
    if (profile) {
        chain->correctionEQ().loadProfile(*profile);
        chain->correctionEQ().setBypassed(record.correctionBypassed);
    }
    // The profile is passed even when there is none. The genre and the correction together decide
    // the Q values; the gains follow band by band, matched by id rather than by position.
    chain->customEQ().applyQVector(CorrectionAwareQ::qVector(record.selectedGenre, profile, baselineQ));
    if (hasChannelEQDeltas(record)) chain->customEQ().setChannelDeltas(record.channelEQDeltasDb);
    for (const EQBandState& band : record.customEQBands) chain->customEQ().setGain(band.gainDb, band.id);
    chain->customEQ().setBypassed(record.customEQBypassed);
    chain->setRouteGain(record.gainDb);
    chain->setOutputTrim(record.outputTrimDb);
    chain->setMuted(record.isMuted);
    if (hasImportedParametricProfile(record)) {
        // The profile gets a new random id each time a chain is built, so that id cannot be used
        // to find the preset again. The name falls back to the route's display name when the
        // import had none.
        const HeadphoneProfile imported("persisted." + support::Uuid::random().toString(),
                                        record.importedProfileName.value_or(record.displayName), "Imported preset",
                                        std::nullopt, HeadphoneProfile::ProfileType::parametric,
                                        record.importedParametricPreampDb, record.importedParametricFilters,
                                        std::nullopt, std::nullopt, std::nullopt, false);
        chain->userParametricEQ().loadProfile(imported);
        chain->userParametricEQ().setBypassed(false);
    }
    return chain;
}

std::shared_ptr<RouteDSPChain> RouteStore::ensureDSPChain(const support::Uuid& routeID,
                                                          std::optional<std::int64_t> channelCount) {
    const auto record = route(routeID);
    if (!record) return nullptr;
    // Without a requested count any existing chain will do. With one, the width must match: a
    // 2-channel chain is returned for 2 but replaced for 6. An engine that still holds the old
    // chain keeps it alive through its shared pointer.
    if (auto existing = dspChain(routeID); existing && (!channelCount || existing->channelCount() == *channelCount))
        return existing;
    auto chain = makeDSPChain(*record, channelCount);
    dspChains_[routeID] = chain;
    const std::vector<EQBandState> bands = chain->customEQ().bands();
    // The bands go back to the record so that it lists the same bands and ids as the chain. The
    // shortcuts rely on this list to turn a band position into an id.
    mutateRoute(routeID, [&](AppRoute& stored) { stored.customEQBands = bands; });
    return chain;
}

// --- View entry points ---------------------------------------------------------------------------

void RouteStore::startAudio(const QString& routeID, bool forceRestart) {
    // Text that is not a valid id is ignored without an error, as in the other entry points below.
    if (const auto id = uuidFromText(routeID)) startAudio(*id, forceRestart);
}

void RouteStore::stopAudio(const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) stopAudio(*id);
}

void RouteStore::removeRoute(const QString& routeID) {
    if (const auto id = uuidFromText(routeID)) removeRoute(*id);
}

void RouteStore::setActivationMode(const QString& mode, const QString& routeID) {
    const auto id = uuidFromText(routeID);
    const auto parsed = support::fromRawValue<RouteActivationMode>(mode.toStdString());
    // Both texts must parse; an unknown mode leaves the route's current one in place.
    if (id && parsed) setActivationMode(*parsed, *id);
}

}  // namespace sorvane
