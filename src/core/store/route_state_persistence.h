// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved desk: the selected route and every route record, as one JSON document in the settings
// entry "Sorvane.routesState.v1". Routes are read one by one, so a damaged record loses only itself;
// a stored value that could not be read whole is copied to a backup entry before it is overwritten,
// and the names of the routes it lost are remembered for the user.
#include <optional>
#include <string>
#include <vector>

#include "core/models/app_route.h"
#include "core/support/unreadable_value_backup.h"
#include "core/support/user_defaults.h"
#include "core/support/uuid.h"

namespace sorvane {

class RouteStatePersistence {
public:
    using Bytes = support::UserDefaults::Bytes;

    struct State {
        std::optional<support::Uuid> selectedRouteID;
        std::vector<AppRoute> routes;
        friend bool operator==(const State&, const State&) = default;
    };

    struct Loaded {
        State state;
        Bytes data;  // exactly the bytes read
    };

    explicit RouteStatePersistence(support::UserDefaults& defaults);

    // The stored desk, or none when nothing is stored and no route can be read from it. A route
    // record that cannot be decoded is left out and a selection that is not a UUID reads as none;
    // either way the stored value is kept for the backup. When the document's structure is damaged
    // (a bad byte in the settings file's text of the value lands on a quote or bracket, a byte added
    // to or taken out of its base64 text), every route record still whole is found by where records
    // start, in each alignment of the text after the damage.
    std::optional<Loaded> load();
    // Compact JSON: "selectedRouteID" (upper-case UUID, only when set), then "routes". Equal states
    // give equal bytes. None when a number in a record is not finite.
    static std::optional<Bytes> encode(const State& state);
    // Stores the bytes under the key, after backing up an unreadable value found by load(). False
    // (nothing written) when that backup could not be made.
    bool write(const Bytes& data);

    // Where a value that load() could not read whole was or will be copied.
    std::optional<std::string> unreadableBackupKey() const { return backup_.backupKey(); }
    // The display names of the routes load() left out, where any reading of the stored text holds
    // them (else their bundle identifiers), in stored order.
    const std::vector<std::string>& lostRouteNames() const { return lostRouteNames_; }

private:
    std::optional<State> decode(const Bytes& data, bool& refusedSomething) const;

    support::UserDefaults& defaults_;
    support::UnreadableValueBackup backup_;
    std::vector<std::string> lostRouteNames_;
};

}  // namespace sorvane
