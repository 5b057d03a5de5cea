// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved EQ presets as the editor and the community view see them: the route store's preset
// store, announcing every save and removal so their menus follow.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/store/preset_store.h"

namespace sorvane {

class PresetLibrary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Kept by the route store")
    // One map per preset, newest first after a save: id, name, selectedGenre, hasParametricFilters.
    Q_PROPERTY(QVariantList presets READ presetsForView NOTIFY presetsChanged)

public:
    explicit PresetLibrary(support::UserDefaults& defaults, QObject* parent = nullptr);

    const std::vector<EQPreset>& presets() const { return store_.presets(); }
    const EQPreset* preset(const support::Uuid& id) const;
    void save(const EQPreset& preset);
    void remove(const support::Uuid& id);
    Q_INVOKABLE void remove(const QString& id);
    // The settings entry that keeps a stored value holding presets that could not be read, if any.
    std::optional<std::string> unreadableBackupKey() const { return store_.unreadableBackupKey(); }
    const std::vector<std::string>& lostPresetNames() const { return store_.lostPresetNames(); }

signals:
    void presetsChanged();

private:
    QVariantList presetsForView() const;

    PresetStore store_;
};

}  // namespace sorvane
