// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/test_desk.h"

#include <QFile>
#include <QQmlEngine>

#include <algorithm>
#include <limits>

#include "core/support/raw_value.h"
#include "core/updates/app_update.h"
#include "ui/engagement/retention_controller.h"
#include "ui/layouts/location_layout_controller.h"

namespace sorvane::testing {

namespace {

// Gives the view tests a working route store over simulated hardware and lets them read back what
// the views changed. Route ids travel as text: addRoute and addPlayerRoute hand them out, and
// calls that take one parse it again first, so malformed text ends like an unknown route, with an
// empty string, false, NaN or no action. The fixture holds the hardware, settings and delivery log
// that the store works on. Each reset replaces fixture, store and player engine together, so a
// store or optimizer pointer obtained earlier must be fetched again afterwards.
std::optional<support::Uuid> parseID(const QString& routeID) {
    return support::Uuid::parse(routeID.toStdString());
}

}  // namespace

// Goes through reset so that a new desk and a reset one start in the same state. Nothing can be
// connected to storeChanged yet, so this first signal reaches nobody.
TestDesk::TestDesk() {
    reset();
}

TestDesk::~TestDesk() {
    // Ends the store while the optimizer, the engine pointer and the fixture all still exist. Left
    // to reverse member order, the first two would go before it.
    store_.reset();
}

void TestDesk::reset() {
    // The optimizer was built on the old fixture's settings and the store came from that fixture,
    // so both must be gone before the assignment to fixture_ destroys it.
    optimizer_.reset();
    store_.reset();
    fixture_ = std::make_unique<Fixture>();
    store_ = fixture_->makeStore();
    playerEngine_ = std::make_shared<FakePlayerEngine>();
    // Comes last, so a binding that reads the store on this signal finds the new one and not the
    // null left in between.
    emit storeChanged();
}

qint64 TestDesk::addApp(const QString& bundleID, bool playing) {
    const AudioObjectId id = fixture_->addApp(bundleID.toStdString(), playing);
    store_->discovery().refresh();
    return id;
}

QString TestDesk::addRoute(const QString& bundleID) {
    return QString::fromStdString(fixture_->addRouteFor(*store_, bundleID.toStdString()).toString());
}

QString TestDesk::activationMode(const QString& routeID) const {
    const auto id = parseID(routeID);
    const auto record = id ? store_->route(*id) : std::nullopt;
    return record ? QString::fromLatin1(rawValue(record->activationMode).data()) : QString();
}

bool TestDesk::isLive(const QString& routeID) const {
    const auto id = parseID(routeID);
    // A route is live when the store holds an engine for it, whatever its record says. The id is
    // tested first because a malformed one has no value to look up.
    return id && store_->liveEngines().contains(*id);
}

int TestDesk::routeCount() const {
    return static_cast<int>(store_->routes().size());
}

void TestDesk::playTrack() {
    // The fake engine goes in before the file, so the model already has its engine when the track
    // arrives.
    store_->playerModel()->attach(playerEngine_);
    store_->playerModel()->addFiles({"/music/song.flac"});
}

void TestDesk::denyCapture() {
    // The fault is armed just for the probe. Clearing it afterwards keeps later tap creation from
    // failing too, but it also removes any other fault set on the hardware.
    fixture_->hw.failCall(SimulatedAudioHardware::Call::createProcessTap, hardware_status::illegalOperation);
    store_->capturePermission()->probe();
    fixture_->hw.clearFaults();
}

void TestDesk::setStoredBool(const QString& key, bool value) {
    fixture_->defaults.set(key.toStdString(), value);
}

QVariant TestDesk::storedBool(const QString& key) const {
    const auto stored = fixture_->defaults.get<bool>(key.toStdString());
    return stored ? QVariant(*stored) : QVariant();
}

bool TestDesk::isStored(const QString& key) const {
    return fixture_->defaults.contains(key.toStdString());
}

// --- The editor panel's view tests ----------------------------------------------------------------

double TestDesk::bandGain(const QString& routeID, int band) const {
    const auto id = parseID(routeID);
    const auto record = id ? store_->route(*id) : std::nullopt;
    // The range is checked while band is still signed, since -1 cast to size_t would become a huge
    // index. With ten bands, 0 to 9 are read and -1 or 10 give NaN, which has to be tested with
    // isNaN because it equals nothing.
    if (!record || band < 0 || band >= static_cast<int>(record->customEQBands.size()))
        return std::numeric_limits<double>::quiet_NaN();
    return record->customEQBands[static_cast<std::size_t>(band)].gainDb;
}

bool TestDesk::isMuted(const QString& routeID) const {
    const auto id = parseID(routeID);
    const auto record = id ? store_->route(*id) : std::nullopt;
    // False also stands for an unknown route, so a test expecting false should be sure of its id.
    return record && record->isMuted;
}

// --- The editor's preset controls and the optimizer console ---------------------------------------

QUrl TestDesk::writeTextFile(const QString& name, const QString& contents) {
    // Writing a name again replaces the earlier contents. The folder belongs to the desk, so files
    // outlive a reset; a file that can't be opened gives an empty URL.
    QFile file(files_.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(contents.toUtf8());
    return QUrl::fromLocalFile(file.fileName());
}

QObject* TestDesk::optimizer() {
    if (!optimizer_) {
        optimizer_ = std::make_unique<OptimizationEngineModel>(fixture_->defaults);
        // An object without a parent that an invokable returns would otherwise pass to the QML
        // engine, whose garbage collector could delete it while optimizer_ still owns it.
        QQmlEngine::setObjectOwnership(optimizer_.get(), QQmlEngine::CppOwnership);
    }
    return optimizer_.get();
}

// --- Desk layouts and engagement ----------------------------------------------------------------

void TestDesk::setStoredString(const QString& key, const QString& value) {
    fixture_->defaults.set(key.toStdString(), value.toStdString());
}

QString TestDesk::addPlace(const QString& name) {
    store_->locationLayouts()->addPlace(name.toStdString(), 52.52, 13.405);
    // The id is taken from the last place in the list, which relies on addPlace appending.
    return QString::fromStdString(store_->locationLayouts()->places().back().id.toString());
}

QString TestDesk::placeLinkedLayout(const QString& placeID) const {
    // Ids are compared as text, so placeID must be spelled as addPlace returned it. A place with
    // no linked layout gives the same empty text as an unknown place.
    for (const SavedPlace& place : store_->locationLayouts()->places())
        if (QString::fromStdString(place.id.toString()) == placeID && place.linkedLayoutID)
            return QString::fromStdString(place.linkedLayoutID->toString());
    return QString();
}

QString TestDesk::analyticsConsent() const {
    const std::string_view consent = rawValue(store_->retention().state().analyticsConsent);
    return QString::fromUtf8(consent.data(), static_cast<qsizetype>(consent.size()));
}

// --- The window's bindings ---------------------------------------------------------------------------

void TestDesk::addCorrectionProfile(const QString& routeID) {
    const auto id = parseID(routeID);
    // Only malformed text stops here; a well-formed id that matches no route is still passed to
    // the store.
    if (!id) return;
    store_->addCorrectionProfile(
        HeadphoneProfile("test-phones", "Test Phones", "Test", std::nullopt, HeadphoneProfile::ProfileType::parametric,
                         -2, {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 1000, 3, 1)}, std::nullopt,
                         std::nullopt, std::nullopt, false),
        *id);
}

bool TestDesk::isCorrectionBypassed(const QString& routeID) const {
    const auto id = parseID(routeID);
    const auto record = id ? store_->route(*id) : std::nullopt;
    return record && record->correctionBypassed;
}

bool TestDesk::isEQBypassed(const QString& routeID) const {
    const auto id = parseID(routeID);
    const auto record = id ? store_->route(*id) : std::nullopt;
    return record && record->customEQBypassed;
}

void TestDesk::enableSafetyCeiling(const QString& routeID) {
    const auto id = parseID(routeID);
    // The ceiling is switched on in the route's processing chain; when the store returns no chain,
    // the call has no effect.
    if (const auto chain = id ? store_->dspChain(*id) : nullptr) chain->setSafetyCeilingEnabled(true);
}

void TestDesk::playAudio(int cycles) {
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // Every capture runs before the render, so the speakers' cycle follows fresh input. At 48
        // kHz, 480 frames are 10 ms; with two aggregate devices, playAudio(3) makes six capture
        // cycles and three render cycles.
        for (const AudioObjectId aggregate : fixture_->hw.liveAggregateDevices())
            fixture_->hw.runCaptureCycle(aggregate, 480);
        fixture_->hw.runRenderCycle(fixture_->speakers, 480);
    }
}

int TestDesk::recordedEventCount(const QString& kind) const {
    const auto wanted = support::fromRawValue<RetentionEventKind>(kind.toStdString());
    // A misspelled kind gives 0, just like a kind that was never recorded.
    if (!wanted) return 0;
    const auto matches = [&](const RetentionEvent& event) { return event.kind == *wanted; };
    auto count = std::count_if(store_->retention().state().preConsentEvents.begin(),
                               store_->retention().state().preConsentEvents.end(), matches);
    // Events still waiting for consent and events already passed to delivery are added up: one
    // waiting and two in a call make 3. An event present in two calls counts twice.
    for (const auto& call : fixture_->delivery.calls)
        count += std::count_if(call.events.begin(), call.events.end(), matches);
    return static_cast<int>(count);
}

void TestDesk::offerUpdate(const QString& downloadURL, const QString& releaseNotesURL, const QStringList& highlights) {
    AppUpdate update{"2.1", downloadURL.toStdString(), std::nullopt, {}};
    // Empty text leaves the optional unset, so an offer without notes differs from one with an
    // empty address.
    if (!releaseNotesURL.isEmpty()) update.releaseNotesURL = releaseNotesURL.toStdString();
    for (const QString& highlight : highlights) update.highlights.push_back(highlight.toStdString());
    store_->updateChecker()->present(update);
}

// --- The player deck ---------------------------------------------------------------------------------

QString TestDesk::addPlayerRoute() {
    store_->outputDevices().refresh();
    store_->addLocalPlayerRoute();
    // The new route is found by its kind, so the first local player route in the store's order is
    // returned, even if a second one was just added.
    for (const AppRoute& route : store_->routes()) {
        if (route.kind == RouteKind::localPlayer) return QString::fromStdString(route.id.toString());
    }
    return {};
}

void TestDesk::queueTracks(const QStringList& paths) {
    store_->playerModel()->attach(playerEngine_);
    std::vector<std::filesystem::path> files;
    for (const QString& path : paths) files.emplace_back(path.toStdString());
    store_->playerModel()->addFiles(files);
}

}  // namespace sorvane::testing
