// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/empty_desk_landing_model.h"

#include <QVariantMap>

#include "core/profiles/bundled_profile_count.h"

namespace sorvane {

namespace {

// Builds the landing's contents as lists of string-keyed maps, which QML reads as plain objects.
// The two helpers fix the key spellings, so a view's delegates depend on them. Both lists are put
// together anew on each read; the route count is the only state, and its setter's signal is what
// makes bindings read the figures again.
QVariantMap step(const QString& number, const QString& icon, const QString& title, const QString& detail) {
    return {{QStringLiteral("number"), number},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail}};
}

QVariantMap figure(const QString& title, const QString& value, const QString& note) {
    return {{QStringLiteral("title"), title}, {QStringLiteral("value"), value}, {QStringLiteral("note"), note}};
}

// Plain digits without grouping, whatever the language.
QString plainDigits(long long value) {
    return QString::number(value);
}

}  // namespace

EmptyDeskLandingModel::EmptyDeskLandingModel(QObject* parent) : QObject(parent) {}

void EmptyDeskLandingModel::setRouteCount(int count) {
    // An equal count stops here, because the signal also makes the views rebuild all figures.
    if (count == routeCount_) return;
    routeCount_ = count;
    emit routeCountChanged();
}

// The step numbers and icon names are literals kept out of tr; only titles and details are
// translated, at the time of the call.
QVariantList EmptyDeskLandingModel::steps() const {
    return {
        step(QStringLiteral("1"), QStringLiteral("music-note"), tr("Route an app"),
             tr("Music and entertainment apps only, so web tabs do not contaminate the signal.")),
        step(QStringLiteral("2"), QStringLiteral("sliders-vertical"), tr("Shape the tone"),
             tr("Use the permanent 10-band desk first, then layer correction below it.")),
        step(QStringLiteral("3"), QStringLiteral("speaker-wave"), tr("Pin the chain"),
             tr("Output device, stream, preset, trim, and correction reopen where you left them.")),
    };
}

QVariantList EmptyDeskLandingModel::figures() const {
    return {
        figure(tr("Routes"), plainDigits(routeCount_), tr("saved app desks")),
        figure(tr("Profiles"), plainDigits(kBundledProfileCount), tr("bundled AutoEq")),
        figure(tr("Safety"), QStringLiteral("+/-12"), tr("dB trim ceiling")),
    };
}

}  // namespace sorvane
