// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PRIVACY & CONTINUITY card of the settings panel: anonymous usage data and its deletion, the
// local return reminder, the login item and the weekly recap, all read from and written through the
// store's retention controller.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/engagement/retention_enumerations.h"
#include "ui/store/route_store.h"

namespace sorvane {

class RetentionController;

class PrivacySettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool analyticsEnabled READ analyticsEnabled NOTIFY changed)
    // The reminders switch is offered once a five-minute listening day exists.
    Q_PROPERTY(bool remindersAvailable READ remindersAvailable NOTIFY changed)
    Q_PROPERTY(bool remindersEnabled READ remindersEnabled NOTIFY changed)
    Q_PROPERTY(QString reminderDetail READ reminderDetail NOTIFY changed)
    // Notifications are refused and the desktop's notification settings can be opened.
    Q_PROPERTY(bool showsNotificationSettings READ showsNotificationSettings NOTIFY changed)
    Q_PROPERTY(QString weeklySummary READ weeklySummary NOTIFY changed)
    // The delete button was pressed while this panel was open.
    Q_PROPERTY(bool historyDeleted READ historyDeleted NOTIFY changed)

public:
    explicit PrivacySettingsModel(QObject* parent = nullptr);

    static QString reminderDetailFor(NotificationAuthorizationState state);
    // The login item counts as a used feature only when switching it on left it on.
    static bool countsAsLaunchAtLoginUse(bool requested, bool enabledAfterwards) {
        return requested && enabledAfterwards;
    }

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    bool analyticsEnabled() const;
    bool remindersAvailable() const;
    bool remindersEnabled() const;
    QString reminderDetail() const;
    bool showsNotificationSettings() const;
    QString weeklySummary() const;
    bool historyDeleted() const { return historyDeleted_; }

    Q_INVOKABLE void setAnalyticsEnabled(bool enabled);
    Q_INVOKABLE void deleteAnalyticsHistory();
    Q_INVOKABLE void setRemindersEnabled(bool enabled);
    Q_INVOKABLE void openNotificationSettings();
    // `controller` is the login item's controller (isEnabled, setEnabled(bool)); a null one does nothing.
    Q_INVOKABLE void setLaunchAtLogin(QObject* controller, bool enabled);

signals:
    void storeChanged();
    void changed();

private:
    RetentionController* retention() const;

    QPointer<RouteStore> store_;
    QMetaObject::Connection stateConnection_;
    QMetaObject::Connection authorizationConnection_;
    QMetaObject::Connection summaryConnection_;
    bool historyDeleted_ = false;
};

}  // namespace sorvane
