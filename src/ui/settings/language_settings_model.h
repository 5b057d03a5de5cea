#pragma once
// The LANGUAGE card of the settings panel: the menu's label and items with their check mark, the
// choice, and the relaunch that applies it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/language/language_preference.h"

namespace sorvane {

class LanguageSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::LanguagePreference* preference READ preference WRITE setPreference NOTIFY preferenceChanged)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY changed)
    Q_PROPERTY(bool followsSystem READ followsSystem NOTIFY changed)
    // One item per shipped language: {code, name, checked}.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY changed)
    Q_PROPERTY(bool relaunchPending READ relaunchPending NOTIFY changed)
    // The last relaunch did not start a new instance; this one keeps running.
    Q_PROPERTY(bool relaunchFailed READ relaunchFailed NOTIFY changed)

public:
    explicit LanguageSettingsModel(QObject* parent = nullptr);

    LanguagePreference* preference() const { return preference_; }
    void setPreference(LanguagePreference* preference);
    QString currentLabel() const;
    bool followsSystem() const;
    QVariantList languages() const;
    bool relaunchPending() const { return preference_ && preference_->relaunchPending(); }
    bool relaunchFailed() const { return relaunchFailed_; }

    // An empty code follows the system.
    Q_INVOKABLE void choose(const QString& code);
    Q_INVOKABLE void relaunch();

signals:
    void preferenceChanged();
    void changed();

private:
    QPointer<LanguagePreference> preference_;
    QMetaObject::Connection selectionConnection_;
    QMetaObject::Connection pendingConnection_;
    bool relaunchFailed_ = false;
};

}  // namespace sorvane
