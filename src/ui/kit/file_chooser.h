// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks the user for files or a folder through the desktop's file chooser (the portal's where one
// runs). The dialog is not modal to the event loop: the answer arrives as `chosen` or `cancelled`.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QFileDialog;

namespace sorvane {

class FileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER title_ NOTIFY settingsChanged)
    // Filters such as "EQ files (*.txt)"; empty shows every file.
    Q_PROPERTY(QStringList nameFilters MEMBER nameFilters_ NOTIFY settingsChanged)
    // Files, one or several, or a folder.
    Q_PROPERTY(Selection selection MEMBER selection_ NOTIFY settingsChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

public:
    enum class Selection {
        oneFile,
        files,
        folder
    };
    Q_ENUM(Selection)

    explicit FileChooser(QObject* parent = nullptr);
    ~FileChooser() override;

    bool isOpen() const { return !dialog_.isNull(); }
    // Shows the chooser; a second call while it is open only raises it. Without a widget
    // application (the offscreen view tests) nothing can be shown and `cancelled` follows.
    Q_INVOKABLE void open();

signals:
    void chosen(const QList<QUrl>& urls);
    void cancelled();
    void settingsChanged();
    void isOpenChanged();

private:
    void finish(const QList<QUrl>& urls);

    QString title_;
    QStringList nameFilters_;
    Selection selection_ = Selection::oneFile;
    QPointer<QFileDialog> dialog_;
};

}  // namespace sorvane
