// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_instance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace sorvane {

// Holds the session bus name for one process, or passes a later start's request to the process
// that has it. claim() decides which, and on the owning side Activate and ActivateAction re-emit
// incoming calls as signals. Only a full claim sets registered_; without it the destructor,
// releaseName and reclaimName do nothing.
SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

SingleInstance::~SingleInstance() {
    if (!registered_) return;
    bus_.unregisterService(QString::fromLatin1(serviceName));
    bus_.unregisterObject(QString::fromLatin1(objectPath));
}

SingleInstance::Claim SingleInstance::claim(const QString& action) {
    if (!bus_.isConnected()) return Claim::noBus;
    const QString service = QString::fromLatin1(serviceName);
    const QString path = QString::fromLatin1(objectPath);
    // The object is in place before the name is taken, so a start that finds the name can call it.
    if (bus_.registerObject(path, this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors) &&
        bus_.registerService(service)) {
        registered_ = true;
        return Claim::owned;
    }
    // The object may already be exported when the name turns out to be taken; this process will
    // not answer calls, so it is withdrawn.
    bus_.unregisterObject(path);
    const QString method = action.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("ActivateAction");
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.Application"), method);
    // "about" sends ("about", [], {}) to ActivateAction; an empty action sends just ({}) to
    // Activate.
    if (!action.isEmpty()) call << action << QVariantList();
    call << QVariantMap();
    const QDBusMessage reply = bus_.call(call, QDBus::BlockWithGui, activationTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return Claim::handedOver;
    lastError_ = reply.errorMessage();
    return Claim::refused;
}

void SingleInstance::releaseName() {
    // registered_ stays true, so reclaimName can still act.
    if (registered_) bus_.unregisterService(QString::fromLatin1(serviceName));
}

void SingleInstance::reclaimName() {
    if (registered_) bus_.registerService(QString::fromLatin1(serviceName));
}

void SingleInstance::Activate(const QVariantMap&) {
    emit activationRequested();
}

void SingleInstance::ActivateAction(const QString& name, const QVariantList&, const QVariantMap&) {
    emit actionRequested(name);
}

}  // namespace sorvane
