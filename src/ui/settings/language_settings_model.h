// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The LANGUAGE card of the settings panel: the menu's label and items with their check mark, the
// choice, and the relaunch that applies it, with a word beforehand when it drops the deck's queue.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/language/language_preference.h"
#include "ui/playback/local_player_model.h"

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
    // The deck, whose queue a relaunch does not keep.
    Q_PROPERTY(sorvane::LocalPlayerModel* player READ player WRITE setPlayer NOTIFY playerChanged)
    // Beside the relaunch button: that a relaunch applies the language, that it clears the deck's
    // queue when there is one, or that the last relaunch did not start.
    Q_PROPERTY(QString relaunchHint READ relaunchHint NOTIFY changed)

public:
    explicit LanguageSettingsModel(QObject* parent = nullptr);

    LanguagePreference* preference() const { return preference_; }
    void setPreference(LanguagePreference* preference);
    QString currentLabel() const;
    bool followsSystem() const;
    QVariantList languages() const;
    bool relaunchPending() const { return preference_ && preference_->relaunchPending(); }
    bool relaunchFailed() const { return relaunchFailed_; }
    LocalPlayerModel* player() const { return player_; }
    void setPlayer(LocalPlayerModel* player);
    QString relaunchHint() const;

    // An empty code follows the system.
    Q_INVOKABLE void choose(const QString& code);
    Q_INVOKABLE void relaunch();

signals:
    void preferenceChanged();
    void playerChanged();
    void changed();

private:
    QPointer<LanguagePreference> preference_;
    QMetaObject::Connection selectionConnection_;
    QMetaObject::Connection pendingConnection_;
    QPointer<LocalPlayerModel> player_;
    QMetaObject::Connection queueConnection_;
    bool relaunchFailed_ = false;
};

}  // namespace sorvane
