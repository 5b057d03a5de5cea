// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A name the user types into a sheet: the text as typed, the name it stands for (trimmed of white
// space and line breaks at both ends, inner spaces kept) and whether that name may be saved.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class NameEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString trimmed READ trimmed NOTIFY textChanged)
    // False while the trimmed name is empty: the sheet's save button is off and Return does nothing.
    Q_PROPERTY(bool isSavable READ isSavable NOTIFY textChanged)

public:
    explicit NameEntry(QObject* parent = nullptr);

    static QString trim(const QString& text) { return text.trimmed(); }

    const QString& text() const { return text_; }
    void setText(const QString& text);
    QString trimmed() const { return trim(text_); }
    bool isSavable() const { return !trimmed().isEmpty(); }

signals:
    void textChanged();

private:
    QString text_;
};

}  // namespace sorvane
