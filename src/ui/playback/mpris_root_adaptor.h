#pragma once
// The org.mpris.MediaPlayer2 interface of the deck's MPRIS player: who it is. The deck can
// neither raise the window nor quit the application from here.
#include <QDBusAbstractAdaptor>
#include <QString>
#include <QStringList>

namespace sorvane {

class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    explicit MprisRootAdaptor(QObject* player) : QDBusAbstractAdaptor(player) {}

    QString identity() const { return QStringLiteral("Zephra"); }
    QString desktopEntry() const { return QStringLiteral("com.sorvane.Zephra"); }
    bool no() const { return false; }
    QStringList none() const { return {}; }

public slots:
    // Required by the interface; CanRaise and CanQuit say they do nothing.
    void Raise() {}
    void Quit() {}
};

}  // namespace sorvane
