// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/evolution_contact_card_source.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QTimer>

#include "core/layouts/vcard_postal_addresses.h"

namespace sorvane {
namespace {

// Errors that mean "there is no card to read" rather than "reading failed".
bool meansNoCard(const QDBusError& error) {
    // Only the end of the error name is compared, so the match holds whatever D-Bus prefix the
    // service puts in front of it.
    return error.type() == QDBusError::ServiceUnknown || error.name().endsWith(QStringLiteral("ContactNotFound")) ||
           error.name().endsWith(QStringLiteral("NoSuchBook"));
}

}  // namespace

EvolutionContactCardSource::EvolutionContactCardSource(QDBusConnection bus, SelfContactLookup selfContact,
                                                       QObject* parent)
    : QObject(parent), bus_(std::move(bus)), selfContact_(std::move(selfContact)) {
    // The fallback captures a bare `this`, which holds because the function is stored in this
    // object's own member and goes away with it.
    if (!selfContact_) {
        selfContact_ = [this](std::function<void(QString)> found) { readSelfContactUidFromSettings(std::move(found)); };
    }
}

QDBusPendingCall EvolutionContactCardSource::call(const QString& service, const QString& path, const char* interface,
                                                  const char* method, const QVariantList& arguments) {
    // The call is sent without waiting for the answer, so the calling thread never blocks on the
    // service; the result is picked up through whenAnswered.
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    return bus_.asyncCall(message);
}

void EvolutionContactCardSource::requestAccess(AccessHandler done) {
    // The zero timer puts the answer off to the next event loop pass, so `done` never runs inside
    // requestAccess, and it is dropped if this object is destroyed first.
    QTimer::singleShot(0, this, [done = std::move(done)] { done(Access::granted); });
}

QString EvolutionContactCardSource::settingsString(const QString& printed) {
    const QString text = printed.trimmed();
    // The size test rejects a lone quote, which would otherwise count as both the opening and the
    // closing one. Trimming comes first because the printed value ends in a newline.
    if (text.size() < 2 || !text.startsWith(u'\'') || !text.endsWith(u'\'')) return {};
    QString value;
    const QString inner = text.mid(1, text.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\\' && i + 1 < inner.size()) ++i;
        value.append(inner[i]);
    }
    return value;
}

void EvolutionContactCardSource::readOwnCardAddresses(AddressesHandler done) {
    // An empty identifier ends with an empty list, which means there is no card; std::nullopt is
    // kept for a read that failed.
    selfContact_([this, done = std::move(done)](const QString& uid) {
        if (uid.isEmpty()) return done(std::vector<PostalAddress>{});
        openBook(uid, done);
    });
}

void EvolutionContactCardSource::readSelfContactUidFromSettings(std::function<void(QString)> next) {
    auto* process = new QProcess(this);
    // A crash emits both errorOccurred and finished, while a failed start emits errorOccurred
    // alone. Each handler therefore takes only its own case, and `next` runs once per process.
    connect(process, &QProcess::finished, this, [process, next](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        const bool ok = status == QProcess::NormalExit && exitCode == 0;
        next(ok ? settingsString(QString::fromUtf8(process->readAllStandardOutput())) : QString());
    });
    connect(process, &QProcess::errorOccurred, this, [process, next](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        process->deleteLater();
        next(QString());
    });
    // Both handlers are connected before the start, so a failure to launch is not missed.
    process->start(QStringLiteral("gsettings"),
                   {QStringLiteral("get"), QString::fromLatin1(settingsSchema), QString::fromLatin1(selfContactKey)});
}

void EvolutionContactCardSource::openBook(const QString& uid, AddressesHandler done) {
    const QDBusPendingCall opening =
        call(QString::fromLatin1(serviceName), QString::fromLatin1(factoryPath), factoryInterface, "OpenAddressBook",
             {QString::fromLatin1(systemAddressBook)});
    // The reply carries the object path first and the bus name second, the reverse of the order
    // readContact takes them in.
    whenAnswered(opening, done, [this, uid, done](const QDBusPendingCall& answered) {
        const QDBusPendingReply<QString, QString> reply(answered);
        readContact(reply.argumentAt<1>(), reply.argumentAt<0>(), uid, done);
    });
}

void EvolutionContactCardSource::readContact(const QString& busName, const QString& path, const QString& uid,
                                             AddressesHandler done) {
    // The book has to be opened before a contact is asked for, so GetContact is sent only from
    // inside the answer to Open. That answer's content is not used; an error has already ended the
    // chain in whenAnswered.
    const QDBusPendingCall opened = call(busName, path, bookInterface, "Open");
    whenAnswered(opened, done, [this, busName, path, uid, done](const QDBusPendingCall&) {
        const QDBusPendingCall contact = call(busName, path, bookInterface, "GetContact", {uid});
        whenAnswered(contact, done, [done](const QDBusPendingCall& answered) {
            const QDBusPendingReply<QString> vcard(answered);
            done(vcardPostalAddresses(vcard.value().toStdString()));
        });
    });
}

void EvolutionContactCardSource::whenAnswered(const QDBusPendingCall& call, AddressesHandler done,
                                              std::function<void(const QDBusPendingCall&)> next) {
    // Each step of the chain ends in one of three ways: `next` on success, `done` with an empty
    // list when there is no card, or `done` with std::nullopt for other errors.
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done), next = std::move(next)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (!finished->isError()) return next(*finished);
                if (meansNoCard(finished->error())) return done(std::vector<PostalAddress>{});
                done(std::nullopt);
            });
}

}  // namespace sorvane
