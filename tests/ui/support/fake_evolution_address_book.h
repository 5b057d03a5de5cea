// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address book service of Evolution Data Server on a test bus: its factory opens one book, which
// serves the contacts the test gives as vCard text by identifier.
#include <QDBusConnection>
#include <QDBusContext>
#include <QMap>
#include <QObject>
#include <QString>

namespace sorvane::testing {

class FakeEvolutionAddressBook final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.evolution.dataserver.AddressBook")

public:
    static constexpr const char* bookPath = "/org/gnome/evolution/dataserver/AddressBook/test";

    // Takes the service name on `bus` and exports the factory and the book.
    explicit FakeEvolutionAddressBook(QDBusConnection bus);
    ~FakeEvolutionAddressBook() override;

    QMap<QString, QString> vcardsByUid;
    QString openedSource;

public slots:
    void Open();
    QString GetContact(const QString& uid);

private:
    class Factory;

    QDBusConnection bus_;
    Factory* factory_;
};

}  // namespace sorvane::testing
