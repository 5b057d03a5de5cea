// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/view_environment.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace sorvane {

namespace {

// Announces every installation, so readers below a new installation find it without a walk on
// every read. Installations happen once per window, so the broadcast stays rare.
class InstallationBroadcast : public QObject {
    Q_OBJECT
public:
    // Created on first use and kept for the whole run, so attached objects that go away late
    // during shutdown still find a live broadcast to disconnect from.
    static InstallationBroadcast& shared() {
        static auto* const broadcast = new InstallationBroadcast();
        return *broadcast;
    }
signals:
    void installationsChanged();
};

// The next object up: an item's visual parent, a window's root for its content item, or the
// object parent otherwise.
QObject* ancestorOf(QObject* object) {
    // The visual parent goes first because it can differ from the object parent, and values follow
    // the visual tree. A content item has no visual parent, so the second test carries the walk
    // from it to the window, where an installation may sit too.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (item->parentItem()) return item->parentItem();
        if (item->window() && item->window()->contentItem() == item) return item->window();
        return item->parent();
    }
    return object->parent();
}

// Passing false keeps the lookup from creating an attached object on each ancestor it passes; an
// object without one simply has nothing installed.
ViewEnvironment* installedOn(QObject* object) {
    const ViewEnvironmentAttached* attached = ViewEnvironment::attachedTo(object, false);
    return attached ? attached->installed() : nullptr;
}

}  // namespace

ViewEnvironment::ViewEnvironment(QObject* parent) : QObject(parent) {}

ViewEnvironmentAttached* ViewEnvironment::attachedTo(QObject* object, bool create) {
    // The function QML registers for the type: attached objects are kept per object and function.
    const auto function = reinterpret_cast<QQmlAttachedPropertiesFunc>(&ViewEnvironment::qmlAttachedProperties);
    return qobject_cast<ViewEnvironmentAttached*>(qmlAttachedPropertiesObject(object, function, create));
}

ViewEnvironment& ViewEnvironment::defaults() {
    static auto* const values = new ViewEnvironment();
    return *values;
}

// The walk starts at the object itself, so its own installation beats one further up. With A
// installed on the root and B on a panel, an item in the panel gets B and an item beside the panel
// gets A. The result is not null.
ViewEnvironment* ViewEnvironment::resolvedFor(QObject* object) {
    for (QObject* current = object; current; current = ancestorOf(current)) {
        if (ViewEnvironment* values = installedOn(current)) return values;
    }
    return &defaults();
}

ViewEnvironmentAttached* ViewEnvironment::qmlAttachedProperties(QObject* object) {
    return new ViewEnvironmentAttached(object);
}

// This setter and those below return early on an equal value, so bindings don't run again for
// nothing, and store the value before emitting, so a handler reads the new one.
void ViewEnvironment::setMinimalMotion(bool value) {
    if (minimalMotion_ == value) return;
    minimalMotion_ = value;
    emit minimalMotionChanged();
}

void ViewEnvironment::setReduceDecorativeMotion(bool value) {
    if (reduceDecorativeMotion_ == value) return;
    reduceDecorativeMotion_ = value;
    emit reduceDecorativeMotionChanged();
}

void ViewEnvironment::setReduceTransparency(bool value) {
    if (reduceTransparency_ == value) return;
    reduceTransparency_ = value;
    emit reduceTransparencyChanged();
}

void ViewEnvironment::setLowPower(bool value) {
    if (lowPower_ == value) return;
    lowPower_ = value;
    emit lowPowerChanged();
}

void ViewEnvironment::setUiVisible(bool value) {
    if (uiVisible_ == value) return;
    uiVisible_ = value;
    emit uiVisibleChanged();
}

void ViewEnvironment::setGenreTheme(const GenreTheme& theme) {
    if (genreTheme_ == theme) return;
    genreTheme_ = theme;
    emit genreThemeChanged();
}

// Only the broadcast and the owner's own reparenting are connected here; the ancestors are watched
// from the first read on, which keeps unread objects cheap.
ViewEnvironmentAttached::ViewEnvironmentAttached(QObject* owner) : QObject(owner), owner_(owner) {
    connect(&InstallationBroadcast::shared(), &InstallationBroadcast::installationsChanged, this,
            &ViewEnvironmentAttached::resolve);
    if (auto* item = qobject_cast<QQuickItem*>(owner)) {
        connect(item, &QQuickItem::parentChanged, this, &ViewEnvironmentAttached::resolve);
    }
}

ViewEnvironment* ViewEnvironmentAttached::values() {
    if (!resolvedOnce_) {
        resolvedOnce_ = true;
        resolved_ = ViewEnvironment::resolvedFor(owner_);
        watchAncestors();
    }
    // resolved_ turns null when its values are destroyed, so readers get the defaults until the
    // queued broadcast finds the next installation.
    return resolved_ ? resolved_.data() : &ViewEnvironment::defaults();
}

// Null uninstalls, and readers below then fall back to the next installation up.
void ViewEnvironmentAttached::install(ViewEnvironment* values) {
    if (installed_ == values) return;
    if (installed_) disconnect(installed_, &QObject::destroyed, this, nullptr);
    installed_ = values;
    if (values) {
        // Queued, so readers look again from the event loop, once the destruction is over, rather
        // than in the middle of it.
        connect(values, &QObject::destroyed, &InstallationBroadcast::shared(),
                &InstallationBroadcast::installationsChanged, Qt::QueuedConnection);
    }
    // Must come after installed_ is set: the connected resolve() calls walk the tree at once and
    // read it.
    emit InstallationBroadcast::shared().installationsChanged();
}

void ViewEnvironmentAttached::resolve() {
    if (!resolvedOnce_) return;  // nobody has read the values yet
    ViewEnvironment* now = ViewEnvironment::resolvedFor(owner_);
    // Renewed even when the answer turns out the same, since a move can change the chain of
    // ancestors without changing the values.
    watchAncestors();
    if (now == resolved_) return;
    resolved_ = now;
    emit valuesChanged();
}

// Starts above the owner, whose own moves the constructor already watches. For an item in a row in
// the content item of a window, this makes two watches, on the row and the content item; the
// window is passed over because it is not an item.
void ViewEnvironmentAttached::watchAncestors() {
    for (const auto& watch : ancestorWatches_) disconnect(watch);
    ancestorWatches_.clear();
    for (QObject* current = ancestorOf(owner_); current; current = ancestorOf(current)) {
        if (auto* item = qobject_cast<QQuickItem*>(current)) {
            ancestorWatches_.push_back(
                connect(item, &QQuickItem::parentChanged, this, &ViewEnvironmentAttached::resolve));
        }
    }
}

}  // namespace sorvane

#include "view_environment.moc"
