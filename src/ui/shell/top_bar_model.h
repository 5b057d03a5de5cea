// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's top bar shows: the Capture pill for the number of live routes, and the
// segments of the EQ/community switch.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

struct CapturePillState {
    QString value;  // upper-cased, as the pill shows it
    bool isOn = false;
};

// "IDLE" and dim with no live route, otherwise "<n> LIVE" in the live accent.
CapturePillState capturePillState(int liveCount);

class TopBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int liveCount READ liveCount WRITE setLiveCount NOTIFY liveCountChanged)
    Q_PROPERTY(QString captureLabel READ captureLabel CONSTANT)
    Q_PROPERTY(QString captureValue READ captureValue NOTIFY liveCountChanged)
    Q_PROPERTY(bool captureIsOn READ captureIsOn NOTIFY liveCountChanged)
    Q_PROPERTY(QVariantList viewModes READ viewModes CONSTANT)

public:
    explicit TopBarModel(QObject* parent = nullptr);

    int liveCount() const { return liveCount_; }
    void setLiveCount(int count);
    QString captureLabel() const;
    QString captureValue() const { return capturePillState(liveCount_).value; }
    bool captureIsOn() const { return capturePillState(liveCount_).isOn; }
    // One entry per view mode in order: `mode` (the store's raw value), `label`, `icon`.
    QVariantList viewModes() const;

signals:
    void liveCountChanged();

private:
    int liveCount_ = 0;
};

}  // namespace sorvane
