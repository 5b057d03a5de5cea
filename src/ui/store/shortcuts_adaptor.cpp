// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/shortcuts_adaptor.h"

#include <cmath>

namespace sorvane {
namespace {

// Serves the D-Bus shortcut calls by checking their arguments and passing them to ZephraIntents,
// whose sentence becomes the reply. Paces, band names, amounts and EQ changes are checked in full
// before an intent runs, and a bad value leaves through refuse instead. The check here includes
// both ends of the range: -4 and 4 pass, while 4.1, infinity and NaN do not.
bool isShapeValue(double changeDb) {
    return std::isfinite(changeDb) && std::abs(changeDb) <= ShortcutsAdaptor::shapeLimitDb;
}

}  // namespace

ShortcutsAdaptor::ShortcutsAdaptor(QObject* object, QDBusConnection bus, ZephraIntents& intents)
    : QDBusAbstractAdaptor(object), bus_(std::move(bus)), intents_(intents) {}

QString ShortcutsAdaptor::PlayPause() {
    return intents_.playPause();
}

QString ShortcutsAdaptor::NextTrack() {
    return intents_.nextTrack();
}

QString ShortcutsAdaptor::PreviousTrack() {
    return intents_.previousTrack();
}

QString ShortcutsAdaptor::ArmDeck() {
    return intents_.armDeck();
}

QString ShortcutsAdaptor::ToggleLyrics() {
    return intents_.toggleLyrics();
}

QString ShortcutsAdaptor::AITune() {
    return intents_.aiTune();
}

QString ShortcutsAdaptor::SetBandPace(const QString& pace, const QDBusMessage& message) {
    const auto known = ZephraBandPaces::fromRawValue(pace);
    if (!known) return refuse(message, QStringLiteral("pace must be gentle, smooth, brisk or instant"));
    return intents_.setBandPace(*known);
}

QString ShortcutsAdaptor::AdjustBand(const QStringList& bands, bool up, int amount, const QDBusMessage& message) {
    std::vector<ZephraBandChoice> chosen;
    // The whole list is checked before the intent is called, so "bass" followed by an unknown word
    // changes no band. An empty list passes.
    for (const QString& band : bands) {
        const auto known = ZephraBandChoices::fromRawValue(band);
        if (!known) return refuse(message, QStringLiteral("bands must each be bass, balance, mids or treble"));
        chosen.push_back(*known);
    }
    if (amount < minimumAmountDb || amount > maximumAmountDb) {
        return refuse(message, QStringLiteral("amount must be 2, 3 or 4"));
    }
    return intents_.adjustBand(chosen, up, amount);
}

QString ShortcutsAdaptor::Loudness(bool up) {
    return intents_.loudness(up);
}

QString ShortcutsAdaptor::ShapeEQ(double bass, double warmth, double balance, double mids, double presence,
                                  double treble, double air, const QDBusMessage& message) {
    // The values are matched to EQShape's members by position, and all are doubles, so a swapped
    // pair would still compile.
    const ZephraIntents::EQShape shape{bass, warmth, balance, mids, presence, treble, air};
    for (const double changeDb : {bass, warmth, balance, mids, presence, treble, air}) {
        if (!isShapeValue(changeDb))
            return refuse(message, QStringLiteral("each band change must lie within -4...4 dB"));
    }
    return intents_.shapeEQ(shape);
}

QString ShortcutsAdaptor::refuse(const QDBusMessage& message, const QString& reason) {
    // A delayed reply stops Qt from answering with the slot's return value, so the error is the
    // one reply and the empty string below is not sent.
    message.setDelayedReply(true);
    bus_.send(message.createErrorReply(QString::fromLatin1(invalidArgumentError), reason));
    return {};
}

}  // namespace sorvane
