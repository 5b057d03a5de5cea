// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process picker's lists: the discovered processes that may become routes (players known by
// their application id and browser-made web apps, never browsers), split into those playing now
// and those merely running, in discovery order; a pick adds or selects the route.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/audio/process_discovery_service.h"
#include "ui/store/route_store.h"

namespace sorvane {

class ProcessPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Rows as maps: objectID, displayName, detail (application id and pid), emphasized.
    Q_PROPERTY(QVariantList playing READ playing NOTIFY processesChanged)
    Q_PROPERTY(QVariantList ready READ ready NOTIFY processesChanged)
    Q_PROPERTY(QString playingHeader READ playingHeader NOTIFY processesChanged)
    Q_PROPERTY(QString readyHeader READ readyHeader NOTIFY processesChanged)
    Q_PROPERTY(bool offersNothing READ offersNothing NOTIFY processesChanged)

public:
    using Entry = ProcessDiscoveryService::Entry;

    explicit ProcessPickerModel(QObject* parent = nullptr);

    static std::vector<Entry> offered(const std::vector<Entry>& processes);
    // "<application id>  ·  pid <pid>".
    static QString detail(const Entry& entry);

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);

    QVariantList playing() const;
    QVariantList ready() const;
    QString playingHeader() const;
    QString readyHeader() const;
    bool offersNothing() const;

    // Adds (or selects) the route of the listed process with this object id, then reports the pick.
    Q_INVOKABLE void pick(qint64 objectID);

signals:
    void storeChanged();
    void processesChanged();
    void picked();

private:
    void refresh();
    QVariantList rows(bool isRunningOutput) const;
    qsizetype count(bool isRunningOutput) const;

    QPointer<RouteStore> store_;
    std::vector<Entry> shown_;
};

}  // namespace sorvane
