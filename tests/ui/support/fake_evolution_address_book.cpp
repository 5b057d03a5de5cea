// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_evolution_address_book.h"

#include <QDBusMessage>

#include "ui/layouts/evolution_contact_card_source.h"

namespace sorvane::testing {

// Plays both D-Bus objects a client talks to when it reads a contact. The client asks the factory
// to open a source, gets back an object path and a bus name, and then calls the book there. Both
// objects sit on one connection, and the factory writes the requested source into the book it
// refers to.
class FakeEvolutionAddressBook::Factory final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.evolution.dataserver.AddressBookFactory")

public:
    Factory(FakeEvolutionAddressBook& book) : book_(book) {}

public slots:
    // The return value becomes the first reply argument and the non-const reference the second, so
    // the client receives path, then bus name.
    QString OpenAddressBook(const QString& sourceUid, QString& busName) {
        book_.openedSource = sourceUid;
        busName = book_.bus_.baseService();
        return QString::fromLatin1(bookPath);
    }

private:
    FakeEvolutionAddressBook& book_;
};

FakeEvolutionAddressBook::FakeEvolutionAddressBook(QDBusConnection bus)
    : bus_(std::move(bus)), factory_(new Factory(*this)) {
    factory_->setParent(this);
    bus_.registerObject(QString::fromLatin1(EvolutionContactCardSource::factoryPath), factory_,
                        QDBusConnection::ExportAllSlots);
    bus_.registerObject(QString::fromLatin1(bookPath), this, QDBusConnection::ExportAllSlots);
    // The name is claimed last, so a client that sees the service appear finds both objects
    // already exported.
    bus_.registerService(QString::fromLatin1(EvolutionContactCardSource::serviceName));
}

FakeEvolutionAddressBook::~FakeEvolutionAddressBook() {
    bus_.unregisterService(QString::fromLatin1(EvolutionContactCardSource::serviceName));
    bus_.unregisterObject(QString::fromLatin1(bookPath));
    bus_.unregisterObject(QString::fromLatin1(EvolutionContactCardSource::factoryPath));
}

void FakeEvolutionAddressBook::Open() {}

QString FakeEvolutionAddressBook::GetContact(const QString& uid) {
    if (!vcardsByUid.contains(uid)) {
        // Sending the error marks the call as answered, so the empty string returned below isn't
        // sent as a second reply. This branch needs a real D-Bus call in progress.
        sendErrorReply(QStringLiteral("org.gnome.evolution.dataserver.AddressBook.ContactNotFound"),
                       QStringLiteral("Contact not found"));
        return {};
    }
    return vcardsByUid.value(uid);
}

}  // namespace sorvane::testing

#include "fake_evolution_address_book.moc"
