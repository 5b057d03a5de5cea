#pragma once
// The common ground of the beat-driven overlays: the meter models they follow, their colour, and
// the environment's reduceDecorativeMotion, under which they draw nothing. They take no clicks.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/store/route_meter_levels.h"

namespace sorvane {

class ViewEnvironment;

class BeatDrivenItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    // The routes' RouteMeterModel objects.
    Q_PROPERTY(QList<QObject*> meters READ meters WRITE setMeters NOTIFY metersChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool reduceDecorativeMotion READ reduceDecorativeMotion NOTIFY reduceDecorativeMotionChanged)

public:
    explicit BeatDrivenItem(QQuickItem* parent = nullptr);

    QList<QObject*> meters() const;
    void setMeters(const QList<QObject*>& meters);
    const QColor& accent() const { return accent_; }
    void setAccent(const QColor& accent);
    bool reduceDecorativeMotion() const;

signals:
    void metersChanged();
    void accentChanged();
    void reduceDecorativeMotionChanged();

protected:
    void componentComplete() override;
    // The beat levels of every meter, in order.
    std::vector<RouteMeterLevels::Bands> beatLevels() const;

private:
    void followEnvironment();

    QList<QPointer<QObject>> meters_;
    QColor accent_ = Qt::white;
    QPointer<ViewEnvironment> environment_;
    QMetaObject::Connection environmentWatch_;
};

}  // namespace sorvane
