// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/beat_driven_item.h"

#include "ui/kit/beat_source.h"
#include "ui/kit/view_environment.h"

namespace sorvane {

// Ties a stack of painted layers to a set of beat sources. A level change in any meter reaches
// followBeat, which calls the subclass's showBeat only while the item is visible; becoming visible
// again calls it once more. A change of look, such as a new accent, goes through repaintLayers,
// which paints the layers anew before showing the beat. The environment follower begins in
// componentComplete, and its changes of reduced motion are passed on as this item's own signal.
BeatDrivenItem::BeatDrivenItem(QQuickItem* parent)
    : QQuickItem(parent), environment_(this, &ViewEnvironment::reduceDecorativeMotionChanged, [this] {
          emit reduceDecorativeMotionChanged();
          followBeat();
      }) {
    setAcceptedMouseButtons(Qt::NoButton);
}

QList<QObject*> BeatDrivenItem::meters() const {
    QList<QObject*> list;
    for (const auto& meter : meters_) {
        if (meter) list.append(meter.data());
    }
    return list;
}

void BeatDrivenItem::setMeters(const QList<QObject*>& meters) {
    // The old connections go first: a meter that is in both lists would otherwise call followBeat
    // twice per change, and a dropped one would keep driving the overlay.
    for (const auto& meter : meters_) {
        if (meter) disconnect(meter, nullptr, this, nullptr);
    }
    meters_.clear();
    for (QObject* object : meters) {
        auto* meter = qobject_cast<BeatSource*>(object);
        // Null entries and objects that are not a BeatSource are skipped, so meters() can return
        // fewer objects than were set.
        if (!meter) continue;
        meters_.append(meter);
        connect(meter, &BeatSource::beatLevelsChanged, this, &BeatDrivenItem::followBeat);
        // By the time destroyed is emitted the QPointer already reads null, so this call shows the
        // beat without the lost meter, whose empty entry stays in meters_ and is passed over.
        connect(meter, &QObject::destroyed, this, &BeatDrivenItem::followBeat);
    }
    emit metersChanged();
    followBeat();
}

void BeatDrivenItem::setAccent(const QColor& accent) {
    if (accent_ == accent) return;
    accent_ = accent;
    emit accentChanged();
    repaintLayers();
}

bool BeatDrivenItem::reduceDecorativeMotion() const {
    return environment_.values().reduceDecorativeMotion();
}

QVariantList BeatDrivenItem::quietAreas() const {
    QVariantList list;
    for (const QRectF& area : quietAreas_) list.append(area);
    return list;
}

void BeatDrivenItem::setQuietAreas(const QVariantList& areas) {
    QList<QRectF> rects;
    for (const QVariant& area : areas) {
        const QRectF rect = area.toRectF();
        // Only rectangles with positive width and height count. The comparison below sees the
        // filtered list, so adding an empty rectangle changes nothing and emits nothing.
        if (rect.isValid()) rects.append(rect);
    }
    if (rects == quietAreas_) return;
    quietAreas_ = rects;
    for (BeatLayer* layer : quietLayers_) layer->setQuietAreas(quietAreas_);
    emit quietAreasChanged();
}

void BeatDrivenItem::componentComplete() {
    QQuickItem::componentComplete();
    environment_.start();
}

// Hidden, the overlay skips the beat; shown again, it catches up at once.
void BeatDrivenItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue) followBeat();
}

std::vector<RouteMeterLevels::Bands> BeatDrivenItem::beatLevels() const {
    std::vector<RouteMeterLevels::Bands> levels;
    for (const auto& meter : meters_) {
        if (auto* model = qobject_cast<BeatSource*>(meter.data())) levels.push_back(model->beatLevels());
    }
    return levels;
}

BeatLayer* BeatDrivenItem::addLayer(BeatLayer::Painter painter, double reach, bool everywhere) {
    auto* layer = new BeatLayer(this, std::move(painter), reach);
    layers_.push_back(layer);
    if (!everywhere) {
        quietLayers_.push_back(layer);
        // Areas set before the layer existed are handed over here; setQuietAreas only reaches the
        // layers present when it runs.
        layer->setQuietAreas(quietAreas_);
    }
    return layer;
}

void BeatDrivenItem::repaintLayers() {
    for (BeatLayer* layer : layers_) layer->repaint();
    followBeat();
}

void BeatDrivenItem::followBeat() {
    if (isVisible()) showBeat();
}

}  // namespace sorvane
