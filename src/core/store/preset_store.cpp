// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/preset_store.h"

#include <algorithm>

#include "core/support/json_error.h"
#include "core/support/settings_registry.h"

namespace sorvane {

// Keeps the preset list in memory and mirrors it to the settings. The constructor fills the vector
// once through the record list; after that, saving or removing changes the vector first and then
// writes the whole of it back.
PresetStore::PresetStore(support::UserDefaults& defaults) : stored_(defaults, std::string(settings::savedPresets.key)) {
    presets_ = stored_.load<EQPreset>([](const nlohmann::json& json) { return EQPreset::fromJson(json); });
}

void PresetStore::save(const EQPreset& preset) {
    auto same = std::find_if(presets_.begin(), presets_.end(), [&](const EQPreset& p) { return p.id == preset.id; });
    if (same != presets_.end()) {
        *same = preset;
    } else {
        presets_.push_back(preset);
    }
    // Needed after a replacement too, since the new copy may carry another createdAt and so belong
    // in a different place.
    std::stable_sort(presets_.begin(), presets_.end(),
                     [](const EQPreset& a, const EQPreset& b) { return a.createdAt > b.createdAt; });
    persist();
}

void PresetStore::remove(const support::Uuid& id) {
    std::erase_if(presets_, [&](const EQPreset& p) { return p.id == id; });
    persist();
}

void PresetStore::persist() {
    stored_.writeRecords(presets_);
}

}  // namespace sorvane
