// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two modes of the main window: the EQ desk and the community articles.
#include <array>
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class MainViewMode {
    eq,
    community
};

inline constexpr std::array<MainViewMode, 2> allMainViewModes{MainViewMode::eq, MainViewMode::community};

std::string_view rawValue(MainViewMode mode);
std::string_view displayLabel(MainViewMode mode);
// A freedesktop icon-theme name.
std::string_view systemIcon(MainViewMode mode);
MainViewMode other(MainViewMode mode);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<MainViewMode> fromRawValue<MainViewMode>(std::string_view text);
}  // namespace sorvane::support
