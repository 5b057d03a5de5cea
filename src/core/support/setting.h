// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of the settings file, declared once: its key, the type its value is stored as, what a
// missing or unreadable value reads as, and what it is for; read and written through these.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/support/user_defaults.h"

namespace sorvane::support {

// The name of a stored type as the settings table gives it.
template <class T>
constexpr std::string_view settingTypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "integer";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, UserDefaults::Bytes>)
        return "bytes";
    else if constexpr (std::is_same_v<T, std::vector<double>>)
        return "doubles";
    else
        static_assert(!sizeof(T), "a type the settings file stores");
}

// A text default is written as a view of a literal.
template <class T>
using SettingDefault = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

// A setting with a default: a missing value, or one of another type, reads as `fallback`. Range
// checks and parsing stay with the reader.
template <class T>
struct Setting {
    using Value = T;
    std::string_view key;
    SettingDefault<T> fallback;
    std::string_view purpose;

    std::optional<T> stored(const UserDefaults& defaults) const { return defaults.get<T>(key); }
    T read(const UserDefaults& defaults) const { return stored(defaults).value_or(T(fallback)); }
    void write(UserDefaults& defaults, T value) const { defaults.set(key, std::move(value)); }
    void remove(UserDefaults& defaults) const { defaults.remove(key); }
};

// A setting whose absence means something of its own (never answered, no choice, nothing kept yet).
template <class T>
struct OptionalSetting {
    using Value = T;
    std::string_view key;
    std::string_view purpose;

    std::optional<T> read(const UserDefaults& defaults) const { return defaults.get<T>(key); }
    void write(UserDefaults& defaults, T value) const { defaults.set(key, std::move(value)); }
    void remove(UserDefaults& defaults) const { defaults.remove(key); }
};

}  // namespace sorvane::support
