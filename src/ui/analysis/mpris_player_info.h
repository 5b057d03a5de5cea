// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translation of an MPRIS player's D-Bus properties (Metadata, PlaybackStatus, Position) into the
// player-info dictionary that the now-playing observer reads, and the player's identity.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <string>

#include "core/support/application_identity.h"

namespace sorvane {

struct MprisPlayerInfo {
    // The well-known bus names of MPRIS players start with this prefix.
    static const QString busNamePrefix;
    // The bus name of Zephra's own player deck.
    static const QString ownBusName;

    // Keys "Name", "Artist", "Album", "Genre", "Player State", "Playback Position" (seconds) and
    // "Total Time" (milliseconds), each only when the player gave a usable value.
    static QVariantMap playerInfo(const QVariantMap& metadata, const QString& playbackStatus,
                                  std::optional<qint64> positionMicroseconds);

    // The player's bundle identifier: its desktop entry, which is the desktop file id that the
    // application identity gives a player; when it names none, the identity of a process whose
    // binary is the bus name's player part (without an ".instanceN" suffix).
    static std::string bundleIdentifier(const QString& desktopEntry, const QString& busName,
                                        const ApplicationIdentity& identity);

    // A D-Bus value with variants and nested maps or string arrays turned into plain Qt values.
    static QVariant plainValue(const QVariant& dbusValue);

    // A whole number of a D-Bus integer or floating-point value; nothing for any other kind.
    static std::optional<qint64> integerValue(const QVariant& value);
};

}  // namespace sorvane
