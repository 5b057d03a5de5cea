// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout menu of one saved place in the LOCATION card: its label, whether a link is recorded
// (which draws the label brighter) and its items, "Automatic default" first and then the layouts the
// user saved, with the chosen one checked.
#include <QString>

#include <optional>
#include <vector>

#include "core/models/desk_layout.h"
#include "core/models/saved_place.h"

namespace sorvane {

struct PlaceLayoutMenu {
    struct Item {
        std::optional<support::Uuid> layoutID;  // none: "Automatic default"
        QString title;
        bool checked = false;
    };

    QString label;
    bool hasLink = false;
    std::vector<Item> items;

    // `layouts` in the store's order (newest first); layouts owned by a place are never items.
    static PlaceLayoutMenu make(const SavedPlace& place, const std::vector<DeskLayout>& layouts);
};

}  // namespace sorvane
