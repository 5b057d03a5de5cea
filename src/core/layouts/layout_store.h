// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved desk layouts, newest first, kept in one settings entry: look-up, insert-or-replace and
// delete, with change observers. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/models/desk_layout.h"
#include "core/support/stored_record_list.h"
#include "core/support/user_defaults.h"

namespace sorvane {

class LayoutStore {
public:
    using Clock = std::function<support::Date()>;
    using ObserverId = std::uint64_t;

    // Loads the stored layouts in stored order; a layout that fails to decode is left out (the stored
    // value is then copied aside before the first save or delete rewrites it). `clock` dates layouts
    // stored without a time.
    explicit LayoutStore(support::UserDefaults& defaults, Clock clock = support::Date::now);

    const std::vector<DeskLayout>& layouts() const { return layouts_; }
    std::optional<DeskLayout> layout(const support::Uuid& id) const;

    // Replaces the layout with the same id in its slot, or appends it; then sorts newest first (equal
    // times keep their order) and persists.
    void save(const DeskLayout& layout);
    // Removes every layout with this id and persists, also when none was removed.
    void remove(const support::Uuid& id);
    // Removes every layout whose id is listed, then persists once (also when none was removed).
    void remove(const std::vector<support::Uuid>& ids);

    // Called after every change of layouts(); never for an assignment of an equal list.
    ObserverId observe(std::function<void()> callback);
    void removeObserver(ObserverId id);

    // The settings entry that holds a copy of a stored value that could not be read whole, if any.
    std::optional<std::string> unreadableBackupKey() const { return stored_.backupKey(); }
    // The names of the layouts left out at load because they could not be read, where readable.
    const std::vector<std::string>& lostLayoutNames() const { return stored_.lostRecordNames(); }

private:
    void assign(std::vector<DeskLayout> layouts);
    void persist();

    support::StoredRecordList stored_;
    std::vector<DeskLayout> layouts_;
    std::map<ObserverId, std::function<void()>> observers_;
    ObserverId nextObserverId_ = 1;
};

}  // namespace sorvane
