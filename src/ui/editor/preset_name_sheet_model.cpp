/*
 * Stores the edited name and announces real changes only, so rewriting the same text stays silent.
 */
#include "ui/editor/preset_name_sheet_model.h"

namespace sorvane {

PresetNameSheetModel::PresetNameSheetModel(QObject* parent) : QObject(parent) {}

void PresetNameSheetModel::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit nameChanged();
}

}  // namespace sorvane
