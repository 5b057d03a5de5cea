#pragma once
// Text raw values of the enumerations that files store: each enumeration specialises fromRawValue
// (exact, case-sensitive match of the whole text) and overloads rawValue(E) in its own namespace.
#include <optional>
#include <string_view>

namespace sorvane::support {

template <class E>
std::optional<E> fromRawValue(std::string_view text);

}  // namespace sorvane::support
