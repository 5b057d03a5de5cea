// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a headphone is worn; files store the raw value, views show the display label.
#include <array>
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class HeadphoneWearStyle {
    inEar,
    overEar,
    onEar,
    earbud
};

inline constexpr std::array<HeadphoneWearStyle, 4> allHeadphoneWearStyles{
    HeadphoneWearStyle::inEar, HeadphoneWearStyle::overEar, HeadphoneWearStyle::onEar, HeadphoneWearStyle::earbud};

std::string_view rawValue(HeadphoneWearStyle style);
// The English label; views show it translated in the context "HeadphoneWearStyle".
std::string_view displayLabel(HeadphoneWearStyle style);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<HeadphoneWearStyle> fromRawValue<HeadphoneWearStyle>(std::string_view text);
}  // namespace sorvane::support
