// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The motion, transparency, power and visibility values and the genre theme that a window hands to
// every view below it. A window installs one on its root item (`ViewEnvironment.values: env`); any
// item reads the nearest installed one through `ViewEnvironment.values`, or the defaults when none
// is installed along its ancestors (windows of other scenes see the defaults).
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "ui/kit/genre_theme.h"

namespace sorvane {

class ViewEnvironmentAttached;

class ViewEnvironment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(ViewEnvironmentAttached)
    Q_PROPERTY(bool minimalMotion READ minimalMotion WRITE setMinimalMotion NOTIFY minimalMotionChanged)
    Q_PROPERTY(bool reduceDecorativeMotion READ reduceDecorativeMotion WRITE setReduceDecorativeMotion NOTIFY
                   reduceDecorativeMotionChanged)
    Q_PROPERTY(
        bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(bool lowPower READ lowPower WRITE setLowPower NOTIFY lowPowerChanged)
    Q_PROPERTY(bool uiVisible READ uiVisible WRITE setUiVisible NOTIFY uiVisibleChanged)
    Q_PROPERTY(sorvane::GenreTheme genreTheme READ genreTheme WRITE setGenreTheme NOTIFY genreThemeChanged)

public:
    explicit ViewEnvironment(QObject* parent = nullptr);

    // The values every view sees when no window installed its own; never changed.
    static ViewEnvironment& defaults();

    // The values in effect for `object`: the nearest installed along its ancestors, else defaults().
    static ViewEnvironment* resolvedFor(QObject* object);

    static ViewEnvironmentAttached* qmlAttachedProperties(QObject* object);
    // The `ViewEnvironment` attached object of `object` (made when `create` holds), the same one QML
    // sees, also for objects made in C++ before the QML types are registered.
    static ViewEnvironmentAttached* attachedTo(QObject* object, bool create);

    bool minimalMotion() const { return minimalMotion_; }
    bool reduceDecorativeMotion() const { return reduceDecorativeMotion_; }
    bool reduceTransparency() const { return reduceTransparency_; }
    bool lowPower() const { return lowPower_; }
    bool uiVisible() const { return uiVisible_; }
    const GenreTheme& genreTheme() const { return genreTheme_; }

    void setMinimalMotion(bool value);
    void setReduceDecorativeMotion(bool value);
    void setReduceTransparency(bool value);
    void setLowPower(bool value);
    void setUiVisible(bool value);
    void setGenreTheme(const GenreTheme& theme);

signals:
    void minimalMotionChanged();
    void reduceDecorativeMotionChanged();
    void reduceTransparencyChanged();
    void lowPowerChanged();
    void uiVisibleChanged();
    void genreThemeChanged();

private:
    bool minimalMotion_ = false;
    bool reduceDecorativeMotion_ = false;
    bool reduceTransparency_ = false;
    bool lowPower_ = false;
    bool uiVisible_ = true;
    GenreTheme genreTheme_ = GenreTheme::flat();
};

// `ViewEnvironment.values` on one object: writing installs values for it and everything below it;
// reading gives the values in effect. The answer follows reparenting and later installations.
class ViewEnvironmentAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(sorvane::ViewEnvironment* values READ values WRITE install NOTIFY valuesChanged)

public:
    explicit ViewEnvironmentAttached(QObject* owner);

    ViewEnvironment* values();
    void install(ViewEnvironment* values);
    // The values installed on this very object, if any.
    ViewEnvironment* installed() const { return installed_; }

signals:
    void valuesChanged();

private:
    void resolve();
    void watchAncestors();

    QObject* owner_;
    QPointer<ViewEnvironment> installed_;
    QPointer<ViewEnvironment> resolved_;
    std::vector<QMetaObject::Connection> ancestorWatches_;
    bool resolvedOnce_ = false;
};

}  // namespace sorvane
