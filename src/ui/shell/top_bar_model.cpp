// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/top_bar_model.h"

#include <QCoreApplication>
#include <QVariantMap>
#include <algorithm>

#include "core/models/main_view_mode.h"

namespace sorvane {

namespace {

// Supplies the top bar with its capture pill, derived afresh from the live count on each read, and
// with the list of view modes as maps for QML.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CapturePillState capturePillState(int liveCount) {
    if (liveCount <= 0) return {TopBarModel::tr("Idle").toUpper(), false};
    // Upper-cased after translation and after the number is filled in, so 3 gives "3 LIVE" in
    // English.
    return {TopBarModel::tr("%1 live").arg(liveCount).toUpper(), true};
}

TopBarModel::TopBarModel(QObject* parent) : QObject(parent) {}

void TopBarModel::setLiveCount(int count) {
    // Clamped before the comparison, so -2 while the count is 0 signals nothing.
    count = std::max(count, 0);
    if (count == liveCount_) return;
    liveCount_ = count;
    emit liveCountChanged();
}

QString TopBarModel::captureLabel() const {
    return tr("Capture").toUpper();
}

QVariantList TopBarModel::viewModes() const {
    QVariantList modes;
    for (MainViewMode mode : allMainViewModes) {
        QVariantMap entry;
        entry.insert(QStringLiteral("mode"), fromView(rawValue(mode)));
        // Looked up in the "TopBar" context, not this class's own. The temporary string ends the
        // text with a null and lives until the call returns.
        entry.insert(QStringLiteral("label"),
                     QCoreApplication::translate("TopBar", std::string(displayLabel(mode)).c_str()));
        entry.insert(QStringLiteral("icon"), fromView(systemIcon(mode)));
        modes.append(entry);
    }
    return modes;
}

}  // namespace sorvane
