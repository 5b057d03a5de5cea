// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tinted symbol of the project's own icon set: `KitIcon { name: "power"; size: 14; color: "white" }`.
//
// Icons are 24 × 24 SVG line art in resources/icons/<name>.svg (SVG Tiny, as Qt SVG reads it), drawn
// with stroke="currentColor" (or fill), which takes the tint; any other colour becomes a shade of the
// tint (SvgIcon). Every .svg file of that folder is compiled into the Zephra.Kit library
// under ":/icons/" (src/ui/kit/CMakeLists.txt collects them), so adding an icon is adding its file
// and re-running CMake. An unknown name draws nothing.
#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/kit/image_painted_item.h"

namespace sorvane {

class KitIcon : public sorvane::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY nameChanged)

public:
    explicit KitIcon(QQuickItem* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    double size() const { return size_; }
    void setSize(double size);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    // Whether the icon set holds `name`.
    bool isAvailable() const;

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void sizeChanged();
    void colorChanged();

private:
    QString name_;
    double size_ = 16;
    QColor color_ = Qt::white;
};

}  // namespace sorvane
