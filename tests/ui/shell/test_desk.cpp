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

TestDesk::~TestDesk() = default;

void TestDesk::reset() {
    for (const AudioObjectId process : apps_) hw.removeProcess(process);
    apps_.clear();
    store_ = makeStore();
    emit storeChanged();
}

qint64 TestDesk::addApp(const QString& bundleID, bool playing) {
    const AudioObjectId id = RouteStoreFixture::addApp(bundleID.toStdString(), playing);
    apps_.push_back(id);
    store_->discovery().refresh();
    return id;
}

QString TestDesk::addRoute(const QString& bundleID) {
    return QString::fromStdString(addRouteFor(*store_, bundleID.toStdString()).toString());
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

}  // namespace sorvane::testing
