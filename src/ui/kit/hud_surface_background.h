#pragma once
// The background of a layered surface (a bar, a panel, a row): fill and rim by its depth, a top
// light, and, when `accent` is not fully transparent, a second coloured rim, stronger while active.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "ui/kit/hud_surface_depth.h"

namespace sorvane {

class HUDSurfaceBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int depth READ depthForView WRITE setDepthFromView NOTIFY depthChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)

public:
    explicit HUDSurfaceBackground(QQuickItem* parent = nullptr);

    HUDSurfaceDepth depth() const { return depth_; }
    void setDepth(HUDSurfaceDepth depth);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    const QColor& accent() const { return accent_; }
    void setAccent(const QColor& accent);
    bool isActive() const { return isActive_; }
    void setIsActive(bool active);

    // The accent rim's opening opacity, or none when the accent is fully transparent.
    static std::optional<double> accentRimOpacity(const QColor& accent, bool isActive);

    void paint(QPainter* painter) override;

signals:
    void depthChanged();
    void cornerRadiusChanged();
    void accentChanged();
    void isActiveChanged();

private:
    int depthForView() const { return static_cast<int>(depth_); }
    void setDepthFromView(int depth);

    HUDSurfaceDepth depth_ = HUDSurfaceDepth::panel;
    double cornerRadius_ = 12;
    QColor accent_ = Qt::transparent;
    bool isActive_ = false;
};

}  // namespace sorvane
