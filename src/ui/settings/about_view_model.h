// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the about window shows: the privacy statements, each with its icon, and the licence notices
// of the works the application ships. Fixed content; nothing here changes while the process runs.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstddef>

namespace sorvane {

class AboutViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each card: {text, icon}, in the order of the statements.
    Q_PROPERTY(QVariantList privacyCards READ privacyCards CONSTANT)
    // Each notice: {id, name, author, licenseName, summary, licenseText}, in list order.
    Q_PROPERTY(QVariantList notices READ notices CONSTANT)
    // "Version 1.2.0": the version this build announces.
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    using QObject::QObject;

    QVariantList privacyCards() const;
    QVariantList notices() const;
    QString versionLine() const;

    // The icon of the statement at `index`: the listed icons in order, then a checked shield.
    static QString privacyIconAt(std::size_t index);
};

}  // namespace sorvane
