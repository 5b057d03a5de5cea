// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/main_view_mode.h"

#include "core/support/translatable_text.h"

namespace sorvane {

// Maps the two window modes to their raw text, label, icon and opposite mode. These functions test
// only for eq, so any other value takes the second branch; a third mode would need each of them
// revisited.
std::string_view rawValue(MainViewMode mode) {
    return mode == MainViewMode::eq ? "eq" : "community";
}

std::string_view displayLabel(MainViewMode mode) {
    // The macro only marks the text for extraction and returns it untranslated, so the caller has
    // to look it up in the "TopBar" context.
    return mode == MainViewMode::eq ? QT_TRANSLATE_NOOP("TopBar", "EQ") : QT_TRANSLATE_NOOP("TopBar", "COMMUNITY");
}

std::string_view systemIcon(MainViewMode mode) {
    return mode == MainViewMode::eq ? "preferences-system-symbolic" : "system-users-symbolic";
}

MainViewMode other(MainViewMode mode) {
    return mode == MainViewMode::eq ? MainViewMode::community : MainViewMode::eq;
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<MainViewMode> fromRawValue<MainViewMode>(std::string_view text) {
    return matchRawValue(allMainViewModes, text);
}
}  // namespace sorvane::support
