// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut_command.h"

#include <QDBusError>
#include <QList>
#include <QLocale>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaType>

#include <optional>

#include "single_instance.h"
#include "ui/store/shortcuts_adaptor.h"

namespace sorvane {
namespace {

using Call = std::variant<QDBusMessage, QString>;

// The shortcuts are the methods of the D-Bus interface, in the order it declares them: a method
// added there is a shortcut here. Only the methods that take arguments need their words read here.
QList<QMetaMethod> shortcutMethods() {
    // methodOffset is the index of the first method the adaptor itself declares. Counting from 0
    // would also offer inherited public slots such as deleteLater.
    const QMetaObject& adaptor = ShortcutsAdaptor::staticMetaObject;
    QList<QMetaMethod> methods;
    for (int index = adaptor.methodOffset(); index < adaptor.methodCount(); ++index) {
        const QMetaMethod method = adaptor.method(index);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public) methods << method;
    }
    return methods;
}

// Whether a method takes arguments from its caller (the reply message it may ask for does not count).
bool takesArguments(const QMetaMethod& method) {
    // A slot taking a string and a QDBusMessage counts as taking arguments; one taking only the
    // QDBusMessage does not.
    for (int index = 0; index < method.parameterCount(); ++index) {
        if (method.parameterMetaType(index) != QMetaType::fromType<QDBusMessage>()) return true;
    }
    return false;
}

// The name is what goes over the bus; the usage is that name plus the words it reads, and is
// quoted when the words are wrong.
struct Shape {
    QString name;
    QString usage;
};

// Three results: true, false, or none for another word, "Up" included. Callers must test the
// optional itself, since "down" is a valid false.
std::optional<bool> direction(const QString& word) {
    if (word == QLatin1String("up")) return true;
    if (word == QLatin1String("down")) return false;
    return std::nullopt;
}

QString wrongWords(const Shape& shape) {
    return QStringLiteral("usage: zephra --shortcut %1").arg(shape.usage);
}

// Only builds the message. The C++ type of each argument decides its D-Bus type, so a reader must
// supply the types the slot declares: an int where a double is expected changes the call's
// signature.
Call withArguments(const QString& name, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(SingleInstance::serviceName),
                                                       QString::fromLatin1(SingleInstance::objectPath),
                                                       QString::fromLatin1(ShortcutsAdaptor::interfaceName), name);
    call.setArguments(arguments);
    return call;
}

// Only the number of words is checked; an unknown pace is sent on for the running program to
// judge.
Call setBandPace(const Shape& shape, const QStringList& words) {
    if (words.size() != 1) return wrongWords(shape);
    return withArguments(shape.name, {words.first()});
}

// "bass,mids up 3" becomes the list bass and mids, true and 3; without the third word the amount
// is 2. Band names and the amount's range are not checked here.
Call adjustBand(const Shape& shape, const QStringList& words) {
    if (words.size() < 2 || words.size() > 3) return wrongWords(shape);
    const QStringList bands = words.at(0).split(u',', Qt::SkipEmptyParts);
    const auto up = direction(words.at(1));
    // Starts as true because toInt sets it only when a third word is given.
    bool isNumber = true;
    const int amount = words.size() == 3 ? QLocale::c().toInt(words.at(2), &isNumber) : 2;
    if (!up || !isNumber) return wrongWords(shape);
    return withArguments(shape.name, {bands, *up, amount});
}

// A wrong number of words and an unknown word both leave the optional empty, so one test covers
// them.
Call loudness(const Shape& shape, const QStringList& words) {
    const auto up = words.size() == 1 ? direction(words.first()) : std::nullopt;
    if (!up) return wrongWords(shape);
    return withArguments(shape.name, {*up});
}

// The call carries seven doubles however few words are given: "2 -1" becomes 2, -1 and five zeros.
Call shapeEQ(const Shape& shape, const QStringList& words) {
    constexpr int parameterCount = 7;
    if (words.size() > parameterCount) return wrongWords(shape);
    QVariantList changes;
    for (int index = 0; index < parameterCount; ++index) {
        bool isNumber = true;
        // The C locale reads 1.5 with a decimal point whatever the user's own locale.
        changes.append(index < words.size() ? QLocale::c().toDouble(words.at(index), &isNumber) : 0.0);
        if (!isNumber) return wrongWords(shape);
    }
    return withArguments(shape.name, changes);
}

// How the shortcuts that take arguments read them from the command's words.
struct WordReader {
    // Must equal the slot's name letter for letter, or the entry is never found.
    const char* name;
    // Shown in the usage and not parsed. It may hold characters beyond Latin-1, such as the
    // ellipsis, so shapeOf decodes it as UTF-8.
    const char* words;
    Call (*read)(const Shape& shape, const QStringList& words);
};

// A slot that takes arguments needs an entry here. Without one it is still listed, by name alone,
// but methodCall refuses to call it.
constexpr WordReader kWordReaders[] = {
    {"SetBandPace", "gentle|smooth|brisk|instant", setBandPace},
    {"AdjustBand", "BAND[,BAND…] up|down [AMOUNT 2…4]   (BAND: bass, balance, mids, treble)", adjustBand},
    {"Loudness", "up|down", loudness},
    {"ShapeEQ", "[BASS [WARMTH [BALANCE [MIDS [PRESENCE [TREBLE [AIR]]]]]]]   (dB, -4…4, 0 when left out)", shapeEQ},
};

const WordReader* wordReaderOf(const QString& name) {
    for (const WordReader& reader : kWordReaders) {
        if (name == QLatin1String(reader.name)) return &reader;
    }
    return nullptr;
}

Shape shapeOf(const QMetaMethod& method) {
    const QString name = QString::fromLatin1(method.name());
    const WordReader* reader = wordReaderOf(name);
    return {name, reader ? name + u' ' + QString::fromUtf8(reader->words) : name};
}

}  // namespace

// Returns the message to send, or the text that says why there is none. A reader, where there is
// one, judges the words itself; the checks after it deal with slots that have no reader.
Call ShortcutCommand::methodCall(const QString& name, const QStringList& arguments) {
    for (const QMetaMethod& method : shortcutMethods()) {
        if (name != QLatin1String(method.name())) continue;
        const Shape shape = shapeOf(method);
        if (const WordReader* reader = wordReaderOf(name)) return reader->read(shape, arguments);
        if (takesArguments(method)) return QStringLiteral("zephra --shortcut cannot give %1 its arguments").arg(name);
        if (!arguments.isEmpty()) return wrongWords(shape);
        return withArguments(name, {});
    }
    // The two-argument form of arg fills both places in one pass, so a typed name that contains %2
    // is shown as it is.
    return QStringLiteral("unknown shortcut %1; the shortcuts are:\n%2").arg(name, usage());
}

// The words are checked before the bus, so wrong usage is reported even without a session bus. An
// outcome is refused when the request itself is at fault and failed when no usable answer came.
ShortcutCommand::Outcome ShortcutCommand::run(QDBusConnection bus, const QString& name, const QStringList& arguments) {
    const Call call = methodCall(name, arguments);
    if (const auto* reason = std::get_if<QString>(&call)) return {refused, *reason};
    if (!bus.isConnected()) return {failed, QStringLiteral("no session bus, so no running Zephra to ask")};
    // Blocks until the reply or the time limit; a timeout comes back as an error message and ends
    // in the last return.
    const QDBusMessage reply = bus.call(std::get<QDBusMessage>(call), QDBus::Block, callTimeoutMs);
    // value(0) gives an empty variant when the reply has no arguments, so such a shortcut answers
    // with an empty text.
    if (reply.type() == QDBusMessage::ReplyMessage) return {answered, reply.arguments().value(0).toString()};
    const QString error = reply.errorName();
    if (error == QLatin1String(ShortcutsAdaptor::invalidArgumentError)) return {refused, reply.errorMessage()};
    // Either error means that no process owns the service name, so both become one plain sentence.
    // Other errors keep their name and message.
    if (error == QDBusError::errorString(QDBusError::ServiceUnknown) ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        return {failed, QStringLiteral("Zephra is not running")};
    }
    return {failed, QStringLiteral("%1: %2").arg(error, reply.errorMessage())};
}

// Built from the adaptor on each call, so the list follows the interface and its order.
QString ShortcutCommand::usage() {
    QStringList lines;
    for (const QMetaMethod& method : shortcutMethods()) lines << QStringLiteral("  ") + shapeOf(method).usage;
    return lines.join(u'\n');
}

}  // namespace sorvane
