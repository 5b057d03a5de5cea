// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/preset_library.h"

#include <QVariantMap>

#include <algorithm>

#include "core/models/genre_preset.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

// Puts change signals around the preset store, so each save or removal made here makes bound views
// read the list again. The views get plain maps, while C++ callers get the presets themselves.
PresetLibrary::PresetLibrary(support::UserDefaults& defaults, QObject* parent) : QObject(parent), store_(defaults) {}

const EQPreset* PresetLibrary::preset(const support::Uuid& id) const {
    const auto& all = store_.presets();
    const auto found = std::find_if(all.begin(), all.end(), [&](const EQPreset& saved) { return saved.id == id; });
    // The pointer leads into the store's own list, so it must not be kept across a save or
    // removal. An unknown id gives null.
    return found == all.end() ? nullptr : &*found;
}

void PresetLibrary::save(const EQPreset& preset) {
    store_.save(preset);
    emit presetsChanged();
}

void PresetLibrary::remove(const support::Uuid& id) {
    store_.remove(id);
    emit presetsChanged();
}

void PresetLibrary::remove(const QString& id) {
    // Text that is not a UUID does nothing and sends no signal. Otherwise the overload above
    // removes and announces.
    if (const auto parsed = uuidFromText(id)) remove(*parsed);
}

QVariantList PresetLibrary::presetsForView() const {
    QVariantList list;
    for (const EQPreset& preset : store_.presets()) {
        list.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(preset.id.toString())},
            {QStringLiteral("name"), QString::fromStdString(preset.name)},
            {QStringLiteral("selectedGenre"), QString::fromUtf8(rawValue(preset.selectedGenre))},
            {QStringLiteral("hasParametricFilters"), preset.hasParametricFilters()},
        });
    }
    return list;
}

}  // namespace sorvane
