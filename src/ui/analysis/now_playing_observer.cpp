// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/now_playing_observer.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>

#include <array>
#include <cmath>

#include "ui/analysis/mpris_player_info.h"

namespace sorvane {
namespace {

const QString kPlayerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kBusService = QStringLiteral("org.freedesktop.DBus");

// Another application's player: Zephra's own deck, also an MPRIS player, is not listened to.
bool isPlayerBusName(const QString& name) {
    // The own name is also matched with a dot after it, which covers instance suffixes, while a
    // longer name that merely begins with the same letters still counts as another player. The
    // bare prefix with nothing after it is no player.
    const QString& own = MprisPlayerInfo::ownBusName;
    if (name == own || name.startsWith(own + u'.')) return false;
    return name.startsWith(MprisPlayerInfo::busNamePrefix) && name.size() > MprisPlayerInfo::busNamePrefix.size();
}

// Tries the keys in order; an empty text or a value of another type does not end the search, so a
// later spelling of the key can still supply the text.
std::optional<std::string> stringFor(const QVariantMap& info, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QVariant value = info.value(QString::fromLatin1(key));
        if (value.metaType().id() == QMetaType::QString && !value.toString().isEmpty()) {
            return value.toString().toStdString();
        }
    }
    return std::nullopt;
}

// A floating-point value, or else a signed integer; texts are never read as numbers.
std::optional<double> numberFor(const QVariantMap& info, const char* key) {
    const QVariant value = info.value(QString::fromLatin1(key));
    switch (value.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::Int:
        case QMetaType::LongLong:
            return double(value.toLongLong());
        default:
            return std::nullopt;
    }
}

// The first key holding a number decides, even if its value is then rejected: a "Total Time" of 0
// gives no duration and "Duration" is not tried. A "Total Time" of 180000 gives 180 seconds.
std::optional<double> durationFor(const QVariantMap& info) {
    std::optional<double> seconds;
    if (const auto ms = numberFor(info, "Total Time")) {
        seconds = *ms / 1000.0;
    } else if (const auto ms2 = numberFor(info, "totalTime")) {
        seconds = *ms2 / 1000.0;
    } else {
        // "Duration" may be seconds or milliseconds; 30000 and more can only be milliseconds.
        for (const char* key : {"Duration", "duration"}) {
            if (const auto value = numberFor(info, key)) {
                // 240 stays 240 seconds and 240000 becomes 240; the limit itself, 30000, counts as
                // milliseconds and gives 30.
                seconds = *value >= 30000.0 ? *value / 1000.0 : *value;
                break;
            }
        }
    }
    if (seconds && std::isfinite(*seconds) && *seconds > 0.0) return seconds;
    return std::nullopt;
}

}  // namespace

NowPlayingObserver::NowPlayingObserver(QDBusConnection bus, ApplicationIdentity identity, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), identity_(std::move(identity)) {}

// The arguments must match those in start() exactly, as QtDBus finds the connection to remove by
// them.
NowPlayingObserver::~NowPlayingObserver() {
    if (!started_) return;
    bus_.disconnect(kBusService, QStringLiteral("/org/freedesktop/DBus"), kBusService,
                    QStringLiteral("NameOwnerChanged"), this, SLOT(onNameOwnerChanged(QDBusMessage)));
    bus_.disconnect(QString(), kPlayerPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(onPropertiesChanged(QDBusMessage)));
    bus_.disconnect(QString(), kPlayerPath, kPlayerInterface, QStringLiteral("Seeked"), this,
                    SLOT(onSeeked(QDBusMessage)));
}

void NowPlayingObserver::start() {
    // Without a bus connection started_ stays false, so a later call can try again.
    if (started_ || !bus_.isConnected()) return;
    started_ = true;
    // The signals are connected before the names are listed, so a player that appears in between
    // is not missed. One that is reported both ways is harmless, since addPlayer() replaces its
    // entry.
    bus_.connect(kBusService, QStringLiteral("/org/freedesktop/DBus"), kBusService, QStringLiteral("NameOwnerChanged"),
                 this, SLOT(onNameOwnerChanged(QDBusMessage)));
    // Any sender may emit these; each handler accepts only the owner of a player's name.
    bus_.connect(QString(), kPlayerPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(onPropertiesChanged(QDBusMessage)));
    bus_.connect(QString(), kPlayerPath, kPlayerInterface, QStringLiteral("Seeked"), this,
                 SLOT(onSeeked(QDBusMessage)));

    // These bus calls block. A failed one gives an empty list or owner, and a player that quit
    // after the listing is skipped by the owner check below.
    const QStringList names = bus_.interface()->registeredServiceNames().value();
    for (const QString& name : names) {
        if (!isPlayerBusName(name)) continue;
        const QString owner = bus_.interface()->serviceOwner(name).value();
        if (!owner.isEmpty()) addPlayer(name, owner);
    }
}

// Accepts several spellings of each key. Only the title is required; every other field may be
// missing without losing the track.
std::optional<NowPlayingTrack> NowPlayingObserver::track(const std::optional<QVariantMap>& info,
                                                         const Adapter& adapter) {
    if (!info) return std::nullopt;
    const auto title = stringFor(*info, {"Name", "name", "Title", "title", "Track", "track"});
    if (!title) return std::nullopt;

    NowPlayingTrack result;
    result.sourceBundleID = adapter.sourceBundleID;
    result.title = *title;
    // A report without a state counts as playing; any state other than "Playing", compared without
    // regard to case, counts as not playing.
    const std::string state = stringFor(*info, {"Player State", "Player state", "state"}).value_or("Playing");
    result.isPlaying = QString::fromStdString(state).compare(QStringLiteral("Playing"), Qt::CaseInsensitive) == 0;
    for (const char* key : {"Playback Position", "playbackPosition", "Position"}) {
        // The assignment is intended, and the test is for presence, not value: a position of 0
        // ends the search too.
        if ((result.positionSeconds = numberFor(*info, key))) break;
    }
    result.durationSeconds = durationFor(*info);
    result.artist = stringFor(*info, {"Artist", "artist"});
    result.album = stringFor(*info, {"Album", "album"});
    result.genre = stringFor(*info, {"Genre", "genre"});
    return result;
}

void NowPlayingObserver::onNameOwnerChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The arguments are the name, its old owner and its new owner; only the bus itself may
    // announce them.
    if (message.service() != kBusService || args.size() != 3) return;
    const QString name = args.at(0).toString();
    if (!isPlayerBusName(name)) return;
    const QString newOwner = args.at(2).toString();
    // An empty new owner means that the player left the bus. current_ keeps its last track, but
    // deliver() no longer counts that player as playing, so a paused player can then become
    // current.
    if (newOwner.isEmpty()) {
        players_.erase(name);
    } else {
        addPlayer(name, newOwner);
    }
}

void NowPlayingObserver::onPropertiesChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The arguments are the interface, the changed properties with their values, and the names of
    // properties that changed without a value being sent.
    if (args.size() < 2 || args.at(0).toString() != kPlayerInterface) return;
    const QVariantMap changed = MprisPlayerInfo::plainValue(args.at(1)).toMap();
    const QStringList invalidated =
        args.size() > 2 ? MprisPlayerInfo::plainValue(args.at(2)).toStringList() : QStringList();

    for (auto& [busName, player] : players_) {
        // The sender is a unique connection name, so it is compared with the stored owner and not
        // with the bus name. One connection may own several player names, and each of them takes
        // the change.
        if (player.owner != message.service()) continue;
        const bool hasMetadata = changed.contains(QStringLiteral("Metadata"));
        const bool hasStatus = changed.contains(QStringLiteral("PlaybackStatus"));
        const bool hasPosition = changed.contains(QStringLiteral("Position"));
        if (hasMetadata) player.metadata = changed.value(QStringLiteral("Metadata")).toMap();
        if (hasStatus) player.playbackStatus = changed.value(QStringLiteral("PlaybackStatus")).toString();
        if (hasPosition) {
            player.positionMicroseconds = MprisPlayerInfo::integerValue(changed.value("Position"));
        }
        if (!player.identified) continue;  // the pending full read publishes
        // An invalidated property has a new value that the signal does not carry, so the stored
        // one is stale and everything is read again.
        if (invalidated.contains(QStringLiteral("Metadata")) ||
            invalidated.contains(QStringLiteral("PlaybackStatus"))) {
            readAll(busName);
        } else if (hasPosition) {
            // With a position in the signal the stored data is complete and can go out at once.
            // Otherwise the stored position may belong to the previous track or moment, so a fresh
            // one is requested first.
            publish(busName);
        } else if (hasMetadata || hasStatus) {
            readPosition(busName);
        }
    }
}

void NowPlayingObserver::onSeeked(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.isEmpty()) return;
    const auto position = MprisPlayerInfo::integerValue(args.at(0));
    if (!position) return;
    for (auto& [busName, player] : players_) {
        if (player.owner != message.service()) continue;
        player.positionMicroseconds = position;
        // Before identification the position is only stored; the full read that follows identify()
        // publishes the player.
        if (player.identified) publish(busName);
    }
}

// Replaces the whole entry, so metadata and the last report of a previous owner do not carry over
// to the new one.
void NowPlayingObserver::addPlayer(const QString& busName, const QString& owner) {
    Player player;
    player.owner = owner;
    players_[busName] = std::move(player);
    identify(busName);
}

// Gives null when the player has left or its name has passed to another connection, which is how
// late replies get dropped.
NowPlayingObserver::Player* NowPlayingObserver::playerOwnedBy(const QString& busName, const QString& owner) {
    const auto it = players_.find(busName);
    return it != players_.end() && it->second.owner == owner ? &it->second : nullptr;
}

// Asks the player's current owner for properties of `interface` (one property when `property` is
// given, all of them otherwise). Calls go to the owner's unique name, so a reply always belongs to
// the owner it was asked of; `onReply` runs only while that owner still holds the player's name.
void NowPlayingObserver::askOwner(const QString& busName, const QString& interface, const QString& property,
                                  std::function<void(Player&, const QDBusMessage&)> onReply) {
    // The player must be in players_, as at() throws for an unknown name.
    const QString owner = players_.at(busName).owner;
    QDBusMessage call =
        QDBusMessage::createMethodCall(owner, kPlayerPath, kPropertiesInterface,
                                       property.isEmpty() ? QStringLiteral("GetAll") : QStringLiteral("Get"));
    call << interface;
    if (!property.isEmpty()) call << property;
    // The watcher is a child of this observer and is destroyed with it, so the reply handler
    // cannot run on a destroyed observer.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, busName, owner, onReply = std::move(onReply)](QDBusPendingCallWatcher* done) {
                // Deletion is deferred because the watcher is still emitting its signal and its
                // reply is read just below.
                done->deleteLater();
                if (Player* player = playerOwnedBy(busName, owner)) onReply(*player, done->reply());
            });
}

namespace {
bool hasAnswer(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}
}  // namespace

// Reads the player's desktop entry, then what it plays.
void NowPlayingObserver::identify(const QString& busName) {
    askOwner(busName, kRootInterface, QStringLiteral("DesktopEntry"),
             [this, busName](Player& player, const QDBusMessage& reply) {
                 // DesktopEntry is optional in MPRIS, so an error reply is no failure: the empty
                 // entry makes bundleIdentifier() fall back to the bus name.
                 const QString entry =
                     hasAnswer(reply) ? MprisPlayerInfo::plainValue(reply.arguments().at(0)).toString() : QString();
                 player.sourceBundleID = MprisPlayerInfo::bundleIdentifier(entry, busName, identity_);
                 // Set even when the entry was missing. From here on, signals publish by
                 // themselves; before this, they only update the stored values.
                 player.identified = true;
                 readAll(busName);
             });
}

void NowPlayingObserver::readAll(const QString& busName) {
    askOwner(busName, kPlayerInterface, QString(), [this, busName](Player& player, const QDBusMessage& reply) {
        // On an error the stored values stay and nothing is published. A valid reply replaces all
        // three values, so a property it lacks becomes empty.
        if (!hasAnswer(reply)) return;
        const QVariantMap all = MprisPlayerInfo::plainValue(reply.arguments().at(0)).toMap();
        player.metadata = all.value(QStringLiteral("Metadata")).toMap();
        player.playbackStatus = all.value(QStringLiteral("PlaybackStatus")).toString();
        player.positionMicroseconds = MprisPlayerInfo::integerValue(all.value("Position"));
        publish(busName);
    });
}

// PropertiesChanged carries no position: ask for it and publish when the answer comes. One player
// delivers its replies and signals in the order it sent them, so a reply is never older than a
// signal that arrived before it.
void NowPlayingObserver::readPosition(const QString& busName) {
    askOwner(busName, kPlayerInterface, QStringLiteral("Position"),
             [this, busName](Player& player, const QDBusMessage& reply) {
                 // A failed read clears the position instead of keeping an outdated one; the track
                 // is still published, without a position.
                 player.positionMicroseconds =
                     hasAnswer(reply)
                         ? MprisPlayerInfo::integerValue(MprisPlayerInfo::plainValue(reply.arguments().at(0)))
                         : std::nullopt;
                 publish(busName);
             });
}

void NowPlayingObserver::publish(const QString& busName) {
    const Player& player = players_.at(busName);
    const QVariantMap info =
        MprisPlayerInfo::playerInfo(player.metadata, player.playbackStatus, player.positionMicroseconds);
    // Without a title track() gives nothing, so a player with empty metadata changes neither
    // current_ nor its own last report.
    if (const auto next = track(info, Adapter{busName, player.sourceBundleID})) deliver(busName, *next);
}

// Several players report independently: a paused or stopped one still reaches `onTrackChange` (its
// routes pause their song clock), but `current` stays with another running player that is playing.
void NowPlayingObserver::deliver(const QString& busName, const NowPlayingTrack& next) {
    Player& player = players_.at(busName);
    // Compared with this player's own last report, not with current_, so that a paused player
    // repeating itself in the background is reported once.
    const bool repeat = player.lastReport && *player.lastReport == next;
    player.lastReport = next;

    const std::optional<NowPlayingTrack> old = current_;
    // The current player must still be on the bus: one that quit while playing would otherwise
    // block paused players for good.
    const bool otherPlayerPlays =
        current_ && current_->isPlaying && currentBusName_ != busName && players_.contains(currentBusName_);
    if (!next.isPlaying && otherPlayerPlays) {
        // The first argument is the current track, not this player's previous one, and current_
        // does not change.
        if (!repeat && onTrackChange) onTrackChange(old, next);
        return;
    }
    // A playing report takes over even from another playing player: if A plays and B starts, B
    // becomes current, and A pausing later takes the branch above. If the current player itself
    // pauses, it stays current as paused until another player reports.
    current_ = next;
    currentBusName_ = busName;
    // Identical tracks cause no notification, though the bus name above may have moved to another
    // player. Otherwise current_ is already updated when listeners run, so they read the new
    // track.
    if (old && *old == next) return;
    emit currentChanged();
    if (onTrackChange) onTrackChange(old, next);
}

}  // namespace sorvane
