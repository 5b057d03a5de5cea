// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the nudge card shows for a nudge named by its raw value: the title, the detail and the
// symbol. An unknown name shows nothing.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class NudgeCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nudge READ nudge WRITE setNudge NOTIFY nudgeChanged)
    Q_PROPERTY(QString title READ title NOTIFY nudgeChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY nudgeChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY nudgeChanged)

public:
    explicit NudgeCardModel(QObject* parent = nullptr);

    const QString& nudge() const { return nudge_; }
    void setNudge(const QString& nudge);
    QString title() const;
    QString detail() const;
    QString iconName() const;

signals:
    void nudgeChanged();

private:
    QString nudge_;
};

}  // namespace sorvane
