// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/geoclue_location_permission.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QGeoPositionInfoSource>

#include "ui/layouts/qt_position_source.h"

namespace sorvane {

// A service that is not running yet still counts when the bus lists it as activatable. Asking for
// that list does not start it.
bool GeoClueLocationPermission::geoClueIsPresent() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QString name = QString::fromLatin1(geoClueServiceName);
    if (bus.interface()->isServiceRegistered(name)) return true;
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(name);
}

GeoClueLocationPermission::GeoClueLocationPermission(QObject* parent) : QObject(parent) {
    if (!geoClueIsPresent()) {
        // The field is set directly because no onChange handler can be attached during
        // construction; the owner reads the first value through status().
        status_ = Status::unavailable;
        return;
    }
    source_ = QtPositionSource::createBackend();
    if (!source_) {
        status_ = Status::unavailable;
        return;
    }
    source_->setParent(this);
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, [this] { setStatus(Status::authorized); });
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        // Other errors, such as a timed-out update, leave the status alone, so an unanswered
        // request stays undetermined and can be made again.
        if (error == QGeoPositionInfoSource::AccessError) setStatus(Status::denied);
        if (error == QGeoPositionInfoSource::ClosedError) setStatus(Status::unavailable);
    });
}

GeoClueLocationPermission::~GeoClueLocationPermission() = default;

void GeoClueLocationPermission::request() {
    // Without a source this does nothing, and the status stays unavailable as the constructor left
    // it.
    if (source_) source_->requestUpdate(requestTimeoutMilliseconds);
}

void GeoClueLocationPermission::setStatus(Status status) {
    if (status == status_) return;
    // The new value is stored before the handler runs, so a handler that reads status() already
    // sees it.
    status_ = status;
    if (onChange) onChange(status);
}

}  // namespace sorvane
