#include "shell/test_desk.h"

namespace sorvane::testing {

TestDesk::TestDesk() {
    reset();
}

TestDesk::~TestDesk() = default;

void TestDesk::reset() {
    store_.reset();
    fixture_ = std::make_unique<Fixture>();
    store_ = fixture_->makeStore();
    playerEngine_ = std::make_shared<FakePlayerEngine>();
    emit storeChanged();
}

QString TestDesk::addRoute(const QString& bundleID) {
    fixture_->addApp(bundleID.toStdString());
    return QString::fromStdString(fixture_->addRouteFor(*store_, bundleID.toStdString()).toString());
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

}  // namespace sorvane::testing
