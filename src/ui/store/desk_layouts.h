// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desk's saved layouts, owned by the route store: saving the desk as a layout, putting a saved
// layout in place of the desk, deleting one with every place link to it, the places whose arrival
// applies a layout and their automatic defaults, the active layout and the list the layout bar shows.
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/layouts/layout_store.h"
#include "core/models/app_route.h"
#include "core/models/desk_layout.h"
#include "core/store/desk_layout_operations.h"
#include "core/support/date.h"
#include "core/support/user_defaults.h"
#include "core/support/uuid.h"
#include "ui/layouts/location_layout_controller.h"
#include "ui/layouts/location_services.h"

namespace sorvane {

class DeskLayouts final : public QObject {
    Q_OBJECT

public:
    // What the layouts read from the desk and how a layout is put in its place.
    struct Desk {
        std::function<const std::vector<AppRoute>&()> routes;
        std::function<std::optional<support::Uuid>()> selectedRouteID;
        // Stops every live route, then puts these routes and this selection in place of the desk's.
        std::function<void(DeskLayoutOperations::AppliedDesk desk)> replace;
    };

    DeskLayouts(support::UserDefaults& defaults, std::function<support::Date()> now, LocationServices locationServices,
                Desk desk);

    LayoutStore& layoutStore() { return layoutStore_; }
    LocationLayoutController* locations() { return locations_.get(); }
    const LocationLayoutController* locations() const { return locations_.get(); }

    // Saves the desk (every route idle, the selection) as a new user layout under the trimmed name and
    // makes it the active one; none for a blank name or an empty desk.
    std::optional<DeskLayout> saveCurrentDesk(const std::string& name);
    // Saves the desk as a layout and, when one was saved and a place id is given, ties the layout to
    // that place; the new layout's id, or an empty text when nothing was saved.
    QString saveForPlace(const QString& name, const QString& placeID);
    // Stops every live route and puts the saved layout in place of the desk; an unknown id does nothing.
    void apply(const support::Uuid& layoutID);
    // Deletes the layout and every place link to it; clears the active layout when it was this one.
    void remove(const support::Uuid& layoutID);
    // A layout that is gone already: no place link and not the layout bar may keep pointing at it.
    void forget(const support::Uuid& layoutID);
    // Keeps the desk as the current place's automatic default, when location layouts are on and the
    // desk has routes.
    void captureCurrentPlaceDefault();

    // The saved layouts no place owns, newest first.
    std::vector<DeskLayout> userLayouts() const;
    // The layout last saved or applied; none at start-up and after it was deleted or swept away.
    const std::optional<support::Uuid>& activeLayoutID() const { return activeLayoutID_; }
    QString activeLayoutIDForView() const;
    // Every saved layout, newest first: `id`, `name` and `ownerPlaceID` (empty on user layouts).
    QVariantList savedLayoutsForView() const;

signals:
    void activeLayoutIDChanged();
    void savedLayoutsChanged();

private:
    void setActiveLayoutID(std::optional<support::Uuid> id);

    std::function<support::Date()> now_;
    Desk desk_;
    LayoutStore layoutStore_;
    std::unique_ptr<LocationLayoutController> locations_;
    std::optional<support::Uuid> activeLayoutID_;
};

}  // namespace sorvane
