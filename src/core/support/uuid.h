// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 128-bit universally unique identifier: random version-4 generation, parsing of the hyphenated
// 36-character text in either letter case, and writing in upper case.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::support {

class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The all-zero identifier.
    constexpr Uuid() = default;
    explicit constexpr Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A new random (version 4, variant 1) identifier from the system's random source.
    static Uuid random();
    // The identifier written as 8-4-4-4-12 hexadecimal digits with hyphens, in either letter case;
    // no value for any other text.
    static std::optional<Uuid> parse(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    // The 36-character hyphenated form with upper-case digits.
    std::string toString() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

}  // namespace sorvane::support

template <>
struct std::hash<sorvane::support::Uuid> {
    std::size_t operator()(const sorvane::support::Uuid& uuid) const noexcept;
};
