// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background of a layered surface (a bar, a panel, a row): fill and rim by its depth, a top
// light, and, when `accent` is not fully transparent, a second coloured rim, stronger while active.
// Where the view environment reduces transparency (the user's solid backdrop, the desktop's high
// contrast), the surface is opaque with a full-strength rim and no sheen.
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "ui/kit/hud_surface_depth.h"
#include "ui/kit/image_painted_item.h"
#include "ui/kit/view_environment_follower.h"

namespace sorvane {

class HUDSurfaceBackground : public sorvane::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int depth READ depthForView WRITE setDepthFromView NOTIFY depthChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    // Whether the surface draws its solid, higher-contrast form (the environment's reduceTransparency).
    Q_PROPERTY(bool isSolid READ isSolid NOTIFY isSolidChanged)

public:
    // The opaque fill of a solid surface, under its depth's tint.
    static constexpr QRgb solidBase = 0xff17191d;
    // The rim opacity of a solid surface at every depth.
    static constexpr double solidRimOpacity = 0.42;

    explicit HUDSurfaceBackground(QQuickItem* parent = nullptr);

    HUDSurfaceDepth depth() const { return depth_; }
    void setDepth(HUDSurfaceDepth depth);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    const QColor& accent() const { return accent_; }
    void setAccent(const QColor& accent);
    bool isActive() const { return isActive_; }
    void setIsActive(bool active);
    bool isSolid() const;

    // The accent rim's opening opacity, or none when the accent is fully transparent.
    static std::optional<double> accentRimOpacity(const QColor& accent, bool isActive);

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;

signals:
    void depthChanged();
    void cornerRadiusChanged();
    void accentChanged();
    void isActiveChanged();
    void isSolidChanged();

private:
    int depthForView() const { return static_cast<int>(depth_); }
    void setDepthFromView(int depth);

    HUDSurfaceDepth depth_ = HUDSurfaceDepth::panel;
    double cornerRadius_ = 12;
    QColor accent_ = Qt::transparent;
    bool isActive_ = false;
    ViewEnvironmentFollower environment_;
};

}  // namespace sorvane
