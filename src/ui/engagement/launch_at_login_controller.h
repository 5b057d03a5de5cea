// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Switches the login item: the XDG autostart entry com.sorvane.Zephra.desktop, which starts this
// executable with --login-item. The entry on disk is the only truth; the controller mirrors it.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class LaunchAtLoginController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application gives its one controller to the views.")
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    static constexpr const char* entryFileName = "com.sorvane.Zephra.desktop";
    static constexpr const char* loginItemArgument = "--login-item";

    // `autostartFolder` holds the entry; `executable` is the absolute path the entry starts.
    LaunchAtLoginController(QString autostartFolder, QString executable, QObject* parent = nullptr);

    // $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset).
    static QString defaultAutostartFolder();

    bool isEnabled() const { return isEnabled_; }
    // Empty after a switch that succeeded; the reason the last switch failed otherwise.
    QString errorMessage() const { return errorMessage_; }
    QString entryPath() const;

    // Writes or removes the entry, then reads back what is on disk.
    Q_INVOKABLE void setEnabled(bool enabled);
    // Reads the entry: on when it exists and is not hidden.
    Q_INVOKABLE void refresh();

signals:
    void isEnabledChanged();
    void errorMessageChanged();

private:
    // The reason it failed; empty on success.
    QString writeEntry() const;
    QString removeEntry() const;
    void setErrorMessage(const QString& message);

    QString autostartFolder_;
    QString executable_;
    bool isEnabled_ = false;
    QString errorMessage_;
};

}  // namespace sorvane
