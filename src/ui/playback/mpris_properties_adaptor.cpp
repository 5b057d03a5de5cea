// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/mpris_properties_adaptor.h"

#include <QDBusMessage>
#include <QMetaClassInfo>
#include <QMetaProperty>

namespace sorvane {
namespace {

// The property `name` of `adaptor` as exported, or an invalid one.
QMetaProperty exported(const QObject& adaptor, const QString& name) {
    const QMetaObject* meta = adaptor.metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    // The lookup also covers base classes and gives -1 for an unknown name. Both cases lie below
    // the offset, so this one test rejects unknown names as well as QObject's own objectName.
    return index < meta->propertyOffset() ? QMetaProperty() : meta->property(index);
}

}  // namespace

MprisPropertiesAdaptor::MprisPropertiesAdaptor(QObject* object, QDBusContext& context)
    : QDBusAbstractAdaptor(object), context_(context) {}

QObject* MprisPropertiesAdaptor::adaptorFor(const QString& interface) {
    // The adaptors are siblings under the same parent, so a newly added one is found without being
    // registered here.
    for (QObject* child : parent()->children()) {
        auto* adaptor = qobject_cast<QDBusAbstractAdaptor*>(child);
        // This adaptor declares no properties, so it does not offer itself as a target.
        if (!adaptor || adaptor == this) continue;
        const QMetaObject* meta = adaptor->metaObject();
        const int info = meta->indexOfClassInfo("D-Bus Interface");
        if (info >= 0 && interface == QLatin1String(meta->classInfo(info).value())) return adaptor;
    }
    // The error is sent here, so callers that get null only have to return.
    refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
           QStringLiteral("No interface %1 here.").arg(interface));
    return nullptr;
}

bool MprisPropertiesAdaptor::refuse(const QString& name, const QString& message) {
    // Outside a D-Bus call there is no message to answer, and the refusal is then silent.
    if (context_.calledFromDBus()) context_.sendErrorReply(name, message);
    return false;
}

QDBusVariant MprisPropertiesAdaptor::Get(const QString& interface, const QString& name) {
    QObject* adaptor = adaptorFor(interface);
    // The error reply has already been sent, so the empty value returned here does not go out as a
    // second answer.
    if (!adaptor) return {};
    const QMetaProperty property = exported(*adaptor, name);
    if (!property.isValid()) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
               QStringLiteral("No property %1.").arg(name));
        return {};
    }
    return QDBusVariant(property.read(adaptor));
}

QVariantMap MprisPropertiesAdaptor::GetAll(const QString& interface) {
    QVariantMap all;
    QObject* adaptor = adaptorFor(interface);
    if (!adaptor) return all;
    const QMetaObject* meta = adaptor->metaObject();
    // Starting at the offset leaves out properties inherited from QObject, in line with what Get
    // accepts.
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        all.insert(QString::fromLatin1(property.name()), property.read(adaptor));
    }
    return all;
}

void MprisPropertiesAdaptor::Set(const QString& interface, const QString& name, const QDBusVariant& value) {
    QObject* adaptor = adaptorFor(interface);
    if (!adaptor) return;
    const QMetaProperty property = exported(*adaptor, name);
    if (!property.isValid()) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
               QStringLiteral("No property %1.").arg(name));
        return;
    }
    // Tested before the conversion, so writing to PlaybackStatus, which has no setter, is reported
    // as read-only whatever type was sent.
    if (!property.isWritable()) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
               QStringLiteral("The property %1 is read-only.").arg(name));
        return;
    }
    QVariant written = value.variant();
    // Converts in place to the declared type: an integer 1 sent for Volume becomes 1.0, while the
    // text "abc" is refused before it reaches the setter.
    if (!written.convert(property.metaType())) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
               QStringLiteral("%1 takes a %2.").arg(name, QString::fromLatin1(property.typeName())));
        return;
    }
    // The setter may refuse the value itself, answering the call with an error.
    property.write(adaptor, written);
}

}  // namespace sorvane
