// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the lyrics panels show of the player deck: the lines or a status message, the current
// track's title and whether the "unsynced" note applies. Follows one LocalPlayerModel.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/playback/local_player_model.h"

namespace sorvane {

class LyricsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::LocalPlayerModel* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool showsLines READ showsLines NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    Q_PROPERTY(bool showsUnsyncedNote READ showsUnsyncedNote NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    explicit LyricsViewModel(QObject* parent = nullptr);

    LocalPlayerModel* player() const { return player_; }
    void setPlayer(LocalPlayerModel* player);

    // Found lyrics show as the list; every other status shows a message.
    bool showsLines() const;
    // The message is the searching one; otherwise, without lines, the not-found one (also when idle).
    bool isSearching() const;
    // Found lyrics without times drift with playback, which the header says.
    bool showsUnsyncedNote() const;
    // The current track's title, empty without one.
    QString title() const;

signals:
    void playerChanged();
    void changed();

private:
    LyricsStatus status() const;

    QPointer<LocalPlayerModel> player_;
};

}  // namespace sorvane
