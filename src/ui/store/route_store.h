// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's single state on the main thread: every route record, and per route its render
// chain, engine and capture watchdog; the discovery services and the stores the interface uses. It
// is the only object that creates, starts and stops audio objects, and it writes every change into
// the route record and the route's chain. AI Tune with its song memory (RouteAITune), the saved
// layouts (DeskLayouts) and the meters (RouteMeters) are collaborators it owns.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/audio/audio_capture_permission.h"
#include "core/audio/audio_output_device_service.h"
#include "core/audio/local_file_player_engine.h"
#include "core/audio/process_discovery_service.h"
#include "core/audio/route_audio_engine.h"
#include "core/audio/route_audio_format.h"
#include "core/dsp/route_dsp_chain.h"
#include "core/engagement/retention_enumerations.h"
#include "core/models/app_route.h"
#include "core/models/main_view_mode.h"
#include "core/store/band_habit.h"
#include "core/store/band_trim_glides.h"
#include "core/store/capture_watchdog.h"
#include "core/store/correction_coefficients_cache.h"
#include "core/store/route_signal_snapshot.h"
#include "core/store/route_state_persistence.h"
#include "core/store/shortcut_shaping.h"
#include "core/support/lifetime_token.h"
#include "core/support/stored_record_losses.h"
#include "core/updates/distribution_channel.h"
#include "ui/analysis/music_app_observer.h"
#include "ui/analysis/now_playing_observer.h"
#include "ui/analysis/on_device_model_gate.h"
#include "ui/analysis/route_store_optimization.h"
#include "ui/language/language_preference.h"
#include "ui/playback/local_player_model.h"
#include "ui/store/capture_permission_state.h"
#include "ui/store/desk_layouts.h"
#include "ui/store/preset_library.h"
#include "ui/store/route_ai_tune.h"
#include "ui/store/route_list_model.h"
#include "ui/store/route_meter_model.h"
#include "ui/store/route_meters.h"
#include "ui/store/route_store_environment.h"
#include "ui/system/update_checker.h"

namespace sorvane {

class RetentionController;

class RouteStore : public QObject, public RouteStoreOptimization {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(RouteListModel* routeList READ routeList CONSTANT)
    Q_PROPERTY(QString selectedRouteID READ selectedRouteIDForView WRITE selectRoute NOTIFY selectedRouteIDChanged)
    Q_PROPERTY(QVariantList availableProcesses READ availableProcessesForView NOTIFY availableProcessesChanged)
    Q_PROPERTY(
        QVariantList availableOutputDevices READ availableOutputDevicesForView NOTIFY availableOutputDevicesChanged)
    Q_PROPERTY(QString viewMode READ viewModeForView WRITE setViewModeFromView NOTIFY viewModeChanged)
    Q_PROPERTY(bool isCorrectionPickerRequested READ isCorrectionPickerRequested WRITE setCorrectionPickerRequested
                   NOTIFY isCorrectionPickerRequestedChanged)
    Q_PROPERTY(QStringList liveRouteIDs READ liveRouteIDsForView NOTIFY liveEnginesChanged)
    Q_PROPERTY(QVariantMap lastStartError READ lastStartErrorForView NOTIFY lastStartErrorChanged)
    Q_PROPERTY(CapturePermissionState* capturePermission READ capturePermission CONSTANT)
    Q_PROPERTY(int shortcutPulseCount READ shortcutPulseCount NOTIFY shortcutPulseCountChanged)
    Q_PROPERTY(QString shortcutActivityLabel READ shortcutActivityLabel NOTIFY shortcutActivityLabelChanged)
    Q_PROPERTY(bool isLowPowerMode READ isLowPowerMode WRITE setLowPowerMode NOTIFY isLowPowerModeChanged)
    Q_PROPERTY(bool multichannelOutputEnabled READ multichannelOutputEnabled WRITE setMultichannelOutput NOTIFY
                   multichannelOutputChanged)
    Q_PROPERTY(LocalPlayerModel* playerModel READ playerModel CONSTANT)
    Q_PROPERTY(LanguagePreference* languagePreference READ languagePreference CONSTANT)
    Q_PROPERTY(UpdateChecker* updateChecker READ updateChecker CONSTANT)
    Q_PROPERTY(LocationLayoutController* locationLayouts READ locationLayouts CONSTANT)
    // Glides, edits, presets and readouts.
    Q_PROPERTY(PresetLibrary* presetLibrary READ presetLibrary CONSTANT)
    Q_PROPERTY(QString activeLayoutID READ activeLayoutIDForView NOTIFY activeLayoutIDChanged)
    // The window's top bar, banners and landing.
    Q_PROPERTY(int routeCount READ routeCount NOTIFY routesChanged)

public:
    static constexpr const char* playerBundleID = "zephra.player.local";
    static constexpr std::int64_t ringFrames = 16384;
    static constexpr double chainSampleRate = 48000;
    static constexpr double saveDelaySeconds = 0.35;
    static constexpr int autoPollIntervalMs = 5000;
    // The launch beacon waits this long after the start: setting up TLS for it costs the main thread
    // tens of milliseconds, and the window's first frame should not wait for a request nobody sees.
    static constexpr int launchBeaconDelayMs = 3000;

    // With `startServices` false the store is built, restored and wired but starts nothing.
    RouteStore(RouteStoreEnvironment environment, bool startServices,
               std::optional<std::filesystem::path> bundledGiftTrack = std::nullopt, QObject* parent = nullptr);
    ~RouteStore() override;

    // The store shortcuts reach; none before a store started its services or after it is gone.
    static RouteStore* current();

    // --- State ---------------------------------------------------------------------------------
    const std::vector<AppRoute>& routes() const { return routes_; }
    std::optional<AppRoute> route(const support::Uuid& id) const;
    const std::optional<support::Uuid>& selectedRouteID() const { return selectedRouteID_; }
    void setSelectedRouteID(std::optional<support::Uuid> id);
    const std::vector<ProcessDiscoveryService::Entry>& availableProcesses() const { return availableProcesses_; }
    const std::vector<OutputDeviceInfo>& availableOutputDevices() const { return availableOutputDevices_; }
    MainViewMode viewMode() const { return viewMode_; }
    void setViewMode(MainViewMode mode);
    bool isCorrectionPickerRequested() const { return isCorrectionPickerRequested_; }
    void setCorrectionPickerRequested(bool requested);
    const std::set<support::Uuid>& liveEngines() const { return liveEngines_; }
    const std::map<support::Uuid, std::string>& lastStartError() const { return lastStartError_; }
    std::optional<std::string> lastStartError(const support::Uuid& id) const;
    int shortcutPulseCount() const { return shortcutPulseCount_; }
    QString shortcutActivityLabel() const { return shortcutActivityLabel_; }
    bool isLowPowerMode() const { return isLowPowerMode_; }
    bool isUIVisible() const { return isUIVisible_; }
    Q_INVOKABLE void setUIVisible(bool visible);
    Q_INVOKABLE void setLowPowerMode(bool lowPower);
    // Each route's meter model, announced by meterModelsChanged.
    const RouteMeters& meters() const { return meters_; }

    RouteListModel* routeList() { return &routeList_; }
    LocalPlayerModel* playerModel() { return playerModel_.get(); }
    LanguagePreference* languagePreference() { return languagePreference_.get(); }
    UpdateChecker* updateChecker() { return updateChecker_.get(); }
    // The capture permission the banner, the permission row and the tour show and probe.
    CapturePermissionState* capturePermission() { return capturePermission_.get(); }
    LocationLayoutController* locationLayouts() { return deskLayouts_->locations(); }
    // The saved layouts and the places that apply them.
    DeskLayouts& layouts() { return *deskLayouts_; }
    RetentionController& retention() { return retention_; }
    // The settings every window view reads and writes, and the build's distribution channel.
    support::UserDefaults& defaults() const { return defaults_; }
    // The routes, presets and layouts left out at start because they could not be read.
    support::StoredRecordLosses recordLosses() const;
    DistributionChannel distributionChannel() const { return channel_; }
    NowPlayingObserver& nowPlaying() { return *nowPlaying_; }
    MusicAppObserver& musicObserver() { return *musicObserver_; }
    ProcessDiscoveryService& discovery() { return *discovery_; }
    AudioOutputDeviceService& outputDevices() { return *outputDevices_; }
    std::shared_ptr<RouteDSPChain> dspChain(const support::Uuid& id) const;
    const RouteAudioEngine* audioEngine(const support::Uuid& id) const;

    // --- Settings read at every use -----------------------------------------------------------------
    double bandSlewPaceDbPerSecond() const;
    bool multichannelOutputEnabled() const;
    // Stores the setting and restarts the live routes that it affects.
    void setMultichannelOutput(bool enabled);

    // --- Routes and audio -----------------------------------------------------------------------
    Q_INVOKABLE void addRoute(const QString& bundleID);
    void addRoute(const ProcessDiscoveryService::Entry& entry);
    Q_INVOKABLE void addLocalPlayerRoute();
    bool hasLocalPlayerRoute() const;
    // The one entry to every start and restart. A running route with the same format and process is
    // left alone unless forced.
    void startAudio(const support::Uuid& routeID, bool forceRestart);
    void stopAudio(const support::Uuid& routeID);
    void removeRoute(const support::Uuid& routeID);
    void setActivationMode(RouteActivationMode mode, const support::Uuid& routeID);
    Q_INVOKABLE void startAudio(const QString& routeID, bool forceRestart);
    Q_INVOKABLE void stopAudio(const QString& routeID);
    Q_INVOKABLE void removeRoute(const QString& routeID);
    Q_INVOKABLE void setActivationMode(const QString& mode, const QString& routeID);
    // Restarts the live routes after the multichannel setting changed.
    void restartLiveRoutes();
    void reconcileAutoRoutes();

    // Sets a band's gain at once, or on a live route as a glide target the meter tick moves towards.
    // Non-finite gains and unknown bands are ignored; gains are limited to -12...+12 dB.
    void requestBandGain(double gainDb, std::int64_t bandID, const support::Uuid& routeID, bool glide);
    // Sets the output trim at once when the route is not live, as a glide when it is. Non-finite trims
    // are ignored; trims are limited to -24...+12 dB.
    void requestTrim(double trimDb, const support::Uuid& routeID);

    // --- The window's top bar, banners and landing --------------------------------------------------
    int routeCount() const { return static_cast<int>(routes_.size()); }

    // --- Glides, edits, presets and readouts ------------------------------------------------------
    // Edits of one route's tuning. Each writes the route record first and the route's chain second;
    // an identifier that names no route and a non-finite number change nothing.
    void setGenre(GenrePreset genre, const support::Uuid& routeID);
    // The band slider: the gain rounded to whole dB, set at once, and folded into the band habit.
    void setBandGain(double gainDb, std::int64_t bandID, const support::Uuid& routeID);
    // The band slider while it is dragged: rounded and set at once, not folded into the habit.
    void previewBandGain(double gainDb, std::int64_t bandID, const support::Uuid& routeID);
    // The band as one output channel should hear it, kept as a delta from the shared band gain.
    void setChannelBandGain(double gainDb, std::int64_t bandID, std::int64_t channel, const support::Uuid& routeID);
    // One channel's deltas back to zero; without a channel the whole table goes.
    void resetChannelEQ(std::optional<std::int64_t> channel, const support::Uuid& routeID);
    void toggleCustomEQBypass(const support::Uuid& routeID);
    // Switches AI Tune off and moves every band to 0 dB (gliding on a live route).
    void resetCustomEQ(const support::Uuid& routeID);
    std::int64_t eqChannelCount(const support::Uuid& routeID) const;
    void setMute(bool muted, const support::Uuid& routeID);
    // Sets the trim at once, ending a trim glide; limited to -24...+12 dB.
    void setOutputTrim(double trimDb, const support::Uuid& routeID);
    void toggleCorrectionBypass(const support::Uuid& routeID);
    void addCorrectionProfile(const HeadphoneProfile& profile, const support::Uuid& routeID);
    void removeCorrectionProfile(const support::Uuid& routeID);
    // Whether the route's output device (its chosen one, else the default) has a stream wider than stereo.
    bool outputSupportsMultichannel(const support::Uuid& routeID) const;
    // The user's hand-set band habit as a small per-band bias in dB, for AI Tune's input.
    std::vector<double> userBandBias() const;

    Q_INVOKABLE void setGenre(const QString& genre, const QString& routeID);
    Q_INVOKABLE void setBandGain(double gainDb, int bandID, const QString& routeID);
    Q_INVOKABLE void previewBandGain(double gainDb, int bandID, const QString& routeID);
    Q_INVOKABLE void setChannelBandGain(double gainDb, int bandID, int channel, const QString& routeID);
    // A null or undefined channel resets every channel.
    Q_INVOKABLE void resetChannelEQ(const QVariant& channel, const QString& routeID);
    Q_INVOKABLE void toggleCustomEQBypass(const QString& routeID);
    Q_INVOKABLE void resetCustomEQ(const QString& routeID);
    Q_INVOKABLE int eqChannelCount(const QString& routeID) const;
    Q_INVOKABLE void setMute(bool muted, const QString& routeID);
    Q_INVOKABLE void setOutputTrim(double trimDb, const QString& routeID);
    Q_INVOKABLE void toggleCorrectionBypass(const QString& routeID);
    // A profile of the bundled catalog, by its identifier.
    Q_INVOKABLE void addCorrectionProfile(const QString& profileID, const QString& routeID);
    Q_INVOKABLE void removeCorrectionProfile(const QString& routeID);
    Q_INVOKABLE bool outputSupportsMultichannel(const QString& routeID) const;

    // Presets: the saved list, applying one to a route, keeping a route's tuning, importing a file.
    PresetLibrary* presetLibrary() { return presetLibrary_.get(); }
    // Switches AI Tune off; the bands glide on a live route and are set at once otherwise.
    void applyPreset(const EQPreset& preset, const support::Uuid& routeID);
    // Keeps the route's bands, genre, correction, trim and imported parametric EQ as a new preset.
    void saveCurrentAsPreset(const std::string& name, const support::Uuid& routeID);
    // The new preset, saved and not applied; or the reason, as a text the view can show.
    struct EQFileImportResult {
        std::optional<EQPreset> preset;
        QString error;
    };
    EQFileImportResult importEQFile(const std::filesystem::path& file);
    Q_INVOKABLE void applyPreset(const QString& presetID, const QString& routeID);
    Q_INVOKABLE void saveCurrentAsPreset(const QString& name, const QString& routeID);
    // Reads and parses the file on a background thread, then saves the new preset and hands `done`
    // {"presetID", "name"}, or {"error"}, on the main thread; nothing when `receiver` or the store
    // is gone by then. A large file no longer holds up the window.
    void importEQFileInBackground(const QUrl& file, QObject* receiver, std::function<void(const QVariantMap&)> done);

    // Readouts for the editor: the signal format and the sections of the response curve.
    RouteSignalSnapshot signalSnapshot(const support::Uuid& routeID) const;
    std::vector<BiquadCoefficients> customCoefficients(const support::Uuid& routeID, std::int64_t channel);
    // The correction's sections, then the imported parametric EQ's; designed again only after a change.
    std::vector<BiquadCoefficients> correctionCoefficients(const support::Uuid& routeID);
    Q_INVOKABLE QVariantMap signalSnapshot(const QString& routeID) const;

    // --- Meter timer ---------------------------------------------------------------------------
    double desiredMeterInterval() const;
    bool hasMeterTimer() const { return meterTimer_ != nullptr; }
    double meterTimerInterval() const { return meterTimerInterval_; }
    bool hasAutoPollTimer() const { return autoPollTimer_ != nullptr; }
    // The Auto poll's period in milliseconds; 0 while there is no poll.
    int autoPollTimerInterval() const { return autoPollTimer_ ? autoPollTimer_->interval() : 0; }
    // One meter tick: the meter timer's action.
    void meterTickBody();
    // One Auto poll: the poll timer's action.
    void autoPollTick();

    // --- Persistence and quit ------------------------------------------------------------------
    bool hasPendingSave() const { return persistPending_; }
    const std::optional<RouteStatePersistence::Bytes>& lastPersistedStateData() const {
        return lastPersistedStateData_;
    }
    // Lands every pending glide at its target and writes the route state now.
    void flushPendingSave();
    // Saves the settings changed with their saves held (by a burst of shortcuts) once no further
    // change has come for the save delay, as route changes are saved; quitting saves them at once.
    void scheduleSettingsSave();
    // At quit: writes the route state and the other settings at once and stops every live route,
    // so each application plays on its own output again. Runs once; also on aboutToQuit.
    void prepareForQuit();

    // --- Desk layouts (the layout bar's calls, passed on to layouts()) and optimization -----------------
    Q_INVOKABLE void applyLayout(const QString& layoutID);
    Q_INVOKABLE void deleteLayout(const QString& layoutID);
    Q_INVOKABLE QString saveLayoutForPlace(const QString& name, const QString& placeID);
    OptimizationReport runOptimizationSweep(std::optional<support::Date> incompleteIdleCutoff) override;
    OptimizationSummary optimizationSummary() override;

    // --- AI Tune with its song memory, and shortcuts ---------------------------------------------------
    RouteAITune& aiTune() { return aiTune_; }
    // What a shortcut asked of a route's sound, carried out; the answer is the sentence for the user.
    QString shortcutShapeBands(const support::Uuid& routeID, const std::map<int, double>& changesDb);
    QString shortcutAdjustLoudness(const support::Uuid& routeID, bool up);

    // --- The editor panel ------------------------------------------------------------------------
    // The trim slider while it is dragged: the route's chain only, so the trim is heard at once while
    // the record and the saved state keep the committed trim. Limited to -24...+12 dB.
    void previewOutputTrim(double trimDb, const support::Uuid& routeID);

    // --- The layout bar and the engagement views ------------------------------------------------------
    // Every saved layout, as layouts() lists them for the view.
    Q_PROPERTY(QVariantList savedLayouts READ savedLayoutsForView NOTIFY savedLayoutsChanged)
    // The engagement controller, whose questions the consent sheet answers.
    Q_PROPERTY(QObject* retention READ retentionForView CONSTANT)
    QVariantList savedLayoutsForView() const { return deskLayouts_->savedLayoutsForView(); }
    QObject* retentionForView();
    Q_SIGNAL void savedLayoutsChanged();

    // --- Intent bridge ------------------------------------------------------------------------------
    // Marks a shortcut's action: its label beside the activity light, and one more pulse.
    void markShortcutActivity(const QString& label) { noteShortcutActivity(label); }

signals:
    void routesChanged();
    void selectedRouteIDChanged();
    void availableProcessesChanged();
    void availableOutputDevicesChanged();
    void viewModeChanged();
    void isCorrectionPickerRequestedChanged();
    void liveEnginesChanged();
    void lastStartErrorChanged();
    void shortcutPulseCountChanged();
    void shortcutActivityLabelChanged();
    void isLowPowerModeChanged();
    void multichannelOutputChanged();
    void meterModelsChanged();
    // No route plays any more after a running route stopped (not emitted for restarts and hand-overs).
    void playbackEnded();
    void activeLayoutIDChanged();

private slots:
    void applicationStateChanged(Qt::ApplicationState state);

private:
    // Counts the starts and stops made inside one operation, so a restart or a hand-over between
    // two routes is not taken for the end of playback.
    class PlaybackIdleScope;

    // Construction and start-up.
    void restorePersistedState();
    void seedBundledGiftPlaylist(const std::optional<std::filesystem::path>& track);
    void installCallbacks();
    void runStartUp();
    void observeApplicationActivation();

    // Writes of the observable state (each announces only a real change).
    void setRoutes(std::vector<AppRoute> routes);
    // Applies `change` to the route's record, found by id now; false when there is none.
    template <class Change>
    bool mutateRoute(const support::Uuid& id, Change change);
    void setHealth(const support::Uuid& id, RouteHealth health);
    void setLastStartError(const support::Uuid& id, std::optional<std::string> text);
    void setLiveEngines(std::set<support::Uuid> live);
    void setAvailableProcesses(std::vector<ProcessDiscoveryService::Entry> entries);
    void setAvailableOutputDevices(std::vector<OutputDeviceInfo> devices);
    void refreshRouteList();

    // Process and device changes.
    void handleDiscoveryChange();
    void handleDiscoveryChangeFor(const support::Uuid& id);
    void handleOutputDeviceChange();
    void handleOutputDeviceChangeFor(const support::Uuid& id);
    void updateAutoPolling();
    const ProcessDiscoveryService::Entry* discoveredProcess(const std::string& bundleID) const;
    const ProcessDiscoveryService::Entry* availableProcess(const std::string& bundleID) const;
    // The route's record in place, without a copy; valid until the routes next change.
    const AppRoute* findRoute(const support::Uuid& id) const;
    bool isLive(const support::Uuid& id) const { return liveEngines_.count(id) != 0; }

    // Engines.
    std::optional<std::string> tapDeviceUID(const AppRoute& route) const;
    std::shared_ptr<RouteDSPChain> makeDSPChain(const AppRoute& route, std::optional<std::int64_t> channelCount) const;
    std::shared_ptr<RouteDSPChain> ensureDSPChain(const support::Uuid& routeID,
                                                  std::optional<std::int64_t> channelCount);
    void startAppRoute(const AppRoute& route, bool forceRestart);
    void startPlayerRoute(const AppRoute& route, bool forceRestart);
    // Resolves the route's format and starts its engine (once more as the stereo fallback when the
    // format allows it), unless `playsAlready` says the live engine plays that format; a failure is
    // recorded against the route.
    void startEngineForFormat(const AppRoute& route, bool forceRestart, RetentionRouteKind kind,
                              const std::function<bool(const RouteAudioFormat&)>& playsAlready,
                              const std::function<void(const RouteAudioFormat&)>& startEngine);
    bool runsFormat(const RouteAudioFormat& running, const RouteAudioFormat& resolved, const support::Uuid& id) const;
    void startAppEngine(const support::Uuid& routeID, const ProcessDiscoveryService::Entry& process,
                        const RouteAudioFormat& format);
    void startPlayerEngine(const support::Uuid& routeID, const RouteAudioFormat& format);
    void markStarted(const support::Uuid& routeID, const RouteAudioFormat& format, RetentionRouteKind kind);
    void recordStartFailure(const support::Uuid& routeID, RetentionRouteKind kind, RouteHealth health,
                            const std::string& text, RetentionOutcome outcome);
    void handleEngineFailure(const support::Uuid& routeID, std::uint64_t engineGeneration, const std::string& text);
    void showAudioFlow(const support::Uuid& routeID, bool flowing);
    // Whether the route shows the silence of its running engine.
    bool showsNoAudioFlowing(const AppRoute& record) const;
    bool capturedProcessEnded(const support::Uuid& routeID) const;
    void landPendingGlides(const support::Uuid& routeID);
    void rebuildChainsFromRoutes();
    void forgetRouteState(const support::Uuid& routeID);
    void stopEveryRoute();
    void reportPlaybackIdle();

    // Meter timer and tick.
    void updateMeterPolling();
    void retimeMeterTimerIfNeeded();
    bool glidePending() const;
    void meterRoute(const support::Uuid& id, RouteDSPChain& chain, double decay, double step, bool& appSignal,
                    bool& playerSignal, std::vector<support::Uuid>& recoveries);
    bool computeHeadphonePresence() const;
    void advanceGlides(const support::Uuid& routeID, RouteDSPChain& chain, double step);

    // Glides, edits, presets and readouts.
    void recordBandHabit(double gainDb, std::int64_t bandID);
    // The band Qs from the genre and correction, the beat bands the pulse borders show, and the
    // chain's bands copied back into the record.
    void recomputeEffectiveQs(const support::Uuid& routeID);
    void applyGlideStep(const BandTrimGlides::RouteStep& step, RouteDSPChain* chain);
    void setTrimAtOnce(double trimDb, const support::Uuid& routeID);
    void applyBandRequest(const BandTrimGlides::Outcome& outcome, std::int64_t bandID, const support::Uuid& routeID);
    void applyPresetCorrection(const EQPreset& preset, const support::Uuid& routeID, RouteDSPChain& chain);
    void applyPresetParametricEQ(const EQPreset& preset, const support::Uuid& routeID, RouteDSPChain& chain);

    // Persistence.
    void scheduleStatePersist();
    void persistStateNow();

    // View adapters.
    QString selectedRouteIDForView() const;
    void selectRoute(const QString& id);
    QVariantList availableProcessesForView() const;
    QVariantList availableOutputDevicesForView() const;
    QString viewModeForView() const;
    void setViewModeFromView(const QString& mode);
    QStringList liveRouteIDsForView() const;
    QVariantMap lastStartErrorForView() const;

    // Desk layouts.
    DeskLayouts::Desk deskForLayouts();
    void putDeskInPlace(DeskLayoutOperations::AppliedDesk desk);
    QString activeLayoutIDForView() const { return deskLayouts_->activeLayoutIDForView(); }

    // --- AI Tune, now playing and shortcuts ------------------------------------------------------
    RouteAITune::Desk deskForAITune();
    void noteShortcutActivity(const QString& label);
    void handleNowPlayingChange(const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next);
    void updateBroadcastPaused(const NowPlayingTrack& next);
    ShortcutShaping::RouteState shortcutRouteState(const AppRoute& route) const;
    void applyShortcutBandChange(const ShortcutShaping::BandChange& change, const AppRoute& route);

    RouteStoreEnvironment env_;
    support::UserDefaults& defaults_;
    const bool startServices_;
    DistributionChannel channel_;

    // Collaborators, in the order they are made.
    std::unique_ptr<MusicAppObserver> musicObserver_;
    std::unique_ptr<NowPlayingObserver> nowPlaying_;
    std::unique_ptr<LocalPlayerModel> playerModel_;
    std::unique_ptr<OnDeviceModelGate> aiGate_;
    std::unique_ptr<UpdateChecker> updateChecker_;
    std::unique_ptr<LanguagePreference> languagePreference_;
    std::unique_ptr<ProcessDiscoveryService> discovery_;
    std::unique_ptr<AudioOutputDeviceService> outputDevices_;
    RouteStatePersistence routePersistence_;
    std::unique_ptr<DeskLayouts> deskLayouts_;
    RetentionController& retention_;
    std::unique_ptr<CapturePermissionState> capturePermission_;
    RouteListModel routeList_;

    // Observable state.
    std::vector<AppRoute> routes_;
    std::optional<support::Uuid> selectedRouteID_;
    std::vector<ProcessDiscoveryService::Entry> availableProcesses_;
    std::vector<OutputDeviceInfo> availableOutputDevices_;
    MainViewMode viewMode_ = MainViewMode::eq;
    bool isCorrectionPickerRequested_ = false;
    RouteMeters meters_{*this};
    std::map<support::Uuid, std::string> lastStartError_;
    std::set<support::Uuid> liveEngines_;
    int shortcutPulseCount_ = 0;
    QString shortcutActivityLabel_;
    bool isLowPowerMode_ = false;
    bool isUIVisible_ = true;

    // Per-route audio state.
    std::map<support::Uuid, std::shared_ptr<RouteDSPChain>> dspChains_;
    std::map<support::Uuid, std::unique_ptr<RouteAudioEngine>> audioEngines_;
    // Which start made each route's capture engine: a failure reported by an engine that has since
    // been replaced carries an older number and is ignored, wherever the new engine was allocated.
    std::map<support::Uuid, std::uint64_t> audioEngineGenerations_;
    std::uint64_t lastEngineGeneration_ = 0;
    std::map<support::Uuid, std::shared_ptr<LocalFilePlayerEngine>> playerEngines_;
    std::map<support::Uuid, AudioObjectId> processObjectIDByRoute_;
    std::map<support::Uuid, CaptureWatchdog> captureWatchdogs_;
    // Application routes whose output device went away while they played and that could not start
    // on the default output yet: they start as soon as the output devices change.
    std::set<support::Uuid> awaitingDefaultOutput_;

    // Auto activation.
    std::optional<support::Uuid> lastSoleAutoRouteID_;
    std::set<std::string> broadcastPausedBundles_;
    std::unique_ptr<QTimer> autoPollTimer_;

    // Meter timer and tick.
    std::unique_ptr<QTimer> meterTimer_;
    double meterTimerInterval_ = 0;
    std::optional<double> lastMeterTickUptime_;
    std::optional<support::Date> lastAITickDate_;
    std::uint64_t meterUITick_ = 0;
    bool cachedHeadphonePresence_ = false;
    bool headphonePresenceDirty_ = true;

    // Saving.
    std::uint64_t persistGeneration_ = 0;
    bool persistPending_ = false;
    std::uint64_t settingsSaveGeneration_ = 0;
    std::optional<RouteStatePersistence::Bytes> lastPersistedStateData_;
    bool isRestoringState_ = false;
    bool preparedForQuit_ = false;

    // Playback-idle reporting across one operation.
    int idleScopeDepth_ = 0;
    bool runningRouteStoppedInScope_ = false;

    // Glides, edits, presets and readouts.
    BandTrimGlides glides_;
    BandHabit bandHabit_{defaults_};
    std::unique_ptr<PresetLibrary> presetLibrary_ = std::make_unique<PresetLibrary>(defaults_);
    CorrectionCoefficientsCache correctionCoefficientsCache_;

    // AI Tune with its song memory.
    RouteAITune aiTune_{env_, *playerModel_, *nowPlaying_, *musicObserver_, deskForAITune()};

    // Last: ended first, so no delayed work reaches a store being destroyed.
    support::LifetimeToken<RouteStore> lifetime_{*this};
};

class RouteStore::PlaybackIdleScope {
public:
    explicit PlaybackIdleScope(RouteStore& store) : store_(store) { ++store_.idleScopeDepth_; }
    ~PlaybackIdleScope() {
        if (--store_.idleScopeDepth_ > 0) return;
        const bool ended = store_.runningRouteStoppedInScope_ && store_.liveEngines_.empty();
        store_.runningRouteStoppedInScope_ = false;
        if (ended) store_.reportPlaybackIdle();
    }
    PlaybackIdleScope(const PlaybackIdleScope&) = delete;
    PlaybackIdleScope& operator=(const PlaybackIdleScope&) = delete;

private:
    RouteStore& store_;
};

template <class Change>
bool RouteStore::mutateRoute(const support::Uuid& id, Change change) {
    std::vector<AppRoute> next = routes_;
    const auto found = std::find_if(next.begin(), next.end(), [&](const AppRoute& r) { return r.id == id; });
    if (found == next.end()) return false;
    change(*found);
    setRoutes(std::move(next));
    return true;
}

}  // namespace sorvane
