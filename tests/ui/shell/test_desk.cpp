#include "shell/test_desk.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace sorvane::testing {

namespace {

std::optional<support::Uuid> parseID(const QString& routeID) {
    return support::Uuid::parse(routeID.toStdString());
}

void registerTestDesk() {
    qmlRegisterSingletonType<TestDesk>("Zephra.ShellTest", 1, 0, "TestDesk",
                                       [](QQmlEngine*, QJSEngine*) -> QObject* { return new TestDesk; });
}
Q_COREAPP_STARTUP_FUNCTION(registerTestDesk)

}  // namespace

TestDesk::TestDesk() {
    reset();
}

TestDesk::~TestDesk() {
    store_.reset();
}

void TestDesk::reset() {
    store_.reset();
    fixture_ = std::make_unique<Fixture>();
    store_ = fixture_->makeStore();
    playerEngine_ = std::make_shared<FakePlayerEngine>();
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
    return id && store_->liveEngines().contains(*id);
}

int TestDesk::routeCount() const {
    return static_cast<int>(store_->routes().size());
}

void TestDesk::playTrack() {
    store_->playerModel()->attach(playerEngine_);
    store_->playerModel()->addFiles({"/music/song.flac"});
}

void TestDesk::denyCapture() {
    store_->setAudioPermissionStatus(AudioCapturePermission::Status::denied);
}

void TestDesk::setStoredBool(const QString& key, bool value) {
    fixture_->defaults.set(key.toStdString(), value);
}

QVariant TestDesk::storedBool(const QString& key) const {
    const auto stored = fixture_->defaults.get<bool>(key.toStdString());
    return stored ? QVariant(*stored) : QVariant();
}

// --- The player deck ---------------------------------------------------------------------------------

QString TestDesk::addPlayerRoute() {
    store_->outputDevices().refresh();
    store_->addLocalPlayerRoute();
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
