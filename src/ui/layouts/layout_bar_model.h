// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the layout bar shows of the saved layouts: the user's layouts (place defaults left out) with
// the active one marked, the menu's title and the name suggested for the next layout.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class LayoutBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Every saved layout, newest first, as the store lists them: `id`, `name`, `ownerPlaceID`.
    Q_PROPERTY(QVariantList layouts READ layouts WRITE setLayouts NOTIFY changed)
    Q_PROPERTY(QString activeLayoutID READ activeLayoutID WRITE setActiveLayoutID NOTIFY changed)
    // One entry per user layout in store order: `id`, `name`, `isActive`.
    Q_PROPERTY(QVariantList userLayouts READ userLayouts NOTIFY changed)
    Q_PROPERTY(bool hasUserLayouts READ hasUserLayouts NOTIFY changed)
    // The active layout's name in upper case (a place default counts too), else "LAYOUTS".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "Layout <n>" with n the number of user layouts plus one.
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY changed)

public:
    explicit LayoutBarModel(QObject* parent = nullptr);

    const QVariantList& layouts() const { return layouts_; }
    void setLayouts(const QVariantList& layouts);
    const QString& activeLayoutID() const { return activeLayoutID_; }
    void setActiveLayoutID(const QString& id);

    QVariantList userLayouts() const;
    bool hasUserLayouts() const;
    QString title() const;
    QString suggestedName() const;

signals:
    void changed();

private:
    QVariantList layouts_;
    QString activeLayoutID_;
};

}  // namespace sorvane
