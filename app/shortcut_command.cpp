#include "shortcut_command.h"

#include <QDBusError>
#include <QLocale>

#include <optional>

#include "single_instance.h"
#include "ui/store/shortcuts_adaptor.h"

namespace sorvane {
namespace {

using Call = std::variant<QDBusMessage, QString>;

struct Shape {
    const char* name;
    const char* usage;
};

// Every shortcut and the words it takes, in the order the desk offers them.
constexpr Shape kShortcuts[] = {
    {"PlayPause", "PlayPause"},
    {"NextTrack", "NextTrack"},
    {"PreviousTrack", "PreviousTrack"},
    {"ArmDeck", "ArmDeck"},
    {"ToggleLyrics", "ToggleLyrics"},
    {"AITune", "AITune"},
    {"SetBandPace", "SetBandPace gentle|smooth|brisk|instant"},
    {"AdjustBand", "AdjustBand BAND[,BAND…] up|down [AMOUNT 2…4]   (BAND: bass, balance, mids, treble)"},
    {"Loudness", "Loudness up|down"},
    {"ShapeEQ", "ShapeEQ [BASS [WARMTH [BALANCE [MIDS [PRESENCE [TREBLE [AIR]]]]]]]   (dB, -4…4, 0 when left out)"},
};

std::optional<const Shape*> shapeOf(const QString& name) {
    for (const Shape& shape : kShortcuts) {
        if (name == QLatin1String(shape.name)) return &shape;
    }
    return std::nullopt;
}

std::optional<bool> direction(const QString& word) {
    if (word == QLatin1String("up")) return true;
    if (word == QLatin1String("down")) return false;
    return std::nullopt;
}

QString wrongWords(const Shape& shape) {
    return QStringLiteral("usage: zephra --shortcut %1").arg(QString::fromUtf8(shape.usage));
}

Call withArguments(const QString& name, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(SingleInstance::serviceName),
                                                       QString::fromLatin1(SingleInstance::objectPath),
                                                       QString::fromLatin1(ShortcutsAdaptor::interfaceName), name);
    call.setArguments(arguments);
    return call;
}

Call adjustBand(const Shape& shape, const QStringList& words) {
    if (words.size() < 2 || words.size() > 3) return wrongWords(shape);
    const QStringList bands = words.at(0).split(u',', Qt::SkipEmptyParts);
    const auto up = direction(words.at(1));
    bool isNumber = true;
    const int amount = words.size() == 3 ? QLocale::c().toInt(words.at(2), &isNumber) : 2;
    if (!up || !isNumber) return wrongWords(shape);
    return withArguments(QString::fromLatin1(shape.name), {bands, *up, amount});
}

Call shapeEQ(const Shape& shape, const QStringList& words) {
    constexpr int parameterCount = 7;
    if (words.size() > parameterCount) return wrongWords(shape);
    QVariantList changes;
    for (int index = 0; index < parameterCount; ++index) {
        bool isNumber = true;
        changes.append(index < words.size() ? QLocale::c().toDouble(words.at(index), &isNumber) : 0.0);
        if (!isNumber) return wrongWords(shape);
    }
    return withArguments(QString::fromLatin1(shape.name), changes);
}

}  // namespace

Call ShortcutCommand::methodCall(const QString& name, const QStringList& arguments) {
    const auto found = shapeOf(name);
    if (!found) return QStringLiteral("unknown shortcut %1; the shortcuts are:\n%2").arg(name, usage());
    const Shape& shape = **found;
    if (name == QLatin1String("SetBandPace")) {
        if (arguments.size() != 1) return wrongWords(shape);
        return withArguments(name, {arguments.first()});
    }
    if (name == QLatin1String("AdjustBand")) return adjustBand(shape, arguments);
    if (name == QLatin1String("Loudness")) {
        const auto up = arguments.size() == 1 ? direction(arguments.first()) : std::nullopt;
        if (!up) return wrongWords(shape);
        return withArguments(name, {*up});
    }
    if (name == QLatin1String("ShapeEQ")) return shapeEQ(shape, arguments);
    if (!arguments.isEmpty()) return wrongWords(shape);
    return withArguments(name, {});
}

ShortcutCommand::Outcome ShortcutCommand::run(QDBusConnection bus, const QString& name, const QStringList& arguments) {
    const Call call = methodCall(name, arguments);
    if (const auto* reason = std::get_if<QString>(&call)) return {refused, *reason};
    if (!bus.isConnected()) return {failed, QStringLiteral("no session bus, so no running Zephra to ask")};
    const QDBusMessage reply = bus.call(std::get<QDBusMessage>(call), QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return {answered, reply.arguments().value(0).toString()};
    const QString error = reply.errorName();
    if (error == QLatin1String(ShortcutsAdaptor::invalidArgumentError)) return {refused, reply.errorMessage()};
    if (error == QDBusError::errorString(QDBusError::ServiceUnknown) ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        return {failed, QStringLiteral("Zephra is not running")};
    }
    return {failed, QStringLiteral("%1: %2").arg(error, reply.errorMessage())};
}

QString ShortcutCommand::usage() {
    QStringList lines;
    for (const Shape& shape : kShortcuts) lines << QStringLiteral("  ") + QString::fromUtf8(shape.usage);
    return lines.join(u'\n');
}

}  // namespace sorvane
