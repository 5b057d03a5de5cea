// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/qt_position_source.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

namespace sorvane {
namespace {

// Adapts Qt Positioning's signals to the callbacks of a position feed. start() moves the handlers
// into a feed, which makes a backend, connects its signals and starts updates; a valid position
// passes through fixFrom to onFix. The handlers sit in a shared block that the lambdas hold as
// well, so a feed can be destroyed from inside a callback. With no backend the feed still reports
// a start and then an end, both from the event loop.
PositionFix fixFrom(const QGeoPositionInfo& info) {
    PositionFix fix;
    fix.latitude = info.coordinate().latitude();
    fix.longitude = info.coordinate().longitude();
    // A backend that gives no accuracy leaves the field at the default PositionFix has.
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        fix.horizontalAccuracyMeters = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    return fix;
}

// Owns the Qt source; destroying it stops the updates and silences the handlers.
class QtPositionFeed final : public PositionFeed {
public:
    explicit QtPositionFeed(PositionSource::Handlers handlers)
        : handlers_(std::make_shared<PositionSource::Handlers>(std::move(handlers))),
          source_(QtPositionSource::createBackend()) {
        if (!source_) {
            postEnded();
            return;
        }
        // The lambdas hold this block and not the feed itself: once the destructor has emptied it,
        // a late signal finds no handler to call.
        auto handlers_ref = handlers_;
        QObject::connect(source_, &QGeoPositionInfoSource::positionUpdated, source_,
                         [handlers_ref](const QGeoPositionInfo& info) {
                             if (!info.isValid()) return;
                             // A copy: the handler may destroy this feed.
                             if (auto onFix = handlers_ref->onFix) onFix(fixFrom(info));
                         });
        QObject::connect(source_, &QGeoPositionInfoSource::errorOccurred, source_,
                         [handlers_ref](QGeoPositionInfoSource::Error error) {
                             // A fix that is merely late is not the end of the stream.
                             if (error == QGeoPositionInfoSource::UpdateTimeoutError) return;
                             if (auto onEnded = handlers_ref->onEnded) onEnded();
                         });
        source_->startUpdates();
        // Posted, so onStarted runs from the event loop and not inside the constructor, before the
        // caller holds the feed. With source_ as context the call is dropped if the source goes
        // first.
        QTimer::singleShot(0, source_, [handlers_ref] {
            if (auto onStarted = handlers_ref->onStarted) onStarted();
        });
    }

    // Handlers are emptied first so nothing below can reach them. The source is deleted later
    // because this destructor may be running inside one of its signals.
    ~QtPositionFeed() override {
        *handlers_ = {};
        if (!source_) return;
        source_->stopUpdates();
        source_->disconnect();
        source_->deleteLater();
    }

private:
    void postEnded() {
        auto handlers_ref = handlers_;
        QTimer::singleShot(0, [handlers_ref] {
            if (auto onStarted = handlers_ref->onStarted) onStarted();
            // Looked up only after onStarted has run: if that destroyed the feed, the block is
            // empty and no end is reported.
            if (auto onEnded = handlers_ref->onEnded) onEnded();
        });
    }

    std::shared_ptr<PositionSource::Handlers> handlers_;
    QPointer<QGeoPositionInfoSource> source_;
};

}  // namespace

QGeoPositionInfoSource* QtPositionSource::createBackend() {
    QVariantMap parameters;
    parameters.insert(QStringLiteral("desktopId"), QString::fromLatin1(desktopId));
    if (auto* source = QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), parameters, nullptr))
        return source;
    return QGeoPositionInfoSource::createDefaultSource(parameters, nullptr);
}

std::unique_ptr<PositionFeed> QtPositionSource::start(Handlers handlers) {
    return std::make_unique<QtPositionFeed>(std::move(handlers));
}

}  // namespace sorvane
