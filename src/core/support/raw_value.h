// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text raw values of the enumerations that files store: each enumeration specialises fromRawValue
// (exact, case-sensitive match of the whole text) and overloads rawValue(E) in its own namespace.
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

namespace sorvane::support {

template <class E>
std::optional<E> fromRawValue(std::string_view text);

// The entry of `values` whose raw value is exactly `text`; the common body of fromRawValue.
template <class Values>
auto matchRawValue(const Values& values, std::string_view text)
    -> std::optional<std::decay_t<decltype(*std::begin(values))>> {
    for (const auto& value : values) {
        if (rawValue(value) == text) return value;
    }
    return std::nullopt;
}

}  // namespace sorvane::support
