// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The deck's now-playing strip: thirty rounded bars rippling with the player route's output level.
// It asks for frames (20 a second, 12 in low-power mode) only while the deck plays, the window is
// visible and the route is not silent; otherwise it stands still.
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "ui/store/route_meter_model.h"

namespace sorvane {

class NowPlayingWave : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteMeterModel* meter READ meter WRITE setMeter NOTIFY meterChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool lowPower READ lowPower WRITE setLowPower NOTIFY lowPowerChanged)
    Q_PROPERTY(bool uiVisible READ uiVisible WRITE setUiVisible NOTIFY uiVisibleChanged)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)
    Q_PROPERTY(int frameIntervalMs READ frameIntervalMs NOTIFY lowPowerChanged)

public:
    explicit NowPlayingWave(QQuickItem* parent = nullptr);

    RouteMeterModel* meter() const { return meter_; }
    void setMeter(RouteMeterModel* meter);
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing);
    bool lowPower() const { return lowPower_; }
    void setLowPower(bool lowPower);
    bool uiVisible() const { return uiVisible_; }
    void setUiVisible(bool visible);
    bool isAnimating() const { return frameTimer_.isActive(); }
    int frameIntervalMs() const { return lowPower_ ? 83 : 50; }

    void paint(QPainter* painter) override;

signals:
    void meterChanged();
    void isPlayingChanged();
    void lowPowerChanged();
    void uiVisibleChanged();
    void isAnimatingChanged();

private:
    double outputLevel() const;
    void updateTimer();

    QPointer<RouteMeterModel> meter_;
    QMetaObject::Connection meterConnection_;
    bool isPlaying_ = false;
    bool lowPower_ = false;
    bool uiVisible_ = true;
    QTimer frameTimer_;
};

}  // namespace sorvane
