// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved EQ presets, newest first after every save, kept as one JSON array in the settings.
// Presets are read one by one, so a damaged one costs only itself, and a stored value that could not
// be read whole is copied aside before the list is first written over it. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/models/eq_preset.h"
#include "core/support/stored_record_list.h"
#include "core/support/user_defaults.h"

namespace sorvane {

class PresetStore {
public:
    // Loads the stored presets in stored order, leaving out those that fail to decode.
    explicit PresetStore(support::UserDefaults& defaults);

    const std::vector<EQPreset>& presets() const { return presets_; }

    // Replaces the preset with the same id in its slot, or appends it; then sorts newest first (equal
    // times keep their order) and persists.
    void save(const EQPreset& preset);
    // Removes every preset with this id and persists, also when none was removed.
    void remove(const support::Uuid& id);

    // The settings entry that holds a copy of a stored value that could not be read whole, if any.
    std::optional<std::string> unreadableBackupKey() const { return stored_.backupKey(); }
    // The names of the presets left out at load because they could not be read, where readable.
    const std::vector<std::string>& lostPresetNames() const { return stored_.lostRecordNames(); }

private:
    void persist();

    support::StoredRecordList stored_;
    std::vector<EQPreset> presets_;
};

}  // namespace sorvane
