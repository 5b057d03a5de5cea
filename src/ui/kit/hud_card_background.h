// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background of a card (banners and the like): a faint primary fill, a top light and a
// gradient rim, all inside a rounded rectangle of `cornerRadius`.
#include <QtQml/qqmlregistration.h>

#include "ui/kit/image_painted_item.h"

namespace sorvane {

class HUDCardBackground : public sorvane::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit HUDCardBackground(QQuickItem* parent = nullptr);

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void cornerRadiusChanged();

private:
    double cornerRadius_ = 12;
};

}  // namespace sorvane
