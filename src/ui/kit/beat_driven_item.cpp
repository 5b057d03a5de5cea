#include "ui/kit/beat_driven_item.h"

#include <QtQml/qqml.h>

#include "ui/kit/view_environment.h"
#include "ui/store/route_meter_model.h"

namespace sorvane {

BeatDrivenItem::BeatDrivenItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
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
    for (const auto& meter : meters_) {
        if (meter) disconnect(meter, nullptr, this, nullptr);
    }
    meters_.clear();
    for (QObject* object : meters) {
        auto* meter = qobject_cast<RouteMeterModel*>(object);
        if (!meter) continue;
        meters_.append(meter);
        connect(meter, &RouteMeterModel::beatLevelsChanged, this, [this] { update(); });
        connect(meter, &QObject::destroyed, this, [this] { update(); });
    }
    emit metersChanged();
    update();
}

void BeatDrivenItem::setAccent(const QColor& accent) {
    if (accent_ == accent) return;
    accent_ = accent;
    emit accentChanged();
    update();
}

bool BeatDrivenItem::reduceDecorativeMotion() const {
    return environment_ ? environment_->reduceDecorativeMotion() : ViewEnvironment::defaults().reduceDecorativeMotion();
}

void BeatDrivenItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    auto* attached =
        qobject_cast<ViewEnvironmentAttached*>(qmlAttachedPropertiesObject<ViewEnvironment>(this, true));
    connect(attached, &ViewEnvironmentAttached::valuesChanged, this, &BeatDrivenItem::followEnvironment);
    followEnvironment();
}

void BeatDrivenItem::followEnvironment() {
    auto* attached =
        qobject_cast<ViewEnvironmentAttached*>(qmlAttachedPropertiesObject<ViewEnvironment>(this, false));
    ViewEnvironment* now = attached ? attached->values() : &ViewEnvironment::defaults();
    if (now == environment_) return;
    disconnect(environmentWatch_);
    environment_ = now;
    environmentWatch_ = connect(now, &ViewEnvironment::reduceDecorativeMotionChanged, this, [this] {
        emit reduceDecorativeMotionChanged();
        update();
    });
    emit reduceDecorativeMotionChanged();
    update();
}

std::vector<RouteMeterLevels::Bands> BeatDrivenItem::beatLevels() const {
    std::vector<RouteMeterLevels::Bands> levels;
    for (const auto& meter : meters_) {
        if (auto* model = qobject_cast<RouteMeterModel*>(meter.data())) levels.push_back(model->beatLevels());
    }
    return levels;
}

}  // namespace sorvane
