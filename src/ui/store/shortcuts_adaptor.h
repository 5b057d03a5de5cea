// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shortcuts as the D-Bus interface com.sorvane.Zephra.Shortcuts, added to the application's
// object: one method per shortcut, answering with the sentence for the user. A bad argument (an
// unknown band or pace, an amount out of range, a number that is not finite) is the error
// com.sorvane.Zephra.Error.InvalidArgument, and the desk is left as it was.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

#include "ui/store/zephra_intents.h"

namespace sorvane {

class ShortcutsAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.sorvane.Zephra.Shortcuts")
public:
    static constexpr const char* interfaceName = "com.sorvane.Zephra.Shortcuts";
    static constexpr const char* invalidArgumentError = "com.sorvane.Zephra.Error.InvalidArgument";
    static constexpr int minimumAmountDb = 2;
    static constexpr int maximumAmountDb = 4;
    static constexpr double shapeLimitDb = 4;

    // Exported with `object` wherever it is registered with its adaptors; replies go out on `bus`.
    ShortcutsAdaptor(QObject* object, QDBusConnection bus, ZephraIntents& intents);

public slots:
    QString PlayPause();
    QString NextTrack();
    QString PreviousTrack();
    QString ArmDeck();
    QString ToggleLyrics();
    QString AITune();
    QString SetBandPace(const QString& pace, const QDBusMessage& message);
    QString AdjustBand(const QStringList& bands, bool up, int amount, const QDBusMessage& message);
    QString Loudness(bool up);
    QString ShapeEQ(double bass, double warmth, double balance, double mids, double presence, double treble, double air,
                    const QDBusMessage& message);

private:
    QString refuse(const QDBusMessage& message, const QString& reason);

    QDBusConnection bus_;
    ZephraIntents& intents_;
};

}  // namespace sorvane
