// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/view_environment_follower.h"

#include <QQuickItem>

#include "ui/kit/view_environment.h"

namespace sorvane {

// Links an item to its attached environment object: start() creates and subscribes to it, and
// follow() moves the single signal connection to whichever values are now in effect, calling back
// on each switch.
ViewEnvironmentFollower::ViewEnvironmentFollower(QQuickItem* item, Watched watched, std::function<void()> changed)
    : item_(item), watched_(watched), changed_(std::move(changed)) {}

void ViewEnvironmentFollower::start() {
    ViewEnvironmentAttached* attached = ViewEnvironment::attachedTo(item_, true);
    connect(attached, &ViewEnvironmentAttached::valuesChanged, this, &ViewEnvironmentFollower::follow);
    follow();
}

const ViewEnvironment& ViewEnvironmentFollower::values() const {
    return environment_ ? *environment_ : ViewEnvironment::defaults();
}

void ViewEnvironmentFollower::follow() {
    ViewEnvironmentAttached* attached = ViewEnvironment::attachedTo(item_, false);
    ViewEnvironment* now = attached ? attached->values() : &ViewEnvironment::defaults();
    // environment_ is null at first, so the call from start() gets past this test and runs
    // changed_ once, even with the defaults in effect.
    if (now == environment_) return;
    disconnect(environmentWatch_);
    environment_ = now;
    environmentWatch_ = connect(now, watched_, this, [this] { changed_(); });
    changed_();
}

}  // namespace sorvane
