// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/place_layout_menu.h"

#include <QCoreApplication>

#include <algorithm>

namespace sorvane {
namespace {

// Turns one place and the layout list into a finished menu without keeping any state, finding the
// label by looking the link up in the list but setting the checks by comparing ids alone.
QString translated(const char* text) {
    return QCoreApplication::translate("PlaceLayoutMenu", text);
}

std::optional<QString> linkedLayoutName(const SavedPlace& place, const std::vector<DeskLayout>& layouts) {
    if (!place.linkedLayoutID) return std::nullopt;
    const auto found = std::find_if(layouts.begin(), layouts.end(),
                                    [&](const DeskLayout& layout) { return layout.id == *place.linkedLayoutID; });
    if (found == layouts.end()) return std::nullopt;
    return QString::fromStdString(found->name);
}

}  // namespace

PlaceLayoutMenu PlaceLayoutMenu::make(const SavedPlace& place, const std::vector<DeskLayout>& layouts) {
    PlaceLayoutMenu menu;
    menu.hasLink = place.linkedLayoutID.has_value();
    if (const auto name = linkedLayoutName(place, layouts)) {
        menu.label = *name;
    } else {
        // Reached without a link and also when the linked id is not in the list; in the second
        // case hasLink stays true although the label names no layout.
        menu.label = place.autoDefaultLayoutID ? translated(QT_TRANSLATE_NOOP("PlaceLayoutMenu", "Auto"))
                                               : translated(QT_TRANSLATE_NOOP("PlaceLayoutMenu", "No layout"));
    }
    menu.items.push_back(
        {std::nullopt, translated(QT_TRANSLATE_NOOP("PlaceLayoutMenu", "Automatic default")), !menu.hasLink});
    for (const DeskLayout& layout : layouts) {
        if (layout.ownerPlaceID) continue;
        // An empty linkedLayoutID equals no id, so without a link only the first item is checked.
        menu.items.push_back({layout.id, QString::fromStdString(layout.name), place.linkedLayoutID == layout.id});
    }
    return menu;
}

}  // namespace sorvane
