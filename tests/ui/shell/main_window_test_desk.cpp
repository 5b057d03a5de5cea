/*
 * Backs the view tests with a route store built on a fixture's fakes, which the tests steer
 * through calls on this object. The constructor goes through reset(), so the fixture, store and
 * player engine exist before another method uses them. A later reset() replaces all three and then
 * emits storeChanged(), which tells holders of the old store to fetch the new one.
 */
#include "shell/main_window_test_desk.h"

namespace sorvane::testing {

MainWindowTestDesk::MainWindowTestDesk() {
    reset();
}

MainWindowTestDesk::~MainWindowTestDesk() = default;

void MainWindowTestDesk::reset() {
    // The store goes first, because assigning fixture_ destroys the fixture that made it.
    store_.reset();
    fixture_ = std::make_unique<Fixture>();
    store_ = fixture_->makeStore();
    playerEngine_ = std::make_shared<FakePlayerEngine>();
    emit storeChanged();
}

QString MainWindowTestDesk::addRoute(const QString& bundleID) {
    fixture_->addApp(bundleID.toStdString());
    return QString::fromStdString(fixture_->addRouteFor(*store_, bundleID.toStdString()).toString());
}

void MainWindowTestDesk::playTrack() {
    store_->playerModel()->attach(playerEngine_);
    store_->playerModel()->addFiles({"/music/song.flac"});
}

void MainWindowTestDesk::denyCapture() {
    store_->setAudioPermissionStatus(AudioCapturePermission::Status::denied);
}

void MainWindowTestDesk::setStoredBool(const QString& key, bool value) {
    fixture_->defaults.set(key.toStdString(), value);
}

QVariant MainWindowTestDesk::storedBool(const QString& key) const {
    const auto stored = fixture_->defaults.get<bool>(key.toStdString());
    // A key without a stored value gives an invalid QVariant, so a caller can tell it from a
    // stored false.
    return stored ? QVariant(*stored) : QVariant();
}

}  // namespace sorvane::testing
