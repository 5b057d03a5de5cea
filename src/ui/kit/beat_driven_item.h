// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common ground of the beat-driven overlays: the meter models they follow, their colour, and
// the environment's reduceDecorativeMotion, under which they draw nothing. They take no clicks.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/store/route_meter_levels.h"
#include "ui/kit/beat_layer.h"
#include "ui/kit/view_environment_follower.h"

namespace sorvane {

// An overlay is a stack of painted layers: a beat only moves their opacities, and a layer is
// painted again only when its look changes. Hidden, the overlay ignores the beat.
class BeatDrivenItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    // The routes' beat sources (BeatSource).
    Q_PROPERTY(QList<QObject*> meters READ meters WRITE setMeters NOTIFY metersChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool reduceDecorativeMotion READ reduceDecorativeMotion NOTIFY reduceDecorativeMotionChanged)
    // Rectangles (in the overlay's coordinates) that carry text, such as the top bar: the light
    // stays out of them.
    Q_PROPERTY(QVariantList quietAreas READ quietAreas WRITE setQuietAreas NOTIFY quietAreasChanged)

public:
    explicit BeatDrivenItem(QQuickItem* parent = nullptr);

    QList<QObject*> meters() const;
    void setMeters(const QList<QObject*>& meters);
    const QColor& accent() const { return accent_; }
    void setAccent(const QColor& accent);
    bool reduceDecorativeMotion() const;
    QVariantList quietAreas() const;
    void setQuietAreas(const QVariantList& areas);

    // The layers, bottom first.
    const std::vector<BeatLayer*>& layers() const { return layers_; }

signals:
    void metersChanged();
    void accentChanged();
    void reduceDecorativeMotionChanged();
    void quietAreasChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    // The beat levels of every meter, in order.
    std::vector<RouteMeterLevels::Bands> beatLevels() const;
    // A new layer above the others that draws within `reach` of the edges (0: anywhere); it keeps
    // out of the quiet areas unless `everywhere`.
    BeatLayer* addLayer(BeatLayer::Painter painter, double reach = 0, bool everywhere = false);
    // Sets the layers' opacities (and looks) for the beat now.
    virtual void showBeat() = 0;
    // Paints every layer again and shows the beat: the look changed.
    void repaintLayers();
    // Shows the beat unless the overlay is hidden.
    void followBeat();

private:
    QList<QPointer<QObject>> meters_;
    QColor accent_ = Qt::white;
    std::vector<BeatLayer*> layers_;
    std::vector<BeatLayer*> quietLayers_;
    QList<QRectF> quietAreas_;
    ViewEnvironmentFollower environment_;
};

}  // namespace sorvane
