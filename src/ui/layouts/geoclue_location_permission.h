// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The location permission as GeoClue answers it: a fix means allowed, an access error means refused,
// and no positioning service at all means unavailable.
#include <QObject>
#include <QPointer>

#include "core/layouts/location_permission.h"

class QGeoPositionInfoSource;

namespace sorvane {

class GeoClueLocationPermission final : public QObject, public LocationPermission {
    Q_OBJECT

public:
    // How long one request waits for GeoClue (and the user answering its agent).
    static constexpr int requestTimeoutMilliseconds = 60000;

    static constexpr const char* geoClueServiceName = "org.freedesktop.GeoClue2";

    explicit GeoClueLocationPermission(QObject* parent = nullptr);
    ~GeoClueLocationPermission() override;

    Status status() const override { return status_; }
    void request() override;

    // Whether GeoClue runs on the system bus or can be started there.
    static bool geoClueIsPresent();

private:
    void setStatus(Status status);

    QPointer<QGeoPositionInfoSource> source_;
    Status status_ = Status::notDetermined;
};

}  // namespace sorvane
