// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/signal_readout_model.h"

#include <QStringList>

#include "core/support/settings_registry.h"
#include "core/support/uuid.h"
#include "ui/editor/editor_formats.h"
#include "ui/store/route_store.h"

namespace sorvane {

namespace {

const QString kPartSeparator = QStringLiteral(" \u00B7 ");

}  // namespace

// A change reported by the shown route rereads the snapshot, from which the values, tints and
// icons are derived.
SignalReadoutModel::SignalReadoutModel(QObject* parent) : QObject(parent) {
    connect(&shown_, &ShownRoute::changed, this, &SignalReadoutModel::refresh);
}

// A route that is not live, or whose channel count is unknown, has no signal to describe. Past
// this check the channel count is known to be set, so it can be dereferenced below.
QString SignalReadoutModel::inValue(const RouteSignalSnapshot& snapshot, bool showsQuality) {
    if (!snapshot.isLive || !snapshot.inChannels) return tr("NO SIGNAL");
    if (!showsQuality) return editor_formats::channels(*snapshot.inChannels);
    QStringList parts;
    if (snapshot.inCodec) {
        const QString codec = QString::fromStdString(*snapshot.inCodec);
        // The text depends on what is known: codec alone, codec with depth and rate as in "codec
        // 24/rate", or codec with the rate and a "K". A bit depth below 1 counts as unknown and
        // takes the last form.
        if (!snapshot.inSampleRate)
            parts << codec;
        else if (snapshot.inBitDepth && *snapshot.inBitDepth >= 1)
            parts << codec + u' ' + QString::number(static_cast<qint64>(*snapshot.inBitDepth)) + u'/' +
                         editor_formats::kHz(*snapshot.inSampleRate);
        else
            parts << codec + u' ' + editor_formats::kHz(*snapshot.inSampleRate) + u'K';
        // The bitrate is shown only beside a codec.
        if (snapshot.inBitrateKbps) parts << editor_formats::bitrate(*snapshot.inBitrateKbps);
    } else if (snapshot.inSampleRate) {
        // Without a codec the rate stands alone and is labelled as float.
        parts << editor_formats::kHz(*snapshot.inSampleRate) + QStringLiteral(" KHZ FLOAT");
    }
    // Neither codec nor rate is known, so the channel layout is shown even in quality mode.
    if (parts.isEmpty()) return editor_formats::channels(*snapshot.inChannels);
    return parts.join(kPartSeparator);
}

// Quality mode puts the rate, if known, before the channel layout, so its text has at least the
// layout part. The fallback is named in layout mode only, where it replaces the channel text.
QString SignalReadoutModel::outValue(const RouteSignalSnapshot& snapshot, bool showsQuality) {
    if (showsQuality) {
        QStringList parts;
        if (snapshot.outSampleRate) parts << editor_formats::kHz(*snapshot.outSampleRate) + QStringLiteral(" KHZ");
        parts << editor_formats::channels(snapshot.outChannels);
        return parts.join(kPartSeparator);
    }
    if (snapshot.isFallback) return tr("STEREO FALLBACK");
    return editor_formats::channels(snapshot.outChannels);
}

// Silver marks three or more live input channels; stereo, mono, an unknown count and a route that
// is not live stay neutral.
InterfaceAccent SignalReadoutModel::inTint(const RouteSignalSnapshot& snapshot) {
    if (snapshot.isLive && snapshot.inChannels && *snapshot.inChannels >= 3) return InterfaceAccent::silver;
    return InterfaceAccent::neutral;
}

// The fallback is tested first and wins over the channel count. The route's own accent is used
// only for a normal output of one or two channels.
InterfaceAccent SignalReadoutModel::outTint(const RouteSignalSnapshot& snapshot, InterfaceAccent accent) {
    if (snapshot.isFallback) return InterfaceAccent::fallback;
    if (snapshot.outChannels >= 3) return InterfaceAccent::silver;
    return accent;
}

QString SignalReadoutModel::outputIcon(const RouteSignalSnapshot& snapshot) {
    return snapshot.outChannels >= 3 ? QStringLiteral("hifispeaker.2.fill") : QStringLiteral("hifispeaker.fill");
}

QString SignalReadoutModel::levelLabel(double level) {
    return editor_formats::levelLabel(level);
}

QString SignalReadoutModel::chipAccessibleName(bool input, const QString& level) {
    return (input ? tr("Input %1 dBFS") : tr("Output %1 dBFS")).arg(level);
}

QString SignalReadoutModel::chipTooltip(const QString& label) {
    return tr("%1 level in dBFS. 0 dBFS is digital full scale; lower negative values are quieter.")
        .arg(label.toUpper());
}

// The mode lives in the store's settings and is read on demand, so the snapshot stays as it is and
// only the texts need to be read again.
void SignalReadoutModel::toggleMode() {
    if (!store_) return;
    settings::signalReadoutShowsQuality.write(store_->defaults(), !showsQuality());
    emit readoutChanged();
}

// Starts from a default snapshot, so losing the store or the route clears the readout instead of
// leaving the last route's values.
void SignalReadoutModel::refresh() {
    RouteSignalSnapshot snapshot;
    if (store_) {
        if (const auto& id = shown_.id()) snapshot = store_->signalSnapshot(*id);
    }
    snapshot_ = snapshot;
    emit readoutChanged();
}

void SignalReadoutModel::setStore(RouteStore* store) {
    if (store == store_) return;
    disconnect(trackConnection_);
    store_ = store;
    // The player route's readout describes the deck's current track.
    if (store_)
        trackConnection_ =
            connect(store_->playerModel(), &LocalPlayerModel::currentInfoChanged, this, &SignalReadoutModel::refresh);
    // Comes after `store_` is replaced: a change reported from here runs `refresh`, which has to
    // read the new store.
    shown_.setStore(store);
    emit storeChanged();
}

void SignalReadoutModel::setRouteID(const QString& routeID) {
    if (routeID == shown_.routeID()) return;
    shown_.setRouteID(routeID);
    emit routeIDChanged();
}

void SignalReadoutModel::setAccentValue(int accent) {
    // The range check keeps the cast within the values from 0 to silver; numbers outside it are
    // ignored, as is the current value.
    if (accent < 0 || accent > static_cast<int>(InterfaceAccent::silver) || accent == accentValue()) return;
    accent_ = static_cast<InterfaceAccent>(accent);
    emit readoutChanged();
}

bool SignalReadoutModel::showsQuality() const {
    if (!store_) return false;
    return settings::signalReadoutShowsQuality.read(store_->defaults());
}

QString SignalReadoutModel::leadingIcon() const {
    return showsQuality() ? QStringLiteral("waveform.badge.magnifyingglass") : outputIcon();
}

QString SignalReadoutModel::tooltip() const {
    return showsQuality() ? tr("Signal quality in → out. Click to show channel layout.")
                          : tr("Channel layout in → out. Click to show quality and bitrate.");
}

}  // namespace sorvane
