#pragma once
// Reading PipeWire object properties. One rule everywhere: a key whose value is empty counts as
// absent (clients leave keys empty rather than remove them).
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sorvane::pipewire_properties {

using Properties = std::map<std::string, std::string>;

// The value of `key`; none when the key is missing or its value is empty.
std::optional<std::string> lookup(const Properties& props, const char* key);

// A whole decimal integer (optional sign, nothing else); none for anything else or out of range.
std::optional<std::int64_t> parseInteger(const std::optional<std::string>& text);

}  // namespace sorvane::pipewire_properties
