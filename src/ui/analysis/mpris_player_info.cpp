// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/mpris_player_info.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QStringList>

#include <cmath>
#include <limits>

namespace sorvane {
namespace {

// A text, or the entries of a string list joined with `separator`; empty entries are skipped.
QString textOf(const QVariant& value, const QString& separator, bool firstOnly) {
    // A list such as ("", "Rock", "Pop") gives "Rock" with firstOnly, and "Rock, Pop" without it
    // when the separator is ", ". Any other kind, including the invalid value of a missing key,
    // gives an empty text, which insertText() then leaves out.
    if (value.metaType().id() == QMetaType::QString) return value.toString();
    if (value.metaType().id() != QMetaType::QStringList) return {};
    QStringList parts;
    for (const QString& part : value.toStringList()) {
        if (part.isEmpty()) continue;
        parts << part;
        if (firstOnly) break;
    }
    return parts.join(separator);
}

void insertText(QVariantMap& info, const QString& key, const QString& text) {
    if (!text.isEmpty()) info.insert(key, text);
}

}  // namespace

const QString MprisPlayerInfo::busNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString MprisPlayerInfo::ownBusName = QStringLiteral("org.mpris.MediaPlayer2.Zephra");

QVariantMap MprisPlayerInfo::playerInfo(const QVariantMap& metadata, const QString& playbackStatus,
                                        std::optional<qint64> positionMicroseconds) {
    QVariantMap info;
    insertText(info, QStringLiteral("Name"), textOf(metadata.value("xesam:title"), {}, true));
    insertText(info, QStringLiteral("Artist"), textOf(metadata.value("xesam:artist"), ", ", false));
    insertText(info, QStringLiteral("Album"), textOf(metadata.value("xesam:album"), {}, true));
    insertText(info, QStringLiteral("Genre"), textOf(metadata.value("xesam:genre"), {}, true));
    insertText(info, QStringLiteral("Player State"), playbackStatus);
    // A position of 0 is kept, since only an absent one is left out; 2500000 microseconds become
    // 2.5 seconds.
    if (positionMicroseconds) {
        info.insert(QStringLiteral("Playback Position"), double(*positionMicroseconds) / 1e6);
    }
    // MPRIS gives the length in microseconds, while readers of "Total Time" expect milliseconds:
    // 180000000 becomes 180000.
    if (const auto length = integerValue(metadata.value("mpris:length"))) {
        info.insert(QStringLiteral("Total Time"), double(*length) / 1000.0);
    }
    return info;
}

std::string MprisPlayerInfo::bundleIdentifier(const QString& desktopEntry, const QString& busName,
                                              const ApplicationIdentity& identity) {
    QString id = desktopEntry.trimmed();
    // The suffix is 8 characters long. An entry that is only ".desktop" becomes empty and so falls
    // through to the bus name.
    if (id.endsWith(QStringLiteral(".desktop"))) id.chop(8);
    if (!id.isEmpty() || !busName.startsWith(busNamePrefix)) return id.toStdString();
    QString binary = busName.mid(busNamePrefix.size());
    const qsizetype instance = binary.indexOf(QStringLiteral(".instance"));
    // "org.mpris.MediaPlayer2.player.instance42" gives "player". The test is > 0, so a name part
    // that begins with ".instance" is kept whole instead of becoming empty.
    if (instance > 0) binary.truncate(instance);
    return identity.bundleIdentifier({{ApplicationIdentity::kProcessBinaryKey, binary.toStdString()}});
}

// Unwraps recursively: a variant may hold a map whose values are again variants or maps, as
// Metadata does inside a GetAll reply. Values that already are plain Qt types pass through
// unchanged.
QVariant MprisPlayerInfo::plainValue(const QVariant& dbusValue) {
    if (dbusValue.metaType() == QMetaType::fromType<QDBusVariant>()) {
        return plainValue(dbusValue.value<QDBusVariant>().variant());
    }
    if (dbusValue.metaType() != QMetaType::fromType<QDBusArgument>()) return dbusValue;
    const QDBusArgument argument = dbusValue.value<QDBusArgument>();
    if (argument.currentType() == QDBusArgument::MapType) {
        QVariantMap map = qdbus_cast<QVariantMap>(argument);
        for (auto it = map.begin(); it != map.end(); ++it) it.value() = plainValue(it.value());
        return map;
    }
    if (argument.currentType() == QDBusArgument::ArrayType && argument.currentSignature() == QStringLiteral("as")) {
        return qdbus_cast<QStringList>(argument);
    }
    // Other D-Bus structures and arrays give an invalid value, which the readers treat as absent.
    return {};
}

std::optional<qint64> MprisPlayerInfo::integerValue(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return value.toLongLong();
        case QMetaType::ULongLong: {
            const qulonglong raw = value.toULongLong();
            // A larger value would turn negative in the signed result.
            if (raw > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
            return qint64(raw);
        }
        case QMetaType::Double: {
            const double raw = value.toDouble();
            // The bound lies just below 2^63 (about 9.22e18), because converting a double outside
            // the range of qint64 is undefined. The conversion drops the fraction: 1.9 gives 1.
            if (!std::isfinite(raw) || std::fabs(raw) > 9.0e18) return std::nullopt;
            return qint64(raw);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace sorvane
