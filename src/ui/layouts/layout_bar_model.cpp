// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/layout_bar_model.h"

#include <QVariantMap>

namespace sorvane {

namespace {

bool isUserLayout(const QVariantMap& layout) {
    // A layout without the key reads as an empty string and so counts as the user's own.
    return layout.value(QStringLiteral("ownerPlaceID")).toString().isEmpty();
}

// Layout ids are UUIDs, written upper case but read in either case.
bool sameID(const QString& left, const QString& right) {
    // An empty id matches nothing, so with no active layout an entry that lacks an id is not
    // marked active.
    return !left.isEmpty() && left.compare(right, Qt::CaseInsensitive) == 0;
}

}  // namespace

LayoutBarModel::LayoutBarModel(QObject* parent) : QObject(parent) {}

void LayoutBarModel::setLayouts(const QVariantList& layouts) {
    // One signal serves all the properties, so the equality test saves bindings from re-reading
    // every one of them when nothing changed.
    if (layouts == layouts_) return;
    layouts_ = layouts;
    emit changed();
}

void LayoutBarModel::setActiveLayoutID(const QString& id) {
    if (id == activeLayoutID_) return;
    activeLayoutID_ = id;
    emit changed();
}

QVariantList LayoutBarModel::userLayouts() const {
    QVariantList entries;
    for (const QVariant& item : layouts_) {
        const QVariantMap layout = item.toMap();
        if (!isUserLayout(layout)) continue;
        const QString id = layout.value(QStringLiteral("id")).toString();
        // Entries are built afresh on each read from the stored list, so the active mark cannot
        // fall behind activeLayoutID_.
        entries.append(QVariantMap{{QStringLiteral("id"), id},
                                   {QStringLiteral("name"), layout.value(QStringLiteral("name")).toString()},
                                   {QStringLiteral("isActive"), sameID(id, activeLayoutID_)}});
    }
    return entries;
}

bool LayoutBarModel::hasUserLayouts() const {
    for (const QVariant& item : layouts_)
        if (isUserLayout(item.toMap())) return true;
    return false;
}

QString LayoutBarModel::title() const {
    for (const QVariant& item : layouts_) {
        const QVariantMap layout = item.toMap();
        // QString::toUpper is the default Unicode case mapping, whatever the locale.
        if (sameID(layout.value(QStringLiteral("id")).toString(), activeLayoutID_))
            return layout.value(QStringLiteral("name")).toString().toUpper();
    }
    // Reached when no layout is active and also when the active id is not in the list.
    return tr("LAYOUTS");
}

QString LayoutBarModel::suggestedName() const {
    // The number comes from the count, not from existing names: two user layouts and one place
    // default give "Layout 3".
    return tr("Layout %1").arg(userLayouts().size() + 1);
}

}  // namespace sorvane
