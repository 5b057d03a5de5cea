// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The org.mpris.MediaPlayer2 interface of the deck's MPRIS player: who it is, what it opens, and
// raising the window or quitting the application where the player was given those actions.
#include <QDBusAbstractAdaptor>
#include <QString>
#include <QStringList>

#include "ui/playback/mpris_player.h"

namespace sorvane {

class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisPlayer* player) : QDBusAbstractAdaptor(player), player_(*player) {}

    bool canQuit() const { return player_.canQuit(); }
    bool canRaise() const { return player_.canRaise(); }
    bool no() const { return false; }
    QString identity() const { return QStringLiteral("Zephra"); }
    QString desktopEntry() const { return QStringLiteral("com.sorvane.Zephra"); }
    QStringList supportedUriSchemes() const { return MprisPlayer::supportedUriSchemes(); }
    QStringList supportedMimeTypes() const { return MprisPlayer::supportedMimeTypes(); }

public slots:
    void Raise() { player_.raise(); }
    void Quit() { player_.quit(); }

private:
    MprisPlayer& player_;
};

}  // namespace sorvane
