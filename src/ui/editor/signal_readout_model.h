// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor header's signal readout (what a route receives and sends, as channel layout or as
// signal quality, the mode remembered for every route) and the texts of its live meter chips.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/store/route_signal_snapshot.h"
#include "ui/kit/interface_accent.h"
#include "ui/store/route_store.h"
#include "ui/store/shown_route.h"

namespace sorvane {

class SignalReadoutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeID READ routeID WRITE setRouteID NOTIFY routeIDChanged)
    // The route's status accent (an InterfaceAccent value).
    Q_PROPERTY(int accent READ accentValue WRITE setAccentValue NOTIFY readoutChanged)
    Q_PROPERTY(bool showsQuality READ showsQuality NOTIFY readoutChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY readoutChanged)
    Q_PROPERTY(QString inValue READ inValue NOTIFY readoutChanged)
    Q_PROPERTY(QString outValue READ outValue NOTIFY readoutChanged)
    // InterfaceAccent values; Neutral stands for the primary colour.
    Q_PROPERTY(int inTint READ inTint NOTIFY readoutChanged)
    Q_PROPERTY(int outTint READ outTint NOTIFY readoutChanged)
    Q_PROPERTY(QString outputIcon READ outputIcon NOTIFY readoutChanged)
    Q_PROPERTY(QString leadingIcon READ leadingIcon NOTIFY readoutChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY readoutChanged)

public:
    explicit SignalReadoutModel(QObject* parent = nullptr);

    static QString inValue(const RouteSignalSnapshot& snapshot, bool showsQuality);
    static QString outValue(const RouteSignalSnapshot& snapshot, bool showsQuality);
    static InterfaceAccent inTint(const RouteSignalSnapshot& snapshot);
    static InterfaceAccent outTint(const RouteSignalSnapshot& snapshot, InterfaceAccent accent);
    static QString outputIcon(const RouteSignalSnapshot& snapshot);
    // A meter chip's value: a linear peak level as dBFS.
    Q_INVOKABLE static QString levelLabel(double level);
    // A meter chip's tooltip for its label ("in" or "out").
    Q_INVOKABLE static QString chipTooltip(const QString& label);
    // What a screen reader says for a meter chip: its side in full and the level it shows.
    Q_INVOKABLE static QString chipAccessibleName(bool input, const QString& level);

    // Switches between layout and quality, for every route's readout.
    Q_INVOKABLE void toggleMode();
    // Reads the route's snapshot again.
    Q_INVOKABLE void refresh();

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QString routeID() const { return shown_.routeID(); }
    void setRouteID(const QString& routeID);
    int accentValue() const { return static_cast<int>(accent_); }
    void setAccentValue(int accent);
    bool showsQuality() const;
    bool isLive() const { return snapshot_.isLive; }
    QString inValue() const { return inValue(snapshot_, showsQuality()); }
    QString outValue() const { return outValue(snapshot_, showsQuality()); }
    int inTint() const { return static_cast<int>(inTint(snapshot_)); }
    int outTint() const { return static_cast<int>(outTint(snapshot_, accent_)); }
    QString outputIcon() const { return outputIcon(snapshot_); }
    QString leadingIcon() const;
    QString tooltip() const;

signals:
    void storeChanged();
    void routeIDChanged();
    void readoutChanged();

private:
    QPointer<RouteStore> store_;
    ShownRoute shown_;
    InterfaceAccent accent_ = InterfaceAccent::neutral;
    RouteSignalSnapshot snapshot_;
    QMetaObject::Connection trackConnection_;
};

}  // namespace sorvane
