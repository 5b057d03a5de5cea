// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own contact card from Evolution Data Server: the self contact named in its settings,
// read from the system address book over D-Bus. Without the service or a self contact the card has
// no addresses.
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

#include "core/layouts/contact_card_source.h"

class QDBusPendingCall;

namespace sorvane {

class EvolutionContactCardSource final : public QObject, public ContactCardSource {
    Q_OBJECT

public:
    static constexpr const char* serviceName = "org.gnome.evolution.dataserver.AddressBook10";
    static constexpr const char* factoryPath = "/org/gnome/evolution/dataserver/AddressBookFactory";
    static constexpr const char* factoryInterface = "org.gnome.evolution.dataserver.AddressBookFactory";
    static constexpr const char* bookInterface = "org.gnome.evolution.dataserver.AddressBook";
    static constexpr const char* systemAddressBook = "system-address-book";
    static constexpr const char* settingsSchema = "org.gnome.evolution-data-server.addressbook";
    static constexpr const char* selfContactKey = "self-contact-uid";

    // Gives the identifier of the self contact (empty when none is set) to its callback, later.
    using SelfContactLookup = std::function<void(std::function<void(QString uid)> found)>;

    // Without a look-up, the identifier comes from the address book's settings through gsettings.
    explicit EvolutionContactCardSource(QDBusConnection bus = QDBusConnection::sessionBus(),
                                        SelfContactLookup selfContact = {}, QObject* parent = nullptr);

    // The address book service keeps no permission of its own: the user's own session may read it.
    void requestAccess(AccessHandler done) override;
    void readOwnCardAddresses(AddressesHandler done) override;

    // The string of a GSettings text value as `gsettings get` prints it ('text'), else empty.
    static QString settingsString(const QString& printed);

private:
    void readSelfContactUidFromSettings(std::function<void(QString)> found);
    void openBook(const QString& uid, AddressesHandler done);
    void readContact(const QString& busName, const QString& path, const QString& uid, AddressesHandler done);
    // Runs `next` with the reply, or ends `done` (no card when the service or contact is missing).
    void whenAnswered(const QDBusPendingCall& call, AddressesHandler done,
                      std::function<void(const QDBusPendingCall&)> next);
    QDBusPendingCall call(const QString& service, const QString& path, const char* interface, const char* method,
                          const QVariantList& arguments = {});

    QDBusConnection bus_;
    SelfContactLookup selfContact_;
};

}  // namespace sorvane
