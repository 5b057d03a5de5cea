// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's "dim flashing lights" accessibility setting. Linux desktops have no such setting, so
// it reads false and never changes; the main window still feeds it into reduceDecorativeMotion.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class FlashingLightsPolicy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dimFlashingLights READ dimFlashingLights CONSTANT)

public:
    explicit FlashingLightsPolicy(QObject* parent = nullptr) : QObject(parent) {}

    bool dimFlashingLights() const { return false; }
};

}  // namespace sorvane
