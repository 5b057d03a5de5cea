// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a C++ item on the view environment in effect for it (the nearest installed values, followed
// through reparenting and later installations) and tells the item when one value it watches changes.
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QQuickItem;

namespace sorvane {

class ViewEnvironment;

// A member of the item, not a child: it goes before the base item leaves its parent, so the
// environment's answer to that move never reaches a half-destroyed item.
class ViewEnvironmentFollower final : public QObject {
public:
    using Watched = void (ViewEnvironment::*)();

    // `changed` runs when other values come into effect or the values' `watched` signal fires.
    ViewEnvironmentFollower(QQuickItem* item, Watched watched, std::function<void()> changed);

    // Starts following; the item calls it once its component is complete.
    void start();
    // The values in effect: the defaults until started.
    const ViewEnvironment& values() const;

private:
    void follow();

    QQuickItem* item_;
    Watched watched_;
    std::function<void()> changed_;
    QPointer<ViewEnvironment> environment_;
    QMetaObject::Connection environmentWatch_;
};

}  // namespace sorvane
